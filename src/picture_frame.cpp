#include "picture_frame.h"

#include "decimal.h"
#include "exact_float.h"
#include "picture_geometry.h"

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
constexpr long long most_steps = 10;
constexpr long long fewest_longer_steps = 4;
constexpr long long fewest_other_steps = 2;
constexpr unsigned least_side_shift = 2;
constexpr std::uint32_t margin_parts = 20;
// A step leaves this much room between two ticks' numbers across, and holds a number's height
// up.
constexpr long long tick_label_gap = 800;
constexpr long long tick_label_height = 1600;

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

} // namespace

// A float scaled to the picture's fixed point: itself times 2^149 times 10^46.
exact_integer_t fixed_point(float value) {
    binary_float_t number = binary_of(value);
    exact_integer_t whole = exact_integer_t(number.significand)
                                .shifted_left(number.exponent + binary_scale)
                                .times_power_of_ten(decimal_scale);
    return number.negative ? exact_integer_t(0) - whole : whole;
}

// How far `distance` goes on a plot whose longer side spans `longer`, in hundredths of a pixel,
// rounded to the nearest.
long long scaled(const exact_integer_t& distance, const exact_integer_t& longer) {
    return distance.times(static_cast<std::uint32_t>(plot_length)).nearest_quotient(longer);
}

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
