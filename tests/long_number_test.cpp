// A number may be as long as you like: a coordinate of 100 million digits reads as the float
// nearest to all of them, and costs no more memory than a short one.
#include "dialogue_text.h"
#include "dots_process.h"

#include <gtest/gtest.h>

namespace {

using namespace text;

// Halfway between 1 and the float above it: only the digits far beyond tell which way it goes.
const std::string halfway = "1.000000059604644775390625";

struct long_row {
    const char* name;
    std::string last_digits; // after the halfway point and 10^8 zeros
    std::string result;
};

const long_row rows[] = {
    {"halfway_then_zeros_rounds_to_even", "", "Dots not found.\n"},
    {"halfway_then_zeros_and_a_1_rounds_up", "1", "0 \n1 dot(s) found.\n"},
};

// Work 1 on one dot whose y is -1, so that the dot counts only if x reads above 1. The zeros
// go a megabyte at a time: the peak memory of the program includes the test's own at the fork.
dots_run one_dot(const std::string& last_digits, int megabytes_of_zeros) {
    dots_process dots;
    dots.send("1\n1\n" + halfway);
    const std::string zeros(1000000, '0');
    for (int k = 0; k < megabytes_of_zeros; ++k) {
        dots.send(zeros);
    }
    dots.send(last_digits + " -1\n0\n");
    dots.close_input();
    int status = dots.finish();
    return {dots.output(), dots.errors(), status, dots.peak_memory_kib()};
}

void PrintTo(const long_row& row, std::ostream* os) {
    *os << row.name;
}

class long_number : public testing::TestWithParam<long_row> {};

TEST_P(long_number, reads_all_digits) {
    dots_run short_run = one_dot(GetParam().last_digits, 0);
    ASSERT_EQ(short_run.status, 0);
    dots_run run = one_dot(GetParam().last_digits, 100);
    EXPECT_EQ(run.output, ask + ready + count + prompts(1) + GetParam().result + destroyed);
    EXPECT_EQ(run.status, 0);
    // A reader that kept the digits would hold at least the 100 MB of them.
    EXPECT_LE(run.peak_memory_kib, short_run.peak_memory_kib + 4096);
}

INSTANTIATE_TEST_SUITE_P(coordinate, long_number, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<long_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
