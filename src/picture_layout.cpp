#include "picture_layout.h"

#include "picture_caption.h"
#include "picture_frame.h"
#include "picture_labels.h"

#include <algorithm>

namespace {

constexpr long long top_margin = 1600;
// The room the plot leaves beside it for the ticks' numbers: 7 pixels a character, and 16 more
// on the left, where they end 6 pixels from the frame, or 8 on the right, where the last may be
// centred under its corner.
constexpr long long tick_character_room = 700;
// The x axis's numbers stand with their baseline this far under the plot, and the y axis's end
// this far left of it.
constexpr long long x_tick_baseline = 1800;
constexpr long long y_tick_end = 600;
// An axis's offset takes a line of this height: the x axis's under its numbers, the y axis's
// above the plot, its baseline this far above it.
constexpr long long offset_line = 1600;
constexpr long long y_offset_above = 1100;
// The caption stands this far in from either side, its first baseline this far under the plot,
// and its lines this far apart.
constexpr long long caption_left = 1600;
constexpr long long caption_first_baseline = 4800;
constexpr long long caption_line_height = 2000;

// The frame laid out in pixels: the plot's place, the scale, and where a value lies.
class scale_t {
  public:
    scale_t(const frame_t& frame, long long left, long long top)
        : frame(frame),
          longer(frame.longer().length()), plot{left, top,
                                                left + scaled(frame.across.length(), longer),
                                                top + scaled(frame.up.length(), longer)} {}

    const box_t& plot_box() const {
        return plot;
    }
    // Where a value lies across, and where up, in fixed point.
    long long across_at(const exact_integer_t& x) const {
        return plot.left + scaled(x - frame.across.low, longer);
    }
    long long up_at(const exact_integer_t& y) const {
        return plot.top + scaled(frame.up.high - y, longer);
    }
    point_t position(const picture_t::dot_t& dot) const {
        return {across_at(fixed_point(dot.x)), up_at(fixed_point(dot.y))};
    }
    // Where 0, 0 lies, on the plot or off it.
    point_t origin() const {
        return {across_at(0), up_at(0)};
    }

  private:
    frame_t frame;
    exact_integer_t longer;
    box_t plot;
};

// The line y = -x in hundredths of a pixel: y - x is the same all along it, as it is at 0, 0.
class line_t {
  public:
    explicit line_t(point_t origin) : offset(origin.y - origin.x) {}

    bool above(point_t point) const {
        return point.y < point.x + offset;
    }
    point_t at_x(long long x) const {
        return {x, x + offset};
    }
    point_t at_y(long long y) const {
        return {y - offset, y};
    }

