#include "soft_extended.h"

#include <cstring>
#include <limits>

namespace {

static_assert(std::numeric_limits<float>::is_iec559 && sizeof(float) == 4,
              "floats are taken apart as IEEE 754 single precision");

constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// The number of zero bits above the highest one; `x` is not 0.
int leading_zeros(std::uint64_t x) {
    int zeros = 0;
    for (int step = 32; step > 0; step /= 2) {
        if (x >> (64 - step) == 0) {
            zeros += step;
            x <<= step;
        }
    }
    return zeros;
}

// A significand `bits` shifted down by `shift` (not below 0), as high * 2^64 + low; `sticky`
// where bits fell off below low.
struct aligned_t {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    bool sticky = false;
};

aligned_t aligned(std::uint64_t bits, int shift) {
    aligned_t to;
    if (shift == 0) {
        to.high = bits;
    } else if (shift < 64) {
        to.high = bits >> shift;
        to.low = bits << (64 - shift);
    } else if (shift == 64) {
        to.low = bits;
    } else if (shift < 128) {
        to.low = bits >> (shift - 64);
        to.sticky = bits << (128 - shift) != 0;
    } else {
        to.sticky = true;
    }
    return to;
}

} // namespace

soft_extended_t::soft_extended_t(float value) {
    std::uint32_t pattern = 0;
    std::memcpy(&pattern, &value, sizeof pattern);
    sign = pattern >> 31 != 0;
    std::uint32_t biased = pattern >> 23 & 0xff;
    std::uint64_t fraction = pattern & 0x7fffff;
    if (biased == 0 && fraction == 0) {
        return;
    }
    // A subnormal has no hidden bit and the exponent of the smallest normal.
    std::uint64_t significand = biased == 0 ? fraction : fraction | 0x800000;
    int exponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    int shift = leading_zeros(significand);
    bits = significand << shift;
    power = exponent - shift;
}

// (high * 2^64 + low + f) * 2^exponent rounded to 64 bits, where `high` has its top bit set
// and f is a fraction of low's last unit: above 0 if `sticky`, else 0. With 64 bits below the
// rounding point, f can only break a tie, never make or unmake one.
soft_extended_t soft_extended_t::rounded(bool negative, std::uint64_t high, std::uint64_t low,
                                         bool sticky, int exponent) {
    bool half = low >> 63 != 0;
    bool above_half = (low << 1) != 0 || sticky;
    if (half && (above_half || (high & 1) != 0)) {
        ++high;
        if (high == 0) {
            high = top_bit;
            ++exponent;
        }
    }
    return {negative, high, exponent + 64};
}

soft_extended_t soft_extended_t::sum(const soft_extended_t& a, const soft_extended_t& b,
                                     bool b_negative) {
    if (b.bits == 0) {
        // A zero keeps its sign only when both are zeros of that sign.
        return a.bits == 0 ? soft_extended_t(a.sign && b_negative, 0, zero_power) : a;
    }
    if (a.bits == 0) {
        return {b_negative, b.bits, b.power};
    }
    bool a_larger = a.power > b.power || (a.power == b.power && a.bits >= b.bits);
    const soft_extended_t& large = a_larger ? a : b;
    const soft_extended_t& small = a_larger ? b : a;
    bool negative = a_larger ? a.sign : b_negative;

    // The smaller significand aligned to the larger, which stands at high.
    auto [high, low, sticky] = aligned(small.bits, large.power - small.power);
    int exponent = large.power - 64;

    if (a.sign == b_negative) {
        std::uint64_t total = large.bits + high;
        if (total < large.bits) {
            // The carry is a 129th bit: move everything down one. The bit that falls off is 0: a
            // carry needs `high` to hold some of the smaller significand, so a shift below 64,
            // which leaves the last bit of `low` 0.
            low = low >> 1 | total << 63;
            total = total >> 1 | top_bit;
            ++exponent;
        }
        return rounded(negative, total, low, sticky, exponent);
    }

    // Taking away a fraction f of low's last unit is taking away one unit and adding 1 - f,
    // which is again a fraction above 0: `sticky` keeps its meaning.
    std::uint64_t borrow = low != 0 || sticky ? 1 : 0;
    low = 0 - low - (sticky ? 1 : 0);
    std::uint64_t difference = large.bits - high - borrow;
    if (difference == 0 && low == 0) {
        // Equal magnitudes cancel to +0, as they do when rounding to nearest.
        return {};
    }
    // Cancellation: bring the top bit up. Bits fell off only if the shift was over 64, and
    // then the difference has lost at most its top bit, so `sticky` never moves up far.
    if (difference == 0) {
        difference = low;
        low = 0;
        exponent -= 64;
    }
    int up = leading_zeros(difference);
    if (up > 0) {
        difference = difference << up | low >> (64 - up);
        low <<= up;
        exponent -= up;
    }
    return rounded(negative, difference, low, sticky, exponent);
}

soft_extended_t operator+(const soft_extended_t& a, const soft_extended_t& b) {
    return soft_extended_t::sum(a, b, b.sign);
}

soft_extended_t operator-(const soft_extended_t& a, const soft_extended_t& b) {
    return soft_extended_t::sum(a, b, !b.sign);
}

soft_extended_t operator*(const soft_extended_t& a, const soft_extended_t& b) {
    bool negative = a.sign != b.sign;
    if (a.bits == 0 || b.bits == 0) {
        return {negative, 0, soft_extended_t::zero_power};
    }
    // The 128-bit product from four 32-bit ones.
    const std::uint64_t half_mask = 0xffffffff;
    std::uint64_t a_high = a.bits >> 32;
    std::uint64_t a_low = a.bits & half_mask;
    std::uint64_t b_high = b.bits >> 32;
    std::uint64_t b_low = b.bits & half_mask;
    std::uint64_t high_low = a_high * b_low;
    std::uint64_t low_high = a_low * b_high;
    std::uint64_t low_low = a_low * b_low;
    std::uint64_t middle = (low_low >> 32) + (high_low & half_mask) + (low_high & half_mask);
    std::uint64_t low = middle << 32 | (low_low & half_mask);
    std::uint64_t high = a_high * b_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32);
    int exponent = a.power + b.power;
    // Both significands have their top bit set, so the product has one of its top two set.
    if ((high & top_bit) == 0) {
        high = high << 1 | low >> 63;
        low <<= 1;
        --exponent;
    }
    return soft_extended_t::rounded(negative, high, low, false, exponent);
}

bool operator>(const soft_extended_t& a, const soft_extended_t& b) {
    if (a.sign != b.sign) {
        // Of opposite signs the positive one is greater, unless both are zeros.
        return !a.sign && (a.bits != 0 || b.bits != 0);
    }
    // Of equal signs, the one farther from zero is greater if positive, smaller if negative.
    const soft_extended_t& far = a.sign ? b : a;
    const soft_extended_t& near = a.sign ? a : b;
    return far.power > near.power || (far.power == near.power && far.bits > near.bits);
}
