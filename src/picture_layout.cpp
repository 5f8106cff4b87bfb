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

// The longer side of the plot, in pixels, and how many steps it takes; the shorter side takes as
// many steps of the same length as its dots need, and at least fewest_short_steps.
constexpr long long plot_pixels = 480;
constexpr long long most_steps = 6;
constexpr long long fewest_steps = 4;
constexpr long long fewest_short_steps = 2;
// The dots keep a tenth of a step from the frame, some 8 pixels at the least.
constexpr std::uint32_t margin_parts = 10;
constexpr long long top_margin = 16;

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

// An axis of the frame: its first tick, in steps from 0, and how many steps it spans.
struct axis_t {
    long long first;
    long long steps;
};

// The ticks around a span at this step: the last at or below its low end less the margin, and
// the first at or above its high end and the margin, so that no dot lies on the frame.
axis_t ticks_around(const span_t& span, const step_t& step) {
    exact_integer_t margin = step.fixed;
    long long first = floor_in_steps(span.low.times(margin_parts) - margin, step)
                          .floor_divided(margin_parts)
                          .to_long_long();
    long long last =
        -floor_in_steps(exact_integer_t(0) - span.high.times(margin_parts) - margin, step)
             .floor_divided(margin_parts)
             .to_long_long();
    return {first, last - first};
}

// Where the frame lies: one step for both axes, so that one scale serves them, and how many
// steps the longer side takes, which sets the scale.
struct frame_t {
    step_t step;
    axis_t across;
    axis_t up;
    long long longer_steps;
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

// An axis widened to `steps`, its dots in the middle: of the ways to share the steps added out
// before and after them, the one that leaves the two gaps to the ends nearest alike. Moving the
// first tick s steps down changes the gap before less the gap after by (2s - added) steps.
axis_t widened(const axis_t& axis, const span_t& span, const step_t& step, long long steps) {
    long long added = steps - axis.steps;
    exact_integer_t difference =
        span.low + span.high - step.fixed * exact_integer_t(2 * axis.first + axis.steps);
    exact_integer_t twice_best = step.fixed.times(static_cast<std::uint32_t>(added)) - difference;
    // Rounded to the nearest whole number of steps.
    long long down = floor_in_steps(twice_best + step.fixed, step).floor_divided(2).to_long_long();
    return {axis.first - std::clamp(down, 0LL, added), steps};
}

// The frame at this step, if it holds the dots in at most most_steps steps a side. The longer
// side takes at least fewest_steps, the shorter at least fewest_short_steps.
bool frame_at(const spans_t& spans, const step_t& step, frame_t& frame) {
    axis_t across = ticks_around(spans.across, step);
    axis_t up = ticks_around(spans.up, step);
    long long needed = std::max(across.steps, up.steps);
    if (needed > most_steps) {
        return false;
    }
    long long longer = std::max(needed, fewest_steps);
    auto steps_for = [&](const axis_t& axis) {
        return axis.steps == needed ? longer : std::max(axis.steps, fewest_short_steps);
    };
    frame = {step, widened(across, spans.across, step, steps_for(across)),
             widened(up, spans.up, step, steps_for(up)), longer};
    return true;
}

// The frame of the smallest round step that holds every dot. Dots all on one spot take a step of
// at least a quarter of its largest coordinate, so that the frame shows where the spot lies; no
// dots take -1 to 1 in steps of 0.5. Other dots take no step finer than 2^-24 of their largest
// coordinate, where floats lie farther apart than that: so no tick lies much more than 2^24
// steps from 0, and its label is no longer than the float's own digits, however near each other
// dots far from 0 lie.
frame_t frame_for(const std::vector<picture_t::dot_t>& dots) {
    if (dots.empty()) {
        return {step_of(5, -1), {-2, 4}, {-2, 4}, 4};
    }
    spans_t spans = spans_of(dots);
    exact_integer_t range =
        std::max(spans.across.high - spans.across.low, spans.up.high - spans.up.low);
    // Four times the smallest step that may be taken.
    exact_integer_t least = !range.is_zero()          ? spans.largest.floor_shifted_right(22)
                            : spans.largest.is_zero() ? fixed_point(1)
                                                      : spans.largest;
    // The search starts two or three powers of ten below the range's own, worked out from its
    // bits: the step it finds is never smaller than a sixth of the range. It ends by 5e39 at the
    // latest, a step that holds any floats.
    exact_integer_t size = range.is_zero() ? least : range;
    int start = order_of_power_of_two(size.bit_length() - binary_scale - 1) - decimal_scale - 3;
    frame_t frame{step_of(1, 0), {}, {}, 0};
    for (int exponent = std::max(start, -decimal_scale);; ++exponent) {
        for (std::uint32_t digit : {1u, 2u, 5u}) {
            step_t step = step_of(digit, exponent);
            if (!(step.fixed.times(4) < least) && frame_at(spans, step, frame)) {
                return frame;
            }
        }
    }
}

// The frame laid out in pixels: the plot's place, the scale, and where a value lies.
class scale_t {
  public:
    scale_t(const frame_t& frame, long long left)
        : frame(frame), plot{left * 100, top_margin * 100, left * 100 + along(frame.across.steps),
                             top_margin * 100 + along(frame.up.steps)} {}

