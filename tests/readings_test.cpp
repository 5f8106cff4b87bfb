// The readings of work 2's text that the generator holds its cases to: outside the precision
// group a case's dots must give one answer in every reading (exact, a 64-bit significand, double,
// a running best held as a 32-bit integer), which each row's dots do or fail to, and why.
#include "readings.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct reading_row {
    const char* name;
    std::vector<float> x;
    std::vector<float> y;
    bool agrees;
};

const reading_row rows[] = {
    {"pairs_far_apart", {0, 3, 0}, {0, 4, 1}, true},
    {"ties_exact_in_every_reading", {0, 3, -3, 0}, {0, 4, 4, -10}, true},
    // 46340 squared fits in 32 bits, 46341 squared does not.
    {"a_square_within_32_bits", {0, 46340}, {0, 0}, true},
    {"a_square_past_32_bits", {0, 46341}, {0, 0}, false},
    // The same sum twice, which double rounds: a near tie that only exact values could order.
    {"a_tie_that_double_rounds", {0, 1000.1f, -1000.1f}, {0, 0.001f, 0.001f}, false},
    // An exact square a relative 10^-14 past one that double rounds: each reading takes the
    // second pair, but only exact values tell that it is the farther.
    {"an_exact_square_just_past_one_that_double_rounds",
     {0, 1000.49993896484375f, 1000.5f},
     {0, 0.34947293996810913f, 0},
     false},
    // Just below a whole best of 1000000, from 1000000.25: in double it may round up to it.
    {"a_square_rounded_just_below_the_whole_best",
     {0, 1000, 999.99993896484375f},
     {0, 0.5f, 0.3493855893611908f},
     false},
    // 1000000.00000001: truncated, it is 1000000 in one reading and may not be in another.
    {"a_square_rounded_near_a_whole_number", {0, 1000}, {0, 0.0001f}, false},
    {"a_whole_square", {0, 1000}, {0, 0}, true},
    // 2.56, then 2.25: over a whole best of 2 the second wins, and in double the first.
    {"a_square_past_the_truncated_best", {0, 0, 0}, {0, 1.6f, 1.5f}, false},
};

class every_reading : public testing::TestWithParam<reading_row> {};

TEST_P(every_reading, agrees_or_not) {
    EXPECT_EQ(every_reading_agrees(GetParam().x, GetParam().y), GetParam().agrees);
}

INSTANTIATE_TEST_SUITE_P(readings, every_reading, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<reading_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
