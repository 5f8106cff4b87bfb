#include "exact_float.h"

#include "decimal.h"
#include "exact_integer.h"

#include <cstdint>
#include <cstring>

binary_float_t binary_of(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    auto biased = static_cast<int>(bits >> 23 & 0xff);
    std::uint32_t fraction = bits & 0x7fffff;
    if (biased == 0) {
        return {bits >> 31 != 0, fraction, -149};
    }
    return {bits >> 31 != 0, fraction | 0x800000, biased - 150};
}

namespace {

constexpr std::uint32_t hidden_bit = 1u << 23;
constexpr int lowest_exponent = -149;

// The float significand times 2^exponent, or infinity past the largest.
float float_of(std::uint32_t significand, int exponent) {
    std::uint32_t bits = significand;
    if (significand >= hidden_bit) {
        int biased = exponent + 150;
        bits = biased >= 255
                   ? 0x7f800000u
                   : static_cast<std::uint32_t>(biased) << 23 | (significand - hidden_bit);
    }
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

float nearest_float(const char* digits, int count, long long exponent) {
    exact_integer_t whole = 0;
    for (int i = 0; i < count;) {
        // Nine digits at a time, which a 32-bit digit holds.
        std::uint32_t part = 0;
        int taken = 0;
        for (; taken < 9 && i < count; ++taken, ++i) {
            part = part * 10 + static_cast<std::uint32_t>(digits[i] - '0');
        }
        whole = whole.times_power_of_ten(taken) + part;
    }
    if (whole.is_zero() || count + exponent < -45) {
        // Below 10^-46, less than half the smallest float.
        return 0;
    }
    if (exponent > 38) {
        // At least 10^39, past the largest float.
        return float_of(hidden_bit, 128);
    }
    // The value is top / bottom. The power of two e that puts it between 2^23 and 2^24 comes from
    // their lengths, one too small at most; a subnormal takes the lowest.
    exact_integer_t top =
        exponent > 0 ? whole.times_power_of_ten(static_cast<int>(exponent)) : whole;
    exact_integer_t bottom =
        exact_integer_t(1).times_power_of_ten(exponent < 0 ? static_cast<int>(-exponent) : 0);
    int e = top.bit_length() - bottom.bit_length() - 24;
    auto numerator = [&](int power) { return power < 0 ? top.shifted_left(-power) : top; };
    auto denominator = [&](int power) { return power > 0 ? bottom.shifted_left(power) : bottom; };
    if (!(numerator(e) < denominator(e).shifted_left(24))) {
        ++e;
    }
    e = e < lowest_exponent ? lowest_exponent : e;
    exact_integer_t a = numerator(e);
    exact_integer_t b = denominator(e);
    // The quotient, below 2^24, a bit at a time; then rounded to nearest, ties to even.
    std::uint32_t quotient = 0;
    for (int bit = 23; bit >= 0; --bit) {
        std::uint32_t trial = quotient | 1u << bit;
        if (!(a < b.times(trial))) {
            quotient = trial;
        }
    }
    exact_integer_t twice_rest = (a - b.times(quotient)).shifted_left(1);
    if (b < twice_rest || (twice_rest == b && (quotient & 1) != 0)) {
        ++quotient;
    }
    if (quotient == 2 * hidden_bit) {
        quotient = hidden_bit;
        ++e;
    }
    return float_of(quotient, e);
}

namespace {

// The shortest decimal that reads back as the float, not 0, of `v`: the fewest significant digits,
// and of those the nearest, the even one at the same distance, as std::to_chars chooses them.
decimal_t shortest_digits(const binary_float_t& v) {
    // The decimals that read back as this float lie between the halfway points to its
    // neighbours, those points too if the significand is even, as reading rounds ties to even.
    // The gap below a power of two is half the one above it. Everything is worked out times
    // 2^152 and, for steps below 1, times 10^-step, which makes every quantity whole.
    bool even = v.significand % 2 == 0;
    bool narrow_below = v.significand == hidden_bit && v.exponent > lowest_exponent;
    // The first power of ten above the float, or one more; each step down is one more digit.
    int step = order_of_power_of_two(exact_integer_t(v.significand).bit_length() + v.exponent) + 1;
    for (;; --step) {
        int scale = step < 0 ? -step : 0;
        exact_integer_t exact =
            exact_integer_t(v.significand).shifted_left(v.exponent + 152).times_power_of_ten(scale);
        exact_integer_t half_gap =
            exact_integer_t(1).shifted_left(v.exponent + 151).times_power_of_ten(scale);
        exact_integer_t low = exact - (narrow_below ? half_gap.floor_divided(2) : half_gap);
        exact_integer_t high = exact + half_gap;
        exact_integer_t unit =
            exact_integer_t(1).times_power_of_ten(step + scale).shifted_left(152);
        exact_integer_t below =
            exact.floor_shifted_right(152).floor_divided_by_power_of_ten(step + scale);
        exact_integer_t candidates[] = {below, below + 1};
        bool fits[2] = {};
        for (int k = 0; k < 2; ++k) {
            exact_integer_t decimal = candidates[k] * unit;
            fits[k] = (low < decimal || (even && low == decimal)) &&
                      (decimal < high || (even && decimal == high));
        }
        if (fits[0] || fits[1]) {
            // Of two that fit, the nearer; at the same distance, the even one.
            exact_integer_t from_below = exact - candidates[0] * unit;
            exact_integer_t to_above = candidates[1] * unit - exact;
            bool upper =
                !fits[0] ||
                (fits[1] &&
                 (to_above < from_below ||
                  (to_above == from_below && candidates[1].floor_divided(2) * 2 == candidates[1])));
            // The largest step that fits comes first, so the digits end in no 0.
            return decimal_of(candidates[upper ? 1 : 0].to_long_long(), step);
        }
    }
}

} // namespace

char* shortest_decimal(float value, char* text) {
    binary_float_t v = binary_of(value);
    if (v.significand == 0) {
        return write_fixed({v.negative, 0, 0}, text);
    }
    decimal_t number = shortest_digits(v);
    number.negative = v.negative;
    // As std::to_chars chooses: scientific only where it is shorter. A float's power of ten has
    // two digits at most.
    int count = digit_count(number.digits);
    int order = order_of(number);
    int scientific_length = count + (count > 1 ? 1 : 0) + 4;
    int fixed_length = order >= count - 1 ? order + 1 : order >= 0 ? count + 1 : count + 1 - order;
    if (scientific_length < fixed_length) {
        return write_scientific(number, text);
    }
    if (order >= count - 1 && v.exponent >= 0) {
        // A whole float written without a point shows all its digits, as printf's %.0f does,
        // whose choice of digits std::to_chars keeps: 1156427136, not 1156427100. It has fewer
        // than 15 of them, or the scientific notation would be shorter.
        long long whole = exact_integer_t(v.significand).shifted_left(v.exponent).to_long_long();
        return write_fixed(decimal_of(v.negative ? -whole : whole, 0), text);
    }
    return write_fixed(number, text);
}
