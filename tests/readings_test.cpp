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

// Work 2's pair in each reading, on the near ties each group holds: "i j", or "open" where the
// reading has no answer.
struct search_row {
    const char* name;
    std::vector<float> x;
    std::vector<float> y;
    const char* extended;
    const char* exact;
    const char* in_double;
    const char* in_float;
    const char* integer_best;
    const char* later_in_double;
};

const float v17 = 0.00000762939453125f;       // 2^-17
const float v23 = 0.00000011920928955078125f; // 2^-23

const search_row searches[] = {
    // 20000^2 + 2^-34, after or before 20000^2: double and float round them together.
    {"a_tie_in_double_later",
     {0, 20000, 20000},
     {0, 0, v17},
     "0 2",
     "0 2",
     "0 1",
     "0 1",
     "0 2",
     "0 2"},
    {"a_tie_in_double_earlier",
     {0, 20000, 20000},
     {0, v17, 0},
     "0 1",
     "0 1",
     "0 1",
     "0 1",
     "0 1",
     "0 2"},
    // 20000^2 + 9: float alone rounds it away.
    {"a_tie_in_float", {0, 20000, 20000}, {0, 0, 3}, "0 2", "0 2", "0 2", "0 1", "0 2", "0 2"},
    {"a_tie_in_float_earlier",
     {0, 20000, 20000},
     {0, 3, 0},
     "0 1",
     "0 1",
     "0 1",
     "0 1",
     "0 1",
     "0 1"},
    // 2.25, then 2.125, which beats the truncated best of 2.
    {"a_best_beaten_by_less",
     {0, 1.5f, 0.75f},
     {0, 0, 1.25f},
     "0 1",
     "0 1",
     "0 1",
     "0 1",
     "1 2",
     "0 1"},
    {"past_2_to_31", {0, 50000, 1}, {0, 0, 0}, "0 1", "0 1", "0 1", "0 1", "open", "0 1"},
    // 2^20 + 2^-46, which a 64-bit significand rounds to 2^20.
    {"a_tie_of_the_significand",
     {0, 1024, 1024},
     {0, 0, v23},
     "0 1",
     "0 2",
     "0 1",
     "0 1",
     "0 1",
     "0 2"},
};

std::string pair_of(const search_row& row, search_t search) {
    pair_found_t pair = farthest_pair(row.x, row.y, search);
    return pair.open ? "open" : std::to_string(pair.first) + " " + std::to_string(pair.second);
}

class each_search : public testing::TestWithParam<search_row> {};

TEST_P(each_search, finds_its_pair) {
    const search_row& row = GetParam();
    search_t search;
    EXPECT_EQ(pair_of(row, search), row.extended);
    search.arithmetic = arithmetic_t::exact;
    EXPECT_EQ(pair_of(row, search), row.exact);
    search.arithmetic = arithmetic_t::in_double;
    EXPECT_EQ(pair_of(row, search), row.in_double);
    search.later_pair = true;
    EXPECT_EQ(pair_of(row, search), row.later_in_double);
    search.later_pair = false;
    search.arithmetic = arithmetic_t::in_float;
    EXPECT_EQ(pair_of(row, search), row.in_float);
    search.arithmetic = arithmetic_t::extended;
    search.integer_best = true;
    EXPECT_EQ(pair_of(row, search), row.integer_best);
}

INSTANTIATE_TEST_SUITE_P(readings, each_search, testing::ValuesIn(searches),
                         [](const testing::TestParamInfo<search_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
