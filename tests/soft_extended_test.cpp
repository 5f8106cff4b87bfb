// The software extended precision: hand-worked roundings that hold everywhere, and, where long
// double is x87 extended precision, the same squared distances and comparisons as the hardware
// on millions of pairs of dots.
#include "random_float.h"
#include "soft_extended.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

using soft = soft_extended_t;

struct exact {
    bool negative;
    std::uint64_t significand;
    int exponent;
};

std::ostream& operator<<(std::ostream& os, const exact& value) {
    return os << (value.negative ? "-" : "") << "0x" << std::hex << value.significand << std::dec
              << " * 2^" << value.exponent;
}

bool operator==(const exact& a, const exact& b) {
    return a.negative == b.negative && a.significand == b.significand && a.exponent == b.exponent;
}

exact parts(const soft& value) {
    return {value.negative(), value.significand(), value.exponent()};
}

struct rounding_row {
    const char* name;
    soft result;
    exact expected;
};

const soft two_to_32(0x1p32f);
const soft two_to_64(0x1p64f);

// A zero's exponent is below every other, so that it compares below every positive value.
constexpr int zero = INT_MIN;

const rounding_row roundings[] = {
    {"float_widened_exactly", soft(-1.5f), {true, 0xc000000000000000, -63}},
    {"subnormal_widened_exactly", soft(0x1p-149f), {false, 0x8000000000000000, -212}},
    {"zero_widened_exactly", soft(0.0f), {false, 0, zero}},
    {"negative_zero_widened_exactly", soft(-0.0f), {true, 0, zero}},
    {"zero_times_a_number_is_zero", soft(-0.0f) * soft(3.0f), {true, 0, zero}},
    {"a_number_times_zero_is_zero", soft(3.0f) * soft(0.0f), {false, 0, zero}},
    {"difference_exact", soft(0x1p32f) - soft(-1.0f), {false, 0x8000000080000000, -31}},
    // (2^32 + 1)^2 = 2^64 + 2^33 + 1: one bit too many, exactly half, kept part even: down.
    {"square_halfway_to_even",
     (two_to_32 - soft(-1.0f)) * (two_to_32 - soft(-1.0f)),
     {false, 0x8000000100000000, 1}},
    // 2^64 + 1 and 2^64 + 3: halfway both, down to the even 2^64, up to the even 2^64 + 4.
    {"sum_halfway_down", two_to_64 + soft(1.0f), {false, 0x8000000000000000, 1}},
    {"sum_halfway_up", two_to_64 + soft(3.0f), {false, 0x8000000000000002, 1}},
    {"sum_carries_into_a_new_bit",
     soft(0x1.fffffep127f) * soft(0x1.fffffep127f) + soft(0x1.fffffep127f) * soft(0x1.fffffep127f),
     {false, 0xfffffe0000010000, 193}},
    // 2^64 - 0.5 is 64 ones and a half: to the even 2^64. 2^64 - 1.5: down to 2^64 - 2.
    {"difference_halfway_up", two_to_64 - soft(0.5f), {false, 0x8000000000000000, 1}},
    {"difference_halfway_down", two_to_64 - soft(1.5f), {false, 0xfffffffffffffffe, 0}},
    // Far below the last bit: only the sticky bit is left of it, and the nearest is 2^64.
    {"difference_of_a_far_smaller", two_to_64 - soft(0x1p-100f), {false, 0x8000000000000000, 1}},
    {"sum_of_a_far_smaller", two_to_64 + soft(0x1p-100f), {false, 0x8000000000000000, 1}},
    {"equal_values_cancel_to_plus_zero", soft(-2.5f) - soft(-2.5f), {false, 0, zero}},
    {"cancellation_leaves_low_bits",
     (two_to_32 - soft(-1.0f)) - two_to_32,
     {false, 0x8000000000000000, -63}},
    // 1 - 2^-64 is 64 ones below the point: 1 less that cancels the whole high word.
    {"cancelling_the_high_word_keeps_the_low",
     soft(1.0f) - (soft(1.0f) - soft(0x1p-64f)),
     {false, 0x8000000000000000, -127}},
    // 1 - 2^-65 lies halfway between 1 and the value below it; the 2^-128 more taken away, below
    // the low word, puts the difference past halfway: down.
    {"low_bits_take_a_difference_past_a_half",
     soft(1.0f) - (soft(0x1p-65f) + soft(0x1p-128f)),
     {false, 0xffffffffffffffff, -64}},
    // 1 + 2^-63 less 2^-64 is a tie, but the 2^-128 given back lies above it: up, as x87 rounds.
    {"bits_below_the_low_word_break_a_half",
     (soft(1.0f) + soft(0x1p-63f)) - (soft(0x1p-64f) - soft(0x1p-128f)),
     {false, 0x8000000000000001, -63}},
};

void PrintTo(const rounding_row& row, std::ostream* os) {
    *os << row.name;
}

class rounding : public testing::TestWithParam<rounding_row> {};

