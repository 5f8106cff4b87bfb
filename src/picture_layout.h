#pragma once

#include "picture.h"
#include "picture_geometry.h"

#include <string>
#include <vector>

// Where everything in the picture of a run lies, and in what size, worked out before a line of
// it is written, as plain values that the markup (picture_file.cpp) only writes out. Every
// position and length is in hundredths of a pixel (picture_geometry.h).

// A tick of an axis: where it lies along the axis, and its number as written, and where.
struct tick_t {
    long long at;
    std::string label;
    point_t label_at;
};

struct picture_layout_t {
    long long width = 0;
    long long height = 0;
    // The plot: the frame, whose ticks lie within it.
    box_t plot = {};
    // Across the plot, the x axis's ticks from the left, and down it, the y axis's from the
    // bottom; the x axis's numbers centred under their ticks, the y axis's ending before them.
    font_t tick_font = {};
    std::vector<tick_t> x_ticks;
    std::vector<tick_t> y_ticks;
    // Where an axis's numbers are each tick's less a tick of its own, that offset, signed, said
    // once: the x axis's ending at the plot's right a line under its numbers, the y axis's
    // starting at the plot's left above it. Empty where the numbers are the ticks' own.
    std::string x_offset;
    point_t x_offset_at = {};
    std::string y_offset;
    point_t y_offset_at = {};
    // The axes themselves where they cross the plot: x = 0 across, y = 0 down.
    bool has_y_axis = false;
    long long y_axis_at = 0;
    bool has_x_axis = false;
    long long x_axis_at = 0;
    // Work 1's side of the plot above y = -x, as a polygon, and the line where it crosses the
    // plot; work 2's line between the pair. Empty where there is none.
    std::vector<point_t> shade;
    std::vector<point_t> line;
    long long line_width = 0;
    // Each dot's centre, in the picture's order, and the size of every dot's circle.
    std::vector<point_t> dots;
    long long dot_radius = 0;
    long long dot_outline = 0;
    // The labels that found room, each at a spot where one or more dots lie, and how many did not.
    font_t label_font = {};
    std::vector<dot_label_t> labels;
    int labels_left_out = 0;
    // The caption's lines, the answer as printed first, and where each one's baseline starts:
    // the answer in answer_font, the others in caption_font.
    std::vector<std::string> caption;
    std::vector<point_t> caption_at;
    font_t answer_font = {};
    font_t caption_font = {};
    // What the picture shows, in words.
    std::string description;
};

// The font of the caption's line `k`: the answer's for the first, the caption's for the rest.
inline const font_t& caption_font_of(const picture_layout_t& layout, std::size_t k) {
    return k == 0 ? layout.answer_font : layout.caption_font;
}

picture_layout_t layout_of(const picture_t& picture);
