#include "picture_layout.h"

#include "decimal.h"
#include "exact_float.h"
#include "exact_integer.h"
#include "picture_caption.h"
#include "picture_labels.h"

#include <algorithm>
#include <cstdint>

namespace {

// The picture's arithmetic is exact: every value, a coordinate or a tick, is held as itself
// times 2^149 times 10^46, a whole number, since every float is a whole multiple of 2^-149 and
// every tick of 10^-46, the smallest step a frame takes. A position is rounded once, from the
// exact quotient, to a hundredth of a pixel.
constexpr int binary_scale = 149;
constexpr int decimal_scale = 46;

// The side of the plot along which the dots spread farther takes plot_length, and that sets the
// one scale of both sides. Each side has a round step of its own and takes at most most_steps
// of it: the longer side at least 4, so that it reads, and the other at least 2, and at least a
// quarter of the longer side's length, so that a flat spread still shows its values.
constexpr long long plot_length = 48000;
constexpr long long most_steps = 10;
constexpr long long fewest_longer_steps = 4;
constexpr long long fewest_other_steps = 2;
constexpr unsigned least_side_shift = 2;
// The dots keep a tenth of a step from the frame (axis_at).
constexpr std::uint32_t margin_parts = 10;
constexpr long long top_margin = 1600;
// A step leaves this much room between two ticks' numbers across, and holds a number's height
// up.
constexpr long long tick_label_gap = 800;
constexpr long long tick_label_height = 1600;
// The room the plot leaves beside it for the ticks' numbers: 7 pixels a character, and 16 more
// on the left, where they end 6 pixels from the frame, or 8 on the right, where the last is
// centred under its corner.
constexpr long long tick_character_room = 700;
// The x axis's numbers stand with their baseline this far under the plot, and the y axis's end
// this far left of it.
constexpr long long x_tick_baseline = 1800;
constexpr long long y_tick_end = 600;
// The caption stands this far in from either side, its first baseline this far under the plot,
// and its lines this far apart.
constexpr long long caption_left = 1600;
constexpr long long caption_first_baseline = 4800;
constexpr long long caption_line_height = 2000;

// A float scaled to the picture's fixed point: itself times 2^149 times 10^46.
exact_integer_t fixed_point(float value) {
    binary_float_t number = binary_of(value);
    exact_integer_t whole = exact_integer_t(number.significand)
                                .shifted_left(number.exponent + binary_scale)
                                .times_power_of_ten(decimal_scale);
    return number.negative ? exact_integer_t(0) - whole : whole;
}

// A round step between ticks: 1, 2 or 5 times a power of ten, and the same in fixed point.
struct step_t {
    std::uint32_t digit;
    int exponent;
    exact_integer_t fixed;
};

step_t step_of(std::uint32_t digit, int exponent) {
    exact_integer_t decimal = exact_integer_t(digit).times_power_of_ten(exponent + decimal_scale);
    return {digit, exponent, decimal.shifted_left(binary_scale)};
}

// The largest whole number of steps not above `value`: divided by the step's factors one by
// one, which takes the same floor as dividing by them all at once.
exact_integer_t floor_in_steps(const exact_integer_t& value, const step_t& step) {
    return value.floor_shifted_right(binary_scale)
        .floor_divided_by_power_of_ten(step.exponent + decimal_scale)
        .floor_divided(step.digit);
}

// The lowest and highest of the dots' coordinates along one axis.
struct span_t {
    exact_integer_t low;
    exact_integer_t high;
};

// An axis of the frame: its step, its first tick in steps from 0, and how many steps it spans.
struct axis_t {
    step_t step;
    long long first;
    long long steps;