TEST_P(rounding, to_nearest_even) {
    EXPECT_EQ(parts(GetParam().result), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(hand_worked, rounding, testing::ValuesIn(roundings),
                         [](const testing::TestParamInfo<rounding_row>& info) {
                             return std::string(info.param.name);
                         });

TEST(soft_extended, compares_by_value) {
    EXPECT_TRUE(soft(1.0f) > soft(-1.0f));
    EXPECT_TRUE(soft(-1.0f) > soft(-2.0f));
    EXPECT_TRUE(soft(0x1p-149f) > soft(0.0f));
    EXPECT_TRUE(soft(0x1p-149f) * soft(0x1p-149f) > soft(0.0f));
    EXPECT_FALSE(soft(0.0f) > soft(0x1p-149f) * soft(0x1p-149f));
    EXPECT_TRUE(soft(0.0f) > soft(-1.0f));
    EXPECT_FALSE(soft(0.0f) > soft(-0.0f));
    EXPECT_FALSE(soft(-0.0f) > soft(0.0f));
    EXPECT_FALSE(soft(-1.0f) > soft(1.0f));
    EXPECT_FALSE(soft(2.0f) > soft(2.0f));
    EXPECT_FALSE(soft(-2.0f) > soft(-1.0f));
    EXPECT_TRUE(two_to_64 + soft(3.0f) > two_to_64 + soft(1.0f));
}

#if LDBL_MANT_DIG == 64 && (defined(__x86_64__) || defined(__i386__))

// An x87 value is its 64-bit significand, then the sign and a 15-bit exponent biased by 16383.
exact parts(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t sign_and_exponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&sign_and_exponent, reinterpret_cast<const char*>(&value) + 8,
                sizeof sign_and_exponent);
    bool negative = sign_and_exponent >> 15 != 0;
    if (significand == 0) {
        return {negative, 0, zero};
    }
    return {negative, significand, (sign_and_exponent & 0x7fff) - 16383 - 63};
}

// Dots as a test of rounding would choose them: anywhere in the float range, subnormals and
// both extremes included; equal; one unit apart; and close in exponent with short
// significands, which makes halfway cases common.
class dot_maker {
  public:
    explicit dot_maker(unsigned seed) : rng(seed) {}

    void next(float (&coordinates)[4]) {
        int style = below(6);
        float centre = any_finite_float(rng);
        for (float& c : coordinates) {
            switch (style) {
            case 0:
                c = any_finite_float(rng);
                break;
            case 1:
                c = extremes[below(sizeof extremes / sizeof extremes[0])];
                break;
            case 2:
                c = below(2) == 0 ? centre
                                  : std::nextafter(centre, below(2) == 0 ? FLT_MAX : -FLT_MAX);
                break;
            default:
                c = short_float_near(centre);
                break;
            }
        }
    }

  private:
    static constexpr float extremes[] = {FLT_MAX,    -FLT_MAX, FLT_MIN, -FLT_MIN, 0x1p-149f,
                                         -0x1p-149f, 0.0f,     -0.0f,   1.0f,     -1.0f};

    int below(int n) {
        return static_cast<int>(rng() % static_cast<unsigned>(n));
    }

    // A float with a few significant bits, within 2^70 of `centre` in size.
    float short_float_near(float centre) {
        int exponent = 0;
        std::frexp(centre, &exponent);
        int bits = below(24) + 1;
        float significand = static_cast<float>(below(1 << bits) | 1);
        float value = std::ldexp(significand, exponent - bits + below(141) - 70);
        if (!std::isfinite(value)) {
            value = FLT_MAX;
        }
        return below(2) == 0 ? value : -value;
    }

    std::mt19937 rng;
};

TEST(soft_extended, squared_distances_as_x87_on_millions_of_pairs) {
    dot_maker make(20261216u);
    long double last_native = 0;
    soft last_soft;
    for (int pair = 0; pair < 10000000 && !HasFailure(); ++pair) {
        float c[4];
        make.next(c);
        long double dx = static_cast<long double>(c[0]) - static_cast<long double>(c[2]);
        long double dy = static_cast<long double>(c[1]) - static_cast<long double>(c[3]);
        long double dx2 = dx * dx;
        long double dy2 = dy * dy;
        long double d = dx2 + dy2;
        soft sdx = soft(c[0]) - soft(c[2]);
        soft sdy = soft(c[1]) - soft(c[3]);
        soft sdx2 = sdx * sdx;
        soft sdy2 = sdy * sdy;
        soft sd = sdx2 + sdy2;
        bool same = parts(sdx) == parts(dx) && parts(sdy) == parts(dy) &&
                    parts(sdx2) == parts(dx2) && parts(sdy2) == parts(dy2) &&
                    parts(sd) == parts(d) &&
                    // Consecutive distances, often equal or a unit apart: the same order both ways.
                    (sd > last_soft) == (d > last_native) && (last_soft > sd) == (last_native > d);
        if (!same) {
            ADD_FAILURE() << "pair " << pair << ": (" << std::hexfloat << c[0] << ", " << c[1]
                          << ") and (" << c[2] << ", " << c[3] << ")\n  dx " << parts(sdx)
                          << ", x87 " << parts(dx) << "\n  dy " << parts(sdy) << ", x87 "
                          << parts(dy) << "\n  dx^2 " << parts(sdx2) << ", x87 " << parts(dx2)
                          << "\n  dy^2 " << parts(sdy2) << ", x87 " << parts(dy2) << "\n  sum "
                          << parts(sd) << ", x87 " << parts(d);
        }
        last_native = d;
        last_soft = sd;
    }
}

#else

TEST(soft_extended, squared_distances_as_x87_on_millions_of_pairs) {
    GTEST_SKIP() << "long double is not x87 extended precision here";
}

#endif

} // namespace
