#include "exact_float.h"

#include "exact_integer.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t hidden_bit = 1u << 23;
constexpr int lowest_exponent = -149;

// A float as sign, significand and power of two, read from its bits: the value is significand
// times 2^exponent, the significand below 2^24, and below 2^23 only for a subnormal.
struct binary_t {
    bool negative;
    std::uint32_t significand;
    int exponent;
};

binary_t binary_of(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    auto biased = static_cast<int>(bits >> 23 & 0xff);
    std::uint32_t fraction = bits & (hidden_bit - 1);
    if (biased == 0) {
        return {bits >> 31 != 0, fraction, lowest_exponent};
    }
    return {bits >> 31 != 0, fraction | hidden_bit, biased - 150};
}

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

// a divided by b, rounded down, as C++ does not round a negative quotient.
int floor_divided(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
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

char* shortest_decimal(float value, char* text) {
    binary_t v = binary_of(value);
    char* at = text;
    if (v.negative) {
        *at++ = '-';
    }
    if (v.significand == 0) {
        *at++ = '0';
        return at;
    }
    // The decimals that read back as this float lie between the halfway points to its
    // neighbours, those points too if the significand is even, as reading rounds ties to even.
    // The gap below a power of two is half the one above it. Everything is worked out times
    // 2^152 and, for steps below 1, times 10^-step, which makes every quantity whole.
    bool even = v.significand % 2 == 0;
    bool narrow_below = v.significand == hidden_bit && v.exponent > lowest_exponent;
    int bits = 0;
    for (std::uint32_t rest = v.significand; rest != 0; rest >>= 1) {
        ++bits;
    }
    // The first power of ten above the float, or one more; each step down is one more digit.
    int step = floor_divided((v.exponent + bits) * 30103, 100000) + 1;
    exact_integer_t chosen;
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
        exact_integer_t below = exact.floor_shifted_right(152);
        for (int k = step + scale; k > 0; --k) {
            below = below.floor_divided(10);
        }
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
            chosen = candidates[upper ? 1 : 0];
            break;
        }
    }
    // Its digits, and where the first of them stands.
    char digits[12];
    int count = 0;
    long long rest = chosen.to_long_long();
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    for (int k = 0; k < count / 2; ++k) {
        char c = digits[k];
        digits[k] = digits[count - 1 - k];
        digits[count - 1 - k] = c;
    }
    // The largest step that fits came first, so the digits end in no 0.
    int magnitude = step + count - 1;
    // As std::to_chars chooses: scientific only where it is shorter. A float's power of ten has
    // two digits at most.
    int absolute = magnitude < 0 ? -magnitude : magnitude;
    int scientific_length = count + (count > 1 ? 1 : 0) + 4;
    int fixed_length = magnitude >= count - 1 ? magnitude + 1
                       : magnitude >= 0       ? count + 1
                                              : count + 1 - magnitude;
    if (scientific_length < fixed_length) {
        *at++ = digits[0];
        if (count > 1) {
            *at++ = '.';
            std::memcpy(at, digits + 1, static_cast<std::size_t>(count - 1));
            at += count - 1;
        }
        *at++ = 'e';
        *at++ = magnitude < 0 ? '-' : '+';
        *at++ = static_cast<char>('0' + absolute / 10);
        *at++ = static_cast<char>('0' + absolute % 10);
    } else if (magnitude >= count - 1 && v.exponent >= 0) {
        // A whole float written without a point shows all its digits, as printf's %.0f does,
        // whose choice of digits std::to_chars keeps: 1156427136, not 1156427100. It has fewer
        // than 15 of them, or the scientific notation would be shorter.
        long long whole = exact_integer_t(v.significand).shifted_left(v.exponent).to_long_long();
        char* first = at;
        do {
            *at++ = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        for (char* last = at - 1; first < last; ++first, --last) {
            char c = *first;
            *first = *last;
            *last = c;
        }
    } else if (magnitude >= count - 1) {
        std::memcpy(at, digits, static_cast<std::size_t>(count));
        at += count;
        for (int k = count - 1; k < magnitude; ++k) {
            *at++ = '0';
        }
    } else if (magnitude >= 0) {
        int before_point = magnitude + 1;
        std::memcpy(at, digits, static_cast<std::size_t>(before_point));
        at += before_point;
        *at++ = '.';
        int after_point = count - before_point;
        std::memcpy(at, digits + before_point, static_cast<std::size_t>(after_point));
        at += after_point;
    } else {
        *at++ = '0';
        *at++ = '.';
        for (int k = magnitude + 1; k < 0; ++k) {
            *at++ = '0';
        }
        std::memcpy(at, digits, static_cast<std::size_t>(count));
        at += count;
    }
    return at;
}