    exact_integer_t length() const {
        return step.fixed * exact_integer_t(steps);
    }
};

// The ticks around a span at this step: from the last at or below its low end less the margin
// to the first at or above its high end and the margin, so that no dot lies on the frame, and at
// least `least` apart, with the dots in the middle. The margin is a tenth of a step, or
// `least_margin` if that is more. Worked out in twentieths, in which the margin and the middle
// are whole.
axis_t ticks_around(const span_t& span, const step_t& step, const exact_integer_t& least,
                    const exact_integer_t& least_margin) {
    constexpr std::uint32_t parts = 2 * margin_parts;
    exact_integer_t margin = std::max(step.fixed.times(2), least_margin.times(parts));
    exact_integer_t middle = (span.low + span.high).times(margin_parts);
    exact_integer_t half = least.times(margin_parts);
    exact_integer_t low = std::min(span.low.times(parts) - margin, middle - half);
    exact_integer_t high = std::max(span.high.times(parts) + margin, middle + half);
    long long first = floor_in_steps(low, step).floor_divided(parts).to_long_long();
    long long last =
        -floor_in_steps(exact_integer_t(0) - high, step).floor_divided(parts).to_long_long();
    return {step, first, last - first};
}

// An axis widened to `steps`, its dots in the middle: of the ways to share the steps added out
// before and after them, the one that leaves the two gaps to the ends nearest alike. Moving the
// first tick s steps down changes the gap before less the gap after by (2s - added) steps.
axis_t widened(const axis_t& axis, const span_t& span, long long steps) {
    const step_t& step = axis.step;
    long long added = steps - axis.steps;
    exact_integer_t difference =
        span.low + span.high - step.fixed * exact_integer_t(2 * axis.first + axis.steps);
    exact_integer_t twice_best = step.fixed.times(static_cast<std::uint32_t>(added)) - difference;
    // Rounded to the nearest whole number of steps.
    long long down = floor_in_steps(twice_best + step.fixed, step).floor_divided(2).to_long_long();
    return {step, axis.first - std::clamp(down, 0LL, added), steps};
}

decimal_t tick_value(const axis_t& axis, long long tick) {
    return decimal_of(tick * axis.step.digit, axis.step.exponent);
}

// Whether an axis's ticks are written in scientific notation: where one is ten million or more,
// or smaller than a ten-thousandth, in size.
bool needs_scientific(const axis_t& axis) {
    bool scientific = false;
    for (long long tick = axis.first; tick <= axis.first + axis.steps; ++tick) {
        decimal_t number = tick_value(axis, tick);
        int order = order_of(number);
        scientific = scientific || (number.digits != 0 && (order >= 7 || order < -4));
    }
    return scientific;
}

std::vector<std::string> tick_labels(const axis_t& axis, bool scientific) {
    std::vector<std::string> labels;
    for (long long tick = axis.first; tick <= axis.first + axis.steps; ++tick) {
        decimal_t number = tick_value(axis, tick);
        char text[decimal_text_size];
        char* end = number.digits == 0 ? write_fixed(number, text)
                    : scientific       ? write_scientific(number, text)
                                       : write_fixed(number, text);
        labels.emplace_back(text, end);
    }
    return labels;
}

// Whether a step of `length` has room for the axis's numbers, as the axis alone would write
// them: side by side across, one above another up.
bool labels_fit(const axis_t& axis, bool across, long long length) {
    if (!across) {
        return length >= tick_label_height;
    }
    long long widest = 0;
    for (const std::string& label : tick_labels(axis, needs_scientific(axis))) {
        widest = std::max(widest, text_width(label, tick_font));
    }
    return length >= widest + tick_label_gap;
}

// How far `distance` goes on a plot whose longer side is `longer`, in hundredths of a pixel,
// rounded to the nearest.
long long scaled(const exact_integer_t& distance, const axis_t& longer) {
    constexpr auto doubled_length = static_cast<std::uint32_t>(plot_length * 2);
    auto steps = static_cast<std::uint32_t>(longer.steps);
    exact_integer_t doubled = distance.times(doubled_length) + longer.step.fixed.times(steps);
    return floor_in_steps(doubled, longer.step).floor_divided(2 * steps).to_long_long();
}

// What a side of the frame holds, and how: the dots' span along it, the least length it takes
// and the fewest steps, and the finest step it may take; whether it runs across; and for the
// shorter side, the longer one, whose length sets the scale.
struct side_t {
    span_t span;
    exact_integer_t least;
    long long fewest;
    exact_integer_t finest;
    bool across;
    const axis_t* longer;
};

// The side's axis at a step: the dots some 8 pixels from either end at the least, a 60th of the
// longer side, which is this axis itself if it is the longer, and so may take a step more once it
// has grown; and at least `fewest` steps, widened with the dots in the middle rather than left
// out, since where floats lie far apart no finer step may be taken.
axis_t axis_at(const side_t& side, const step_t& step) {
    auto least_margin = [&](const axis_t& axis) {
        return (side.longer != nullptr ? *side.longer : axis).length().floor_divided(60);
    };
    axis_t axis = ticks_around(side.span, step, side.least, 0);
    // Past most_steps the axis is of no use, and widening it would only add steps.
    while (axis.steps <= most_steps) {
        axis_t wider = ticks_around(side.span, step, side.least, least_margin(axis));
        if (wider.steps == axis.steps) {
            break;
        }
        axis = wider;
    }
    return axis.steps < side.fewest ? widened(axis, side.span, side.fewest) : axis;
}

// Whether the axis takes at most most_steps, each with room for its numbers.
bool fits(const side_t& side, const axis_t& axis) {
    long long length =
        side.longer != nullptr ? scaled(axis.step.fixed, *side.longer) : plot_length / axis.steps;
    return axis.steps <= most_steps && labels_fit(axis, side.across, length);
}

// The side's axis: of the round steps that fit, the coarsest that frames the dots in at most
// half as much again as the side must hold, their span or its least length, whichever is
// longer; or else the one that frames them in the least length. The shorter side takes the
// longer one's step where that does, so that the grid's cells are square where they may be.
axis_t axis_for(const side_t& side) {
    exact_integer_t held = std::max(side.span.high - side.span.low, side.least);
    exact_integer_t most = held.times(3);
    auto short_enough = [&](const axis_t& axis) { return !(most < axis.length().times(2)); };
    if (side.longer != nullptr) {
        axis_t same = axis_at(side, side.longer->step);
        if (fits(side, same) && short_enough(same)) {
            return same;
        }
    }
    // The search starts two or three powers of ten below the span's own, worked out from its
    // bits, and ends once a step is longer than any frame it may take: by 5e39 at the latest.
    exact_integer_t size = std::max(held, side.finest);
    int start = order_of_power_of_two(size.bit_length() - binary_scale - 1) - decimal_scale - 3;
    bool found = false;
    bool within = false;
    axis_t best{step_of(1, 0), 0, 0};
    for (int exponent = std::max(start, -decimal_scale);; ++exponent) {
        for (std::uint32_t digit : {1u, 2u, 5u}) {
            step_t step = step_of(digit, exponent);
            if (found && best.length() < step.fixed && most < step.fixed.times(2)) {
                return best;
            }
            if (step.fixed < side.finest) {
                continue;
            }
            axis_t axis = axis_at(side, step);
            if (fits(side, axis) &&
                (short_enough(axis) || (!within && (!found || axis.length() < best.length())))) {
                best = axis;
                found = true;
                within = short_enough(axis);
            }
        }
    }
}

// Where the frame lies: each axis with its own step, on the one scale that the longer sets.
struct frame_t {
    axis_t across;
    axis_t up;
    bool across_longer;