  private:
    long long offset;
};

// The part of the plot above y = -x, cut from the plot one edge at a time: a rectangle cut by a
// line keeps at most five of its corners and cuts.
std::vector<point_t> shade_above(const line_t& line, const box_t& plot) {
    const point_t corners[] = {{plot.left, plot.top},
                               {plot.right, plot.top},
                               {plot.right, plot.bottom},
                               {plot.left, plot.bottom}};
    std::vector<point_t> points;
    for (int k = 0; k < 4; ++k) {
        point_t from = corners[k];
        point_t to = corners[(k + 1) % 4];
        if (line.above(from)) {
            points.push_back(from);
        }
        point_t cut = from.x == to.x ? line.at_x(from.x) : line.at_y(from.y);
        // Where the line runs through a corner, the cut on either edge is that corner, once: the
        // two edges are one after the other, since the line cannot run through the top left
        // corner, where the walk begins, and leave the bottom left one above it.
        bool again = !points.empty() && points.back().x == cut.x && points.back().y == cut.y;
        if (line.above(from) != line.above(to) && !again) {
            points.push_back(cut);
        }
    }
    return points;
}

// The line y = -x from where it enters the plot to where it leaves it, if it crosses it.
std::vector<point_t> line_across(const line_t& line, const box_t& plot) {
    std::vector<point_t> ends;
    for (point_t point : {line.at_x(plot.left), line.at_y(plot.top), line.at_y(plot.bottom),
                          line.at_x(plot.right)}) {
        bool inside = point.x >= plot.left && point.x <= plot.right && point.y >= plot.top &&
                      point.y <= plot.bottom;
        bool again = !ends.empty() && ends[0].x == point.x && ends[0].y == point.y;
        if (inside && !again && ends.size() < 2) {
            ends.push_back(point);
        }
    }
    return ends.size() == 2 ? ends : std::vector<point_t>{};
}

// Work 2's line between the pair it chose.
std::vector<point_t> line_between_the_pair(const picture_t& picture,
                                           const std::vector<point_t>& places) {
    std::vector<point_t> ends;
    for (std::size_t i = 0; i < picture.dots.size(); ++i) {
        if (picture.dots[i].named && ends.size() < 2) {
            ends.push_back(places[i]);
        }
    }
    return ends.size() == 2 ? ends : std::vector<point_t>{};
}

// The picture's size, and the caption's lines, stand on whole pixels, so that an editor takes
// its size as it is.
long long whole_pixels_down(long long length) {
    return length / 100 * 100;
}

// The lines that a label must not cross: the answer's, and each axis that lies inside the plot,
// drawn darker than the grid (one on an edge is the frame's, which labels may meet).
std::vector<segment_t> lines_drawn(const picture_layout_t& layout) {
    std::vector<segment_t> lines;
    if (layout.line.size() == 2) {
        lines.push_back({layout.line[0], layout.line[1]});
    }
    const box_t& plot = layout.plot;
    if (layout.has_y_axis && plot.left < layout.y_axis_at && layout.y_axis_at < plot.right) {
        lines.push_back({{layout.y_axis_at, plot.top}, {layout.y_axis_at, plot.bottom}});
    }
    if (layout.has_x_axis && plot.top < layout.x_axis_at && layout.x_axis_at < plot.bottom) {
        lines.push_back({{plot.left, layout.x_axis_at}, {plot.right, layout.x_axis_at}});
    }
    return lines;
}

// Each axis's ticks at their places along the plot's edges, each with its number; and where
// there is one, the x axis's offset a line under its numbers at the plot's right, and the y
// axis's a line above the plot at its left.
void ticks_of(picture_layout_t& layout, const scale_t& scale, const frame_t& frame,
              const axis_numbers_t& across, const axis_numbers_t& up) {
    const box_t& plot = layout.plot;
    for (std::size_t k = 0; k < across.labels.size(); ++k) {
        long long at = scale.across_at(frame.across.tick(static_cast<long long>(k)));
        layout.x_ticks.push_back({at, across.labels[k], {at, plot.bottom + x_tick_baseline}});
    }
    for (std::size_t k = 0; k < up.labels.size(); ++k) {
        long long at = scale.up_at(frame.up.tick(static_cast<long long>(k)));
        layout.y_ticks.push_back({at, up.labels[k], {plot.left - y_tick_end, at}});
    }
    layout.x_offset = across.offset;
    layout.x_offset_at = {plot.right, plot.bottom + x_tick_baseline + offset_line};
    layout.y_offset = up.offset;
    layout.y_offset_at = {plot.left, plot.top - y_offset_above};
}

// The caption under the plot, its lines caption_line_height apart: the answer, then the others.
// The picture is as wide as its widest line or the plot needs, with `right` beside the plot, and
// a line's room below the last line's baseline.
void caption_under(picture_layout_t& layout, const picture_t& picture, long long right) {
    layout.caption = caption_of(picture, layout.labels_left_out);
    layout.answer_font = answer_font;
    layout.caption_font = caption_font;
    long long under = layout.x_offset.empty() ? 0 : offset_line;
    point_t at = {caption_left,
                  whole_pixels_down(layout.plot.bottom) + caption_first_baseline + under};
    layout.width = whole_pixels_down(layout.plot.right) + right;
    for (std::size_t k = 0; k < layout.caption.size(); ++k) {
        layout.caption_at.push_back(at);
        long long width = text_width(layout.caption[k], caption_font_of(layout, k));
        layout.width = std::max(layout.width, whole_pixels_down(2 * caption_left + width + 99));
        at.y += caption_line_height;
    }
    layout.height = at.y;
}

} // namespace

picture_layout_t layout_of(const picture_t& picture) {
    frame_t frame = frame_for(picture.dots);
    // Each axis in a notation of its own, as its numbers need: a whole number on one is not
    // written in the other's powers of ten.
    axis_numbers_t across = numbers_of(frame.across);
    axis_numbers_t up = numbers_of(frame.up);
    // Room on the left for the longest of the up axis's numbers, above for its offset, and on
    // the right for what the last of the across axis's, centred under its tick, reaches past the
    // frame.
    std::size_t widest = 0;
    for (const std::string& label : up.labels) {
        widest = std::max(widest, label.size());
    }
    long long left =
        std::max<long long>(4800, 1600 + tick_character_room * static_cast<long long>(widest));
    long long top = top_margin + (up.offset.empty() ? 0 : offset_line);

    scale_t scale(frame, left, top);
    picture_layout_t layout;
    layout.plot = scale.plot_box();
    layout.tick_font = tick_font;
    ticks_of(layout, scale, frame, across, up);
    auto last = static_cast<long long>(across.labels.back().size());
    long long past = layout.x_ticks.back().at + tick_character_room * last / 2 - layout.plot.right;
    long long right = std::max<long long>(2400, 800 + past);
    point_t origin = scale.origin();
    layout.has_y_axis = !(0 < frame.across.low) && !(frame.across.high < 0);
    layout.y_axis_at = origin.x;
    layout.has_x_axis = !(0 < frame.up.low) && !(frame.up.high < 0);
    layout.x_axis_at = origin.y;
    for (const picture_t::dot_t& dot : picture.dots) {
        layout.dots.push_back(scale.position(dot));
    }
    layout.dot_radius = dot_radius;
    layout.dot_outline = dot_outline;
    if (picture.work == picture_t::kind::dot_counter) {
        line_t line(origin);
        layout.shade = shade_above(line, layout.plot);
        layout.line = line_across(line, layout.plot);
        layout.line_width = minus_x_line_width;
    } else if (picture.work == picture_t::kind::pair_finder) {
        layout.line = line_between_the_pair(picture, layout.dots);
        layout.line_width = pair_line_width;
    }
    layout.label_font = label_font;
    layout.labels =
        labels_for(picture, layout.dots, layout.plot, lines_drawn(layout), layout.labels_left_out);
    layout.description = description_of(picture);
    caption_under(layout, picture, right);
    return layout;
}
