// The program's own conversions between floats and decimals, held to the standard library's: the
// shortest decimal of a float as std::to_chars writes it, and the nearest float to a decimal as
// std::strtof reads it, on floats and decimals that test their edges; and the exact integers
// under them, as a table of the cases where such arithmetic goes wrong.
#include "decimal.h"
#include "exact_float.h"
#include "exact_integer.h"
#include "random_float.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

std::string ours(float value) {
    char text[shortest_decimal_size];
    return std::string(text, shortest_decimal(value, text));
}

std::string standard(float value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

bool same_float(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The decimal as shortest_decimal writes it, read back by nearest_float.
float read_back(const std::string& text) {
    std::string digits;
    long long exponent = 0;
    bool after_point = false;
    std::size_t at = text[0] == '-' ? 1 : 0;
    for (; at < text.size() && text[at] != 'e'; ++at) {
        if (text[at] == '.') {
            after_point = true;
        } else {
            digits += text[at];
            exponent -= after_point ? 1 : 0;
        }
    }
    if (at < text.size()) {
        exponent += std::stoll(text.substr(at + 1));
    }
    float value = nearest_float(digits.data(), static_cast<int>(digits.size()), exponent);
    return text[0] == '-' ? -value : value;
}

// The floats where writing one goes wrong: zeros, the ends of the range, every power of two,
// where the gap below is half the gap above, their neighbours, and numbers typed often; and a
// float with an even significand whose shortest decimal is the halfway point to the one below,
// 1.96608e+15 for 14648438 times 2^27, which reading rounds to it, to even.
std::vector<float> edge_floats() {
    std::vector<float> floats = {0.0f,   -0.0f,       FLT_MIN,     FLT_MAX,         -FLT_MAX,
                                 0.1f,   16777216.0f, 16777217.0f, 1e-45f,          3e38f,
                                 1e-30f, 123.456f,    -734.37f,    0x1.fffffep-127f};
    floats.push_back(std::ldexp(14648438.0f, 27));
    for (int power = -149; power <= 127; ++power) {
        float value = std::ldexp(1.0f, power);
        floats.push_back(value);
        floats.push_back(std::nextafter(value, 0.0f));
        floats.push_back(std::nextafter(value, FLT_MAX));
    }
    for (int power = -45; power <= 38; ++power) {
        floats.push_back(std::strtof(("1e" + std::to_string(power)).c_str(), nullptr));
    }
    return floats;
}

TEST(exact_float, shortest_decimal_as_to_chars_writes_it_at_the_edges) {
    for (float value : edge_floats()) {
        ASSERT_EQ(ours(value), standard(value)) << standard(value);
        EXPECT_TRUE(same_float(read_back(ours(value)), value)) << ours(value);
    }
}

TEST(exact_float, shortest_decimal_as_to_chars_writes_it_on_many_floats) {
    std::mt19937 rng(20261217u);
    for (int k = 0; k < 30000 && !HasFailure(); ++k) {
        float value = any_finite_float(rng);
        EXPECT_EQ(ours(value), standard(value));
        EXPECT_TRUE(same_float(read_back(ours(value)), value)) << ours(value);
    }
}

// Decimals of every length up to 201 digits, over the whole range and past both ends, and the
// halfway points between floats with a digit more or less: as strtof reads them.
TEST(exact_float, nearest_float_as_strtof_reads_it) {
    std::mt19937 rng(20261217u);
    auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int k = 0; k < 20000 && !HasFailure(); ++k) {
        std::string digits;
        long long exponent = 0;
        if (k % 2 == 0) {
            for (int i = below(201) + 1; i > 0; --i) {
                digits += static_cast<char>('0' + below(10));
            }
            exponent = below(120) - 80 - static_cast<int>(digits.size()) / 2;
        } else {
            // The exact halfway point above a float, nudged by a last digit.
            float low = std::fabs(any_finite_float(rng));
            double middle = (static_cast<double>(low) + std::nextafter(low, FLT_MAX)) / 2;
            char exact[200];
            std::snprintf(exact, sizeof exact, "%.120e", middle);
            std::string text = exact;
            std::size_t mark = text.find('e');
            digits = text.substr(0, 1) + text.substr(2, mark - 2);
            digits.resize(digits.find_last_not_of('0') + 1);
            digits += below(3) == 0 ? "" : below(2) == 0 ? "1" : "";
            if (below(3) == 0 && digits.size() > 1) {
                digits.pop_back();
            }
            exponent =
                std::stoll(text.substr(mark + 1)) - static_cast<long long>(digits.size()) + 1;
        }
        std::string decimal = digits + "e" + std::to_string(exponent);
        float expected = std::strtof(decimal.c_str(), nullptr);
        float read = nearest_float(digits.data(), static_cast<int>(digits.size()), exponent);
        EXPECT_TRUE(same_float(read, expected)) << decimal << " read as " << read;
    }
}

// The decimals that take the exact integers furthest: 201 digits, the most the reader keeps, at
// the largest and the smallest power of ten that nearest_float works out rather than answering
// at once. A checked build holds each step to the integers' capacity.
TEST(exact_float, nearest_float_at_the_largest_values_it_works_out) {
    for (char digit : {'1', '5', '9'}) {
        std::string digits(201, digit);
        for (long long exponent : {38LL, 37LL, -160LL, -245LL, -246LL}) {
            std::string decimal = digits + "e" + std::to_string(exponent);
            float expected = std::strtof(decimal.c_str(), nullptr);
            float read = nearest_float(digits.data(), 201, exponent);
            EXPECT_TRUE(same_float(read, expected)) << decimal << " read as " << read;
        }
    }
}

// Decimals as the picture's ticks and the shortest decimals write them: the zeros at the end of
// the digits taken into the exponent, the order of the first digit, and both notations.
struct decimal_row {
    const char* name;
    long long units;
    int exponent;
    int order;
    const char* fixed;
    const char* scientific;
};

const decimal_row decimal_rows[] = {
    {"zero", 0, 5, 0, "0", "0e+00"},
    {"a_whole_number", 1500, 0, 3, "1500", "1.5e+03"},
    {"zeros_taken_into_the_exponent", 1500, -2, 1, "15", "1.5e+01"},
    {"a_fraction", -25, -2, -1, "-0.25", "-2.5e-01"},
    {"zeros_after_the_point", 5, -3, -3, "0.005", "5e-03"},
    {"digits_on_both_sides", 12345, -2, 2, "123.45", "1.2345e+02"},
    {"a_power_of_ten_of_two_digits", 3, 38, 38, nullptr, "3e+38"},
    {"a_small_power_of_ten_of_two_digits", -1, -45, -45, nullptr, "-1e-45"},
    {"the_lowest_long_long", LLONG_MIN, 0, 18, "-9223372036854775808", "-9.223372036854775808e+18"},
};

void PrintTo(const decimal_row& row, std::ostream* os) {
    *os << row.name;
}

class decimal : public testing::TestWithParam<decimal_row> {};

TEST_P(decimal, is_written_in_both_notations) {
    const decimal_row& row = GetParam();
    decimal_t number = decimal_of(row.units, row.exponent);
    EXPECT_EQ(order_of(number), row.order);
    char text[decimal_text_size];
    if (row.fixed != nullptr) {
        EXPECT_EQ(std::string(text, write_fixed(number, text)), row.fixed);
    }
    EXPECT_EQ(std::string(text, write_scientific(number, text)), row.scientific);
}

INSTANTIATE_TEST_SUITE_P(decimals, decimal, testing::ValuesIn(decimal_rows),
                         [](const testing::TestParamInfo<decimal_row>& info) {
                             return std::string(info.param.name);
                         });

// The order of 2^exponent is its floor of exponent times log10(2), below 1 as above it.
TEST(decimal_order, of_a_power_of_two_is_rounded_down) {
    // No exponent in this range brings exponent times log10(2) within 1e-12 of a whole number,
    // so a double's product rounds down the same way.
    for (int exponent = -1100; exponent <= 1100; ++exponent) {
        int expected = static_cast<int>(std::floor(exponent * 0.30102999566398119521));
        ASSERT_EQ(order_of_power_of_two(exponent), expected) << "2^" << exponent;
    }
}

struct integer_row {
    const char* name;
    exact_integer_t result;
    long long expected;
};

const exact_integer_t two_to_64 = exact_integer_t(1).shifted_left(64);

const integer_row integer_rows[] = {
    {"floor_of_a_negative_quotient", exact_integer_t(-7).floor_divided(2), -4},
    {"floor_of_an_exact_negative_quotient", exact_integer_t(-8).floor_divided(2), -4},
    {"floor_of_a_positive_quotient", exact_integer_t(7).floor_divided(2), 3},
    {"floor_shift_of_a_negative", exact_integer_t(-1).floor_shifted_right(1), -1},
    {"floor_shift_across_digits", exact_integer_t(-(1LL << 40) - 1).floor_shifted_right(33), -129},
    {"floor_shift_of_whole_digits", two_to_64.floor_shifted_right(32), 1LL << 32},
    {"shift_across_a_digit", exact_integer_t(3).shifted_left(31).floor_shifted_right(30), 6},
    {"carry_into_a_new_digit", (exact_integer_t(0xffffffffLL) + 1).floor_shifted_right(32), 1},
    {"borrow_from_a_higher_digit", (two_to_64 - 1).floor_shifted_right(32), 0xffffffffLL},
    {"difference_of_signs", exact_integer_t(5) - exact_integer_t(8), -3},
    {"sum_to_zero", exact_integer_t(5) + exact_integer_t(-5), 0},
    {"product_of_signs", exact_integer_t(-123456789) * exact_integer_t(1000000007),
     -123456789LL * 1000000007},
    {"product_across_digits", (two_to_64 * two_to_64).floor_shifted_right(100), 1LL << 28},
    {"times_with_a_carry", exact_integer_t(0xffffffffLL).times(0xffffffffu).floor_shifted_right(32),
     0xfffffffeLL},
    {"power_of_ten", exact_integer_t(3).times_power_of_ten(17), 300000000000000000LL},
    {"lowest_long_long", exact_integer_t(LLONG_MIN), LLONG_MIN},
    {"highest_long_long", exact_integer_t(LLONG_MAX), LLONG_MAX},
};

void PrintTo(const integer_row& row, std::ostream* os) {
    *os << row.name;
}

class exact_integer : public testing::TestWithParam<integer_row> {};

TEST_P(exact_integer, works_out) {
    EXPECT_EQ(GetParam().result.to_long_long(), GetParam().expected);
    EXPECT_EQ(GetParam().result == exact_integer_t(GetParam().expected), true);
}

INSTANTIATE_TEST_SUITE_P(arithmetic, exact_integer, testing::ValuesIn(integer_rows),
                         [](const testing::TestParamInfo<integer_row>& info) {
                             return std::string(info.param.name);
                         });

TEST(exact_integer_order, follows_signs_and_sizes) {
    const exact_integer_t ascending[] = {two_to_64 * -1,     exact_integer_t(-5),
                                         exact_integer_t(0), exact_integer_t(5),
                                         two_to_64 - 1,      two_to_64};
    for (std::size_t i = 0; i < std::size(ascending); ++i) {
        for (std::size_t j = 0; j < std::size(ascending); ++j) {
            EXPECT_EQ(ascending[i] < ascending[j], i < j) << i << " " << j;
        }
    }
    EXPECT_EQ(exact_integer_t(0).bit_length(), 0);
    EXPECT_EQ(exact_integer_t(-5).bit_length(), 3);
    EXPECT_EQ(two_to_64.bit_length(), 65);
}

// Nearest, halves up, on either side of 0, and with a divisor of many digits.
TEST(exact_integer_quotient, is_the_nearest_whole_number) {
    struct row_t {
        exact_integer_t dividend;
        exact_integer_t divisor;
        long long nearest;
    };
    const row_t rows[] = {
        {0, 7, 0},
        {7, 2, 4},
        {-7, 2, -3},
        {-8, 3, -3},
        {-7, 3, -2},
        {-6, 3, -2},
        {5, 10, 1},
        {-5, 10, 0},
        {-16, 10, -2},
        {two_to_64 * 3 + 1, two_to_64, 3},
        {two_to_64 * -3 - two_to_64.floor_divided(2), two_to_64, -3},
        {two_to_64 * -3 - two_to_64.floor_divided(2) - 1, two_to_64, -4},
    };
    for (const row_t& row : rows) {
        EXPECT_EQ(row.dividend.nearest_quotient(row.divisor), row.nearest) << row.nearest;
    }
}

} // namespace
