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
// one scale of both sides. Each side spans its dots and a margin of a twentieth of the longer
// side's span beyond them at either end, so that the empty bands on either side are alike; the
// other side is a quarter of the longer one long at least, so that a flat spread still shows its
// values. The ticks stand at a round step of the side's own within it: at most most_steps of it,
// and at least 4 on the longer side and 2 on the other where their numbers leave room.
constexpr long long plot_length = 48000;
constexpr long long most_steps = 10;
constexpr long long fewest_longer_steps = 4;
constexpr long long fewest_other_steps = 2;
constexpr unsigned least_side_shift = 2;
constexpr std::uint32_t margin_parts = 20;
constexpr long long top_margin = 1600;
// A step leaves this much room between two ticks' numbers across, and holds a number's height
// up.
constexpr long long tick_label_gap = 800;
constexpr long long tick_label_height = 1600;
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

// How far `distance` goes on a plot whose longer side spans `longer`, in hundredths of a pixel,
// rounded to the nearest.
long long scaled(const exact_integer_t& distance, const exact_integer_t& longer) {
    return distance.times(static_cast<std::uint32_t>(plot_length)).nearest_quotient(longer);
}

// The lowest and highest of the dots' coordinates along one axis.
struct span_t {
    exact_integer_t low;
    exact_integer_t high;
};

// An axis of the frame: its two ends, and its ticks within them at a round step, the first in
// steps from 0, and how many steps on the last lies. No ticks where `steps` is negative.
struct axis_t {
    exact_integer_t low;
    exact_integer_t high;
    step_t step;
    long long first;
    long long steps;

    exact_integer_t length() const {
        return high - low;
    }
    exact_integer_t tick(long long k) const {
        return step.fixed * exact_integer_t(first + k);
    }
};

// The ticks from `low` to `high`, ends included, at this step.
axis_t ticked(const exact_integer_t& low, const exact_integer_t& high, const step_t& step) {
    long long first = -floor_in_steps(exact_integer_t(0) - low, step).to_long_long();
    long long last = floor_in_steps(high, step).to_long_long();
    return {low, high, step, first, last - first};
}

decimal_t tick_value(const axis_t& axis, long long tick) {
    return decimal_of(tick * axis.step.digit, axis.step.exponent);
}

// Whether a number needs scientific notation: where it is ten million or more, or smaller than a
// ten-thousandth, in size.
bool needs_scientific(const decimal_t& number) {
    int order = order_of(number);
    return number.digits != 0 && (order >= 7 || order < -4);
}

// Whether an axis's ticks are written in scientific notation: where one of them needs it.
bool needs_scientific(const axis_t& axis) {
    bool scientific = false;
    for (long long tick = axis.first; tick <= axis.first + axis.steps; ++tick) {
        scientific = scientific || needs_scientific(tick_value(axis, tick));
    }
    return scientific;
}

// A number in scientific notation or in fixed; 0 in fixed always.
std::string written(const decimal_t& number, bool scientific) {
    char text[decimal_text_size];
    char* end = scientific && number.digits != 0 ? write_scientific(number, text)
                                                 : write_fixed(number, text);
    return {text, end};
}

std::vector<std::string> tick_labels(const axis_t& axis, bool scientific) {
    std::vector<std::string> labels;
    for (long long tick = axis.first; tick <= axis.first + axis.steps; ++tick) {
        labels.push_back(written(tick_value(axis, tick), scientific));
    }
    return labels;
}

// No tick's number is longer than this; where one would be, each is written as its difference
// from a tick of the axis, said once.
constexpr std::size_t longest_tick_label = 9;

// How many digits a number's significand has: 1 for 5000, 3 for 0.125, 0 for 0.
int significant_digits(const decimal_t& number) {
    int count = 0;
    for (std::uint64_t digits = number.digits; digits != 0; digits /= 10) {
        ++count;
    }
    return count;
}

// An axis's numbers: each tick's, in one notation; or where one of those would be longer than
// longest_tick_label, each tick's less the offset, the tick of the fewest digits, in a notation
// of their own, and the offset, signed, to be said once. A difference is a few steps, each a
// digit times a power of ten, and so has 2 digits at most.
struct axis_numbers_t {
    std::vector<std::string> labels;
    std::string offset;
};

axis_numbers_t numbers_of(const axis_t& axis) {
    axis_numbers_t numbers{tick_labels(axis, needs_scientific(axis)), ""};
    bool too_long =
        std::any_of(numbers.labels.begin(), numbers.labels.end(),
                    [](const std::string& label) { return label.size() > longest_tick_label; });
    if (!too_long) {
        return numbers;
    }
    long long base = axis.first;
    for (long long tick = axis.first; tick <= axis.first + axis.steps; ++tick) {
        if (significant_digits(tick_value(axis, tick)) <
            significant_digits(tick_value(axis, base))) {
            base = tick;
        }
    }
    axis_t apart = axis;
    apart.first -= base;
    numbers.labels = tick_labels(apart, needs_scientific(apart));
    decimal_t offset = tick_value(axis, base);
    numbers.offset = (offset.negative ? "" : "+") + written(offset, needs_scientific(offset));
    return numbers;
}