    const axis_t& longer() const {
        return across_longer ? across : up;
    }
};

struct spans_t {
    span_t across;
    span_t up;
    // The largest magnitude of any coordinate.
    exact_integer_t largest;
};

spans_t spans_of(const std::vector<picture_t::dot_t>& dots) {
    exact_integer_t x0 = fixed_point(dots[0].x);
    exact_integer_t y0 = fixed_point(dots[0].y);
    spans_t spans{{x0, x0}, {y0, y0}, 0};
    for (const picture_t::dot_t& dot : dots) {
        exact_integer_t x = fixed_point(dot.x);
        exact_integer_t y = fixed_point(dot.y);
        spans.across = {std::min(x, spans.across.low), std::max(x, spans.across.high)};
        spans.up = {std::min(y, spans.up.low), std::max(y, spans.up.high)};
        spans.largest = std::max({spans.largest, x.absolute(), y.absolute()});
    }
    return spans;
}

// The frame of the dots: the side they spread farther along first, whose length sets the scale,
// then the other, a quarter of it long at least. Dots all on one spot take a frame about as long
// as the spot's largest coordinate, so that the ticks show where it lies, and no dots -1 to 1 in
// steps of 0.5. No step is finer than 2^-24 of the largest coordinate, where floats lie farther
// apart than that: so no tick lies much more than 2^24 steps from 0, and its label is no longer
// than the float's own digits, however near each other dots far from 0 lie.
frame_t frame_for(const std::vector<picture_t::dot_t>& dots) {
    if (dots.empty()) {
        axis_t axis{step_of(5, -1), -2, 4};
        return {axis, axis, true};
    }
    spans_t spans = spans_of(dots);
    exact_integer_t wide = spans.across.high - spans.across.low;
    exact_integer_t high = spans.up.high - spans.up.low;
    bool across_longer = !(wide < high);
    exact_integer_t least = !std::max(wide, high).is_zero() ? exact_integer_t(0)
                            : spans.largest.is_zero()       ? fixed_point(2)
                                                            : spans.largest;
    exact_integer_t finest = spans.largest.floor_shifted_right(24);
    side_t along = {across_longer ? spans.across : spans.up,
                    least,
                    fewest_longer_steps,
                    finest,
                    across_longer,
                    nullptr};
    axis_t longer = axis_for(along);
    exact_integer_t quarter = longer.length().floor_shifted_right(least_side_shift);
    side_t beside = {across_longer ? spans.up : spans.across,
                     std::max(least, quarter),
                     fewest_other_steps,
                     finest,
                     !across_longer,
                     &longer};
    axis_t other = axis_for(beside);
    return across_longer ? frame_t{longer, other, true} : frame_t{other, longer, false};
}

// The frame laid out in pixels: the plot's place, the scale, and where a value lies.
class scale_t {
  public:
    scale_t(const frame_t& frame, long long left)
        : frame(frame), plot{left, top_margin, left + length_of(frame.across),
                             top_margin + length_of(frame.up)} {}