    const box_t& plot_box() const {
        return plot;
    }
    // How far `ticks` steps reach along either axis.
    long long along(long long ticks) const {
        return ticks * plot_pixels * 100 / frame.longer_steps;
    }
    point_t position(const picture_t::dot_t& dot) const {
        exact_integer_t left_edge = frame.step.fixed * exact_integer_t(frame.across.first);
        exact_integer_t top_edge =
            frame.step.fixed * exact_integer_t(frame.up.first + frame.up.steps);
        return {plot.left + scaled(fixed_point(dot.x) - left_edge),
                plot.top + scaled(top_edge - fixed_point(dot.y))};
    }
    // Where 0, 0 lies, on the plot or off it.
    point_t origin() const {
        return {plot.left - along(frame.across.first), plot.bottom + along(frame.up.first)};
    }

  private:
    // How far `distance` goes on the plot, rounded to the nearest hundredth of a pixel.
    long long scaled(const exact_integer_t& distance) const {
        constexpr auto doubled_hundredths = static_cast<std::uint32_t>(plot_pixels * 200);
        auto steps = static_cast<std::uint32_t>(frame.longer_steps);
        exact_integer_t doubled =
            distance.times(doubled_hundredths) + frame.step.fixed.times(steps);
        return floor_in_steps(doubled, frame.step).floor_divided(2 * steps).to_long_long();
    }

    frame_t frame;
    box_t plot;
};

// The ticks' labels: fixed notation, unless a tick is ten million or more, or smaller than a
// ten-thousandth, in size; then every tick of the frame is written in scientific notation, so
// that the axes read in one way.
std::vector<std::string> tick_labels(const frame_t& frame, const axis_t& axis, bool scientific) {
    std::vector<std::string> labels;
    for (long long tick = axis.first; tick <= axis.first + axis.steps; ++tick) {
        decimal_t number = decimal_of(tick * frame.step.digit, frame.step.exponent);
        char text[decimal_text_size];
        char* end = number.digits == 0 ? write_fixed(number, text)
                    : scientific       ? write_scientific(number, text)
                                       : write_fixed(number, text);
        labels.emplace_back(text, end);
    }
    return labels;
}

bool needs_scientific(const frame_t& frame) {
    bool scientific = false;
    for (const axis_t& axis : {frame.across, frame.up}) {
        for (long long tick = axis.first; tick <= axis.first + axis.steps; ++tick) {
            decimal_t number = decimal_of(tick * frame.step.digit, frame.step.exponent);
            int order = order_of(number);
            scientific = scientific || (number.digits != 0 && (order >= 7 || order < -4));
        }
    }
    return scientific;
}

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

} // namespace

picture_layout_t layout_of(const picture_t& picture) {
    frame_t frame = frame_for(picture.dots);
    bool scientific = needs_scientific(frame);
    std::vector<std::string> across = tick_labels(frame, frame.across, scientific);
    std::vector<std::string> up = tick_labels(frame, frame.up, scientific);
    // Room on the left for the longest of the up axis's numbers, and on the right for half the
    // last of the across axis's, which stands under the frame's corner.
    std::size_t widest = 0;
    for (const std::string& label : up) {
        widest = std::max(widest, label.size());
    }
    long long left = std::max<long long>(48, 16 + 7 * static_cast<long long>(widest));
    auto last = static_cast<long long>(across.back().size());
    long long right = std::max<long long>(24, 8 + 7 * last / 2);

    scale_t scale(frame, left);
    picture_layout_t layout;
    layout.plot = scale.plot_box();
    for (std::size_t k = 0; k < across.size(); ++k) {
        layout.x_ticks.push_back(
            {layout.plot.left + scale.along(static_cast<long long>(k)), across[k]});
    }
    for (std::size_t k = 0; k < up.size(); ++k) {
        layout.y_ticks.push_back(
            {layout.plot.bottom - scale.along(static_cast<long long>(k)), up[k]});
    }
    point_t origin = scale.origin();
    layout.has_y_axis = frame.across.first <= 0 && 0 <= frame.across.first + frame.across.steps;
    layout.y_axis_at = origin.x;
    layout.has_x_axis = frame.up.first <= 0 && 0 <= frame.up.first + frame.up.steps;
    layout.x_axis_at = origin.y;
    for (const picture_t::dot_t& dot : picture.dots) {
        layout.dots.push_back(scale.position(dot));
    }
    if (picture.work == picture_t::kind::dot_counter) {
        line_t line(origin);
        layout.shade = shade_above(line, layout.plot);
        layout.line = line_across(line, layout.plot);
    } else if (picture.work == picture_t::kind::pair_finder) {
        layout.line = line_between_the_pair(picture, layout.dots);
    }
    layout.labels =
        labels_for(picture, layout.dots, layout.plot, layout.line, layout.labels_left_out);
    layout.caption = caption_after_answer(picture, layout.labels_left_out);
    layout.description = description_of(picture);
    layout.width = caption_width(picture.answer, layout.caption);
    layout.caption_top = layout.plot.bottom / 100 + 48;
    // The answer's line and the others, and a line's room below the last one's baseline.
    layout.height = layout.caption_top +
                    caption_line_height * static_cast<long long>(layout.caption.size() + 1);
    layout.width = std::max(layout.width, layout.plot.right / 100 + right);
    return layout;
}
