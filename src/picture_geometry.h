#pragma once

#include <string>

// The picture's plane and its measures. Every position and length is in hundredths of a pixel,
// from the picture's top left corner: the layout works them out, the labels find their room in
// them, and the markup writes them out, all in the one unit.

struct point_t {
    long long x;
    long long y;
};

// A box that a text or a dot takes, [left, right) across and [top, bottom) down.
// A straight line drawn from one point to another.
struct segment_t {
    point_t from;
    point_t to;
};

struct box_t {
    long long left;
    long long top;
    long long right;
    long long bottom;

    bool overlaps(const box_t& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// A text beside a dot, its baseline at `at`, where the text starts, is centred or ends.
struct dot_label_t {
    enum class anchor { start, middle, end };
    point_t at;
    anchor side;
    std::string text;
};

// A font of the picture's, sans-serif all: its size, and whether it is bold.
struct font_t {
    long long size;
    bool bold;
};

// The ticks' numbers, the dots' labels, the caption's answer and its other lines.
constexpr font_t tick_font = {1200, false};
constexpr font_t label_font = {1100, false};
constexpr font_t answer_font = {1500, true};
constexpr font_t caption_font = {1300, false};

// Work 2's line between its pair, and work 1's line y = -x, a little thinner under the shading.
constexpr long long pair_line_width = 200;
constexpr long long minus_x_line_width = 150;

// A dot's circle, and its outline, half of which lies outside it.
constexpr long long dot_radius = 450;
constexpr long long dot_outline = 150;
constexpr long long dot_reach = dot_radius + dot_outline / 2;

// The room a label's text takes at label_font, as wide as the widest font a browser picks for
// sans-serif draws it, or wider: a digit, a comma and a space are each at most 7.1 pixels wide
// in DejaVu Sans, Liberation Sans and Arial, and the font's line reaches at most 10.5 pixels
// above the baseline and 3 below it.
constexpr long long label_character_width = 710;
constexpr long long label_above_baseline = 1050;
constexpr long long label_below_baseline = 300;

// How wide `text` is at most in `font`: as wide as the widest of the fonts that browsers take
// for sans-serif draws it (DejaVu Sans, or Liberation Sans and Arial, whose widths are alike),
// or wider. The picture is the same bytes everywhere, so no font is measured.
long long text_width(const std::string& text, font_t font);