    const box_t& plot_box() const {
        return plot;
    }
    // How far `ticks` steps of an axis reach along it.
    long long along(const axis_t& axis, long long ticks) const {
        return scaled(axis.step.fixed * exact_integer_t(ticks), frame.longer());
    }
    point_t position(const picture_t::dot_t& dot) const {
        exact_integer_t left_edge = frame.across.step.fixed * exact_integer_t(frame.across.first);
        exact_integer_t top_edge =
            frame.up.step.fixed * exact_integer_t(frame.up.first + frame.up.steps);
        return {plot.left + scaled(fixed_point(dot.x) - left_edge, frame.longer()),
                plot.top + scaled(top_edge - fixed_point(dot.y), frame.longer())};
    }
    // Where 0, 0 lies, on the plot or off it.
    point_t origin() const {
        return {plot.left - along(frame.across, frame.across.first),
                plot.bottom + along(frame.up, frame.up.first)};
    }

  private:
    long long length_of(const axis_t& axis) const {
        return scaled(axis.length(), frame.longer());
    }

    frame_t frame;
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

// Each axis's ticks at their places along the plot's edges, each with its number.
void ticks_of(picture_layout_t& layout, const scale_t& scale, const frame_t& frame,
              const std::vector<std::string>& across, const std::vector<std::string>& up) {
    for (std::size_t k = 0; k < across.size(); ++k) {
        long long at = layout.plot.left + scale.along(frame.across, static_cast<long long>(k));
        layout.x_ticks.push_back({at, across[k], {at, layout.plot.bottom + x_tick_baseline}});
    }
    for (std::size_t k = 0; k < up.size(); ++k) {
        long long at = layout.plot.bottom - scale.along(frame.up, static_cast<long long>(k));
        layout.y_ticks.push_back({at, up[k], {layout.plot.left - y_tick_end, at}});
    }
}

// The caption under the plot, its lines caption_line_height apart: the answer, then the others.
// The picture is as wide as its widest line or the plot needs, with `right` beside the plot, and
// a line's room below the last line's baseline.
void caption_under(picture_layout_t& layout, const picture_t& picture, long long right) {
    layout.caption = caption_of(picture, layout.labels_left_out);
    layout.answer_font = answer_font;
    layout.caption_font = caption_font;
    point_t at = {caption_left, whole_pixels_down(layout.plot.bottom) + caption_first_baseline};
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
    std::vector<std::string> across = tick_labels(frame.across, needs_scientific(frame.across));
    std::vector<std::string> up = tick_labels(frame.up, needs_scientific(frame.up));
    // Room on the left for the longest of the up axis's numbers, and on the right for half the
    // last of the across axis's, which stands under the frame's corner.
    std::size_t widest = 0;
    for (const std::string& label : up) {
        widest = std::max(widest, label.size());
    }
    long long left =
        std::max<long long>(4800, 1600 + tick_character_room * static_cast<long long>(widest));
    auto last = static_cast<long long>(across.back().size());
    long long right = std::max<long long>(2400, 800 + tick_character_room * last / 2);

    scale_t scale(frame, left);
    picture_layout_t layout;
    layout.plot = scale.plot_box();
    layout.tick_font = tick_font;
    ticks_of(layout, scale, frame, across, up);
    point_t origin = scale.origin();
    layout.has_y_axis = frame.across.first <= 0 && 0 <= frame.across.first + frame.across.steps;
    layout.y_axis_at = origin.x;
    layout.has_x_axis = frame.up.first <= 0 && 0 <= frame.up.first + frame.up.steps;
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
