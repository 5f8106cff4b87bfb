#pragma once

#include "picture.h"

#include <string>
#include <vector>

// Where everything in the picture of a run lies, worked out before a line of it is written, as
// plain values that the markup (picture.cpp) only writes out. Lengths are in hundredths of a
// pixel, from the picture's top left corner, unless they say otherwise.

struct point_t {
    long long x;
    long long y;
};

// A box that a text or a dot takes, [left, right) across and [top, bottom) down.
struct box_t {
    long long left;
    long long top;
    long long right;
    long long bottom;

    bool overlaps(const box_t& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// A tick of an axis: where it lies along the axis, and its number as written.
struct tick_t {
    long long at;
    std::string label;
};

// A text beside a dot, its baseline at `at`, where the text starts, is centred or ends.
struct dot_label_t {
    enum class anchor { start, middle, end };
    point_t at;
    anchor side;
    std::string text;
};

struct picture_layout_t {
    // The picture's size, in whole pixels.
    long long width = 0;
    long long height = 0;
    // The plot: the frame, from its first tick to its last on each axis.
    box_t plot = {};
    // Across the plot, the x axis's ticks from the left, and down it, the y axis's from the bottom.
    std::vector<tick_t> x_ticks;
    std::vector<tick_t> y_ticks;
    // The axes themselves where they cross the plot: x = 0 across, y = 0 down.
    bool has_y_axis = false;
    long long y_axis_at = 0;
    bool has_x_axis = false;
    long long x_axis_at = 0;
    // Work 1's side of the plot above y = -x, as a polygon, and the line where it crosses the
    // plot; work 2's line between the pair. Empty where there is none.
    std::vector<point_t> shade;
    std::vector<point_t> line;
    // Each dot's centre, in the picture's order.
    std::vector<point_t> dots;
    // The labels that found room, each at a spot where one or more dots lie, and how many did not.
    std::vector<dot_label_t> labels;
    int labels_left_out = 0;
    // The caption's lines after the answer, as plain text, and where the first of all stands.
    std::vector<std::string> caption;
    long long caption_top = 0;
    // What the picture shows, in words.
    std::string description;
};

// The caption's lines stand this far apart, in whole pixels.
constexpr long long caption_line_height = 20;
// The dots' circles, in hundredths of a pixel, and their outline.
constexpr long long dot_radius = 450;
constexpr long long dot_outline = 150;

picture_layout_t layout_of(const picture_t& picture);