// What a side of the frame holds, and how: the dots' span along it and the length it takes at
// the least, the margin beyond them, the fewest steps it would take and the finest step it may
// take; whether it runs across; and for the shorter side, the longer one, whose length sets the
// scale.
struct side_t {
    span_t span;
    exact_integer_t least;
    exact_integer_t margin;
    long long fewest;
    exact_integer_t finest;
    bool across;
    const axis_t* longer;
};

// Whether the axis has from 1 to most_steps steps, each with room for its numbers, as the axis
// alone writes them: side by side across, one above another up.
bool fits(const side_t& side, const axis_t& axis, const exact_integer_t& longer) {
    if (axis.steps < 1 || axis.steps > most_steps) {
        return false;
    }
    long long length = scaled(axis.step.fixed, longer);
    if (!side.across) {
        return length >= tick_label_height;
    }
    long long widest = 0;
    for (const std::string& label : numbers_of(axis).labels) {
        widest = std::max(widest, text_width(label, tick_font));
    }
    return length >= widest + tick_label_gap;
}

// The ticks of a side between these ends: the longer side's step where it takes as many steps
// as the side would, so that the grid's cells are square; else of the round steps that fit, the
// coarsest that takes the fewest steps the side would, or the one nearest them. None where no
// step fits.
axis_t ticks_for(const side_t& side, const exact_integer_t& low, const exact_integer_t& high,
                 const exact_integer_t& longer) {
    if (side.longer != nullptr) {
        axis_t same = ticked(low, high, side.longer->step);
        if (fits(side, same, longer) && same.steps >= side.fewest) {
            return same;
        }
    }
    // The search starts three powers of ten below the side's length, worked out from its bits,
    // and ends once a step is longer than the side, which then holds one tick at most.
    exact_integer_t length = high - low;
    int start = order_of_power_of_two(length.bit_length() - binary_scale - 1) - decimal_scale - 3;
    axis_t best{low, high, step_of(1, 0), 0, -1};
    for (int exponent = std::max(start, -decimal_scale);; ++exponent) {
        for (std::uint32_t digit : {1u, 2u, 5u}) {
            step_t step = step_of(digit, exponent);
            if (length < step.fixed) {
                return best;
            }
            if (step.fixed < side.finest) {
                continue;
            }
            axis_t axis = ticked(low, high, step);
            if (fits(side, axis, longer) &&
                std::min(axis.steps, side.fewest) >= std::min(best.steps, side.fewest)) {
                best = axis;
            }
        }
    }
}

// The side's axis: its dots in the middle of the length it takes, the margin beyond that at
// either end, and its ticks; twice as long, and again, where no step leaves room for its
// numbers.
axis_t axis_for(const side_t& side) {
    exact_integer_t spread = side.span.high - side.span.low;
    for (exact_integer_t held = std::max(spread, side.least);; held = held.times(2)) {
        exact_integer_t low = side.span.low - (held - spread).floor_divided(2) - side.margin;
        exact_integer_t high = low + held + side.margin + side.margin;
        exact_integer_t longer = side.longer != nullptr ? side.longer->length() : high - low;
        axis_t axis = ticks_for(side, low, high, longer);
        if (axis.steps >= 1) {
            return axis;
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
// apart than that, and each side is long enough for its fewest steps of one: so no tick lies
// much more than 2^24 steps from 0, and its label is no longer than the float's own digits,
// however near each other dots far from 0 lie.
frame_t frame_for(const std::vector<picture_t::dot_t>& dots) {
    if (dots.empty()) {
        axis_t axis = ticked(fixed_point(-1), fixed_point(1), step_of(5, -1));
        return {axis, axis, true};
    }
    spans_t spans = spans_of(dots);
    exact_integer_t wide = spans.across.high - spans.across.low;
    exact_integer_t high = spans.up.high - spans.up.low;
    bool across_longer = !(wide < high);
    exact_integer_t least = !std::max(wide, high).is_zero() ? exact_integer_t(0)
                            : spans.largest.is_zero()       ? fixed_point(2)
                                                            : spans.largest;
    // A round step of the finest is at most 2.5 times it: 10 of them hold 4 such steps.
    exact_integer_t finest = spans.largest.floor_shifted_right(24);
    exact_integer_t held = std::max({wide, high, least, finest.times(10)});
    exact_integer_t margin = held.floor_divided(margin_parts);
    side_t along = {across_longer ? spans.across : spans.up,
                    held,
                    margin,
                    fewest_longer_steps,
                    finest,
                    across_longer,
                    nullptr};
    axis_t longer = axis_for(along);
    exact_integer_t quarter = longer.length().floor_shifted_right(least_side_shift);
    side_t beside = {across_longer ? spans.up : spans.across,
                     std::max({least, quarter, finest.times(5)}),
                     margin,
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
