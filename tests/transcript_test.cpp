// Whole dialogues fed through a pipe: each row is the input, the exact standard output, the
// exit status and, for a failed run, the one line on standard error that tells why.
#include "dialogue_text.h"
#include "dots_process.h"

#include <gtest/gtest.h>

namespace {

using namespace text;

// One dialogue and what it must lead to. The rows below fill the fields by position, so the order
// here is the order inside their braces: a field added in the middle would shift the values after
// it, while one added at the end with a default leaves the existing rows valid.
struct transcript_row {
    // Ends up as the last part of the test's name through row_name, so it must be unique within
    // its table even after punctuation has become underscores: "a.b" and "a_b" would collide.
    const char* name;
    // The bytes as the program receives them, with no newline added: some rows stop in the middle
    // of a line on purpose, as "1\n3\n1 2\n-5" does to end the input between an x and its y.
    std::string input;
    // Compared byte for byte, prompts and trailing spaces included. The entries themselves do not
    // appear in it, since a pipe echoes nothing.
    std::string output;
    // 0 throughout whole_dialogues and 1 throughout early_endings.
    int status;
    // The default lets the rows of successful runs leave this out, yet it is still compared: such
    // a run must write nothing to standard error.
    std::string errors = "";
};

// Dots for the counts over 100: every one counted by work 1; (i, 0) for work 2, so that the
// farthest pair among the first k is 0 and k - 1.
const std::string dots_all_counted = each(150, [](int) { return "1 1\n"; });
// Lines beyond the cut reveal a count that was not cut: with 150 dots taken the farthest pair
// would be 0 and 149, not the 0 and 99 that the rows expect. The lines left over after the first
// 100 dots serve as the entry for the final read.
const std::string dots_on_a_line = each(150, [](int i) { return std::to_string(i) + " 0\n"; });
// The indices 0 to 99, each followed by a space, the last one too, which is why the rows go on
// directly with the newline.
const std::string all_100_listed = each(100, [](int i) { return std::to_string(i) + " "; });

// Runs that end with status 0. In the first row, 1 picks the work and 3 is the count; the sums of
// the dots are 1 + 2 = 3, -5 + 1 = -4 and 3 - 1 = 2, so dots 0 and 2 are listed, and the last 0 is
// for the final read. In the row beyond the int range, the squared distances 50000^2 = 2500000000
// and 49999^2 = 2499900001 both exceed 2147483647, so a 32-bit int could hold neither.
const transcript_row whole_dialogues[] = {
    // Choosing the work
    {"typical_run_of_work_1", "1\n3\n1 2\n-5 1\n3 -1\n0\n",
     ask + ready + count + prompts(3) + "0 2 \n2 dot(s) found.\n" + destroyed, 0},
    {"third_prompt_takes_work_2", "3\n0\n2\n2\n0 0\n1 1\n0\n",
     ask + ask + ask + ready + count + prompts(2) + pair(0, 1) + destroyed, 0},
    {"three_wrong_numbers", "7\n8\n9\n0\n", ask + ask + ask + ready + "Wrong number!\n" + destroyed,
     0},
    {"negative_number_is_wrong", "-1\n1\n0\n0\n",
     ask + ask + ready + count + "Dots not found.\n" + destroyed, 0},
    {"work_numbers_at_the_ends_of_the_range", "-2147483648\n2147483647\n1\n-2147483648\n0\n",
     ask + ask + ask + ready + count + "Dots not found.\n" + destroyed, 0},
    {"numbers_on_one_line", "2 2 0 0 3 4 5",
     ask + ready + count + prompts(2) + pair(0, 1) + destroyed, 0},

    // Work 1
    {"sums_of_exactly_zero_do_not_count", "1\n2\n1 -1\n0 0\n0\n",
     ask + ready + count + prompts(2) + "Dots not found.\n" + destroyed, 0},
    {"single_dot_counted", "1\n1\n0.5 -0.25\n0\n",
     ask + ready + count + prompts(1) + "0 \n1 dot(s) found.\n" + destroyed, 0},
    {"count_0", "1\n0\n0\n", ask + ready + count + "Dots not found.\n" + destroyed, 0},
    {"count_minus_3", "1\n-3\n0\n", ask + ready + count + "Dots not found.\n" + destroyed, 0},
    {"work_1_count_150_is_cut_to_100", "1\n150\n" + dots_all_counted,
     ask + ready + count + prompts(100) + all_100_listed + "\n100 dot(s) found.\n" + destroyed, 0},
    {"work_1_count_101_is_cut_to_100", "1\n101\n" + dots_all_counted,
     ask + ready + count + prompts(100) + all_100_listed + "\n100 dot(s) found.\n" + destroyed, 0},
    {"tokens_run_into_one_another", "1 2 1.5-1-.5+1e0 0",
     ask + ready + count + prompts(2) + "0 1 \n2 dot(s) found.\n" + destroyed, 0},
    {"count_1.5_leaves_.5_for_the_first_x", "1\n1.5 -0.4\n0\n",
     ask + ready + count + prompts(1) + "0 \n1 dot(s) found.\n" + destroyed, 0},

    // Work 2
    {"count_retries", "2\n1\n0\n3\n0 0\n1 0\n0 1\n0\n",
     ask + ready + wrong_count + wrong_count + count + prompts(3) + pair(1, 2) + destroyed, 0},
    {"two_dots", "2\n2\n-7.5 3\n100 -2\n0\n",
     ask + ready + count + prompts(2) + pair(0, 1) + destroyed, 0},
    {"all_dots_equal", "2\n4\n2 2\n2 2\n2 2\n2 2\n0\n",
     ask + ready + count + prompts(4) + pair(0, 1) + destroyed, 0},
    {"tie_keeps_the_earlier_pair", "2\n3\n0 0\n3 4\n0 0\n0\n",
     ask + ready + count + prompts(3) + pair(0, 1) + destroyed, 0},
    {"farthest_pair_with_fractions", "2\n3\n0 0\n1.5 0\n0.75 1.25\n0\n",
     ask + ready + count + prompts(3) + pair(0, 1) + destroyed, 0},
    {"farthest_pair_beyond_int_range", "2\n3\n0 0\n50000 0\n1 0\n0\n",
     ask + ready + count + prompts(3) + pair(0, 1) + destroyed, 0},
    // 2^62 against 2^62 + 1: only a 64-bit significand tells these apart.
    {"farthest_pair_by_one_unit_in_2_to_62", "2\n3\n2147483648 0\n0 0\n0 1\n0\n",
     ask + ready + count + prompts(3) + pair(0, 2) + destroyed, 0},
    // 2^64 against 2^64 + 1: x87 rounds the second to the first, a tie that the earlier pair
    // keeps, where a wider long double would tell them apart.
    {"farthest_pair_tied_by_x87_rounding", "2\n3\n0 0\n4294967296 0\n4294967296 1\n0\n",
     ask + ready + count + prompts(3) + pair(0, 1) + destroyed, 0},
    {"farthest_pair_near_float_limits", "2\n3\n-3e38 -3e38\n3e38 3e38\n0 0\n0\n",
     ask + ready + count + prompts(3) + pair(0, 1) + destroyed, 0},
    {"work_2_count_150_is_cut_to_100", "2\n150\n" + dots_on_a_line,
     ask + ready + count + prompts(100) + pair(0, 99) + destroyed, 0},
    {"work_2_count_101_is_cut_to_100", "2\n101\n" + dots_on_a_line,
     ask + ready + count + prompts(100) + pair(0, 99) + destroyed, 0},

    // The final read: its own failure does not count, and it takes surplus input at once.
    {"final_read_sees_end_of_input", "1\n0\n",
     ask + ready + count + "Dots not found.\n" + destroyed, 0},
    {"input_ends_after_wrong_numbers", "7\n8\n9\n",
     ask + ask + ask + ready + "Wrong number!\n" + destroyed, 0},
    {"final_read_sees_a_letter", "1\n0\nz\n", ask + ready + count + "Dots not found.\n" + destroyed,
     0},
    {"final_read_takes_surplus_numbers", "1\n0\n5 6 7\n",
     ask + ready + count + "Dots not found.\n" + destroyed, 0},
};

// Input that ends or fails before the final read. The stream stays failed, so later reads see
// nothing more; these are the runs that use whatever a failed read left behind.
const transcript_row early_endings[] = {
    {"empty_input", "", ask + ask + ask + ready + "Wrong number!\n" + destroyed, 1, input_ended},
    {"blank_input", " \n\n\t\n", ask + ask + ask + ready + "Wrong number!\n" + destroyed, 1,
     input_ended},
    {"work_number_not_a_number", "x 1\n", ask + ask + ask + ready + "Wrong number!\n" + destroyed,
     1, not_a_number("x")},
    {"work_number_overflows", "99999999999\n",
     ask + ask + ask + ready + "Wrong number!\n" + destroyed, 1, out_of_range("99999999999")},
    {"work_number_just_below_range", "-2147483649\n",
     ask + ask + ask + ready + "Wrong number!\n" + destroyed, 1, out_of_range("-2147483649")},
    {"work_1_input_ends_before_count", "1\n", ask + ready + count + "Dots not found.\n" + destroyed,
     1, input_ended},
    {"work_1_count_not_a_number", "1\n.5\n", ask + ready + count + "Dots not found.\n" + destroyed,
     1, not_a_number(".5")},
    {"work_1_input_ends_among_dots", "1\n3\n1 2\n-5",
     ask + ready + count + prompts(3) + "0 \n1 dot(s) found.\n" + destroyed, 1, input_ended},
    {"work_1_letter_among_dots_stops_all_reads", "1\n2\n1 a 5 5\n0\n",
     ask + ready + count + prompts(2) + "0 \n1 dot(s) found.\n" + destroyed, 1, not_a_number("a")},
    {"work_1_coordinate_overflows_to_the_largest_float", "1\n1\n1e39 -3e38\n",
     ask + ready + count + prompts(1) + "0 \n1 dot(s) found.\n" + destroyed, 1,
     out_of_range("1e39")},
    {"work_1_count_overflows_to_the_cut", "1\n99999999999\n",
     ask + ready + count + prompts(100) + "Dots not found.\n" + destroyed, 1,
     out_of_range("99999999999")},
    {"work_2_input_ends_before_count", "2",
     ask + ready + wrong_count + "Pair not found.\n" + destroyed, 1, input_ended},
    {"work_2_input_ends_after_count_1", "2\n1\n",
     ask + ready + wrong_count + wrong_count + "Pair not found.\n" + destroyed, 1, input_ended},
    {"work_2_count_not_a_number", "2\n-\n5\n",
     ask + ready + wrong_count + "Pair not found.\n" + destroyed, 1, not_a_number("-")},
    {"work_2_count_overflows_below", "2\n-99999999999\n",
     ask + ready + wrong_count + "Pair not found.\n" + destroyed, 1, out_of_range("-99999999999")},
    {"work_2_count_overflows_to_the_cut", "2\n99999999999\n",
     ask + ready + count + prompts(100) + pair(0, 1) + destroyed, 1, out_of_range("99999999999")},
    // Notations other than decimal are not numbers, nor are long ones shown in full.
    {"work_1_hexadecimal_reads_0_then_fails_at_x", "1\n1\n0x10 -1\n0\n",
     ask + ready + count + prompts(1) + "Dots not found.\n" + destroyed, 1, not_a_number("x10")},
    {"work_1_infinity_is_not_a_number", "1\n1\ninf 1\n0\n",
     ask + ready + count + prompts(1) + "Dots not found.\n" + destroyed, 1, not_a_number("inf")},
    {"work_1_exponent_without_digits", "1\n1\n1e+ 1\n",
     ask + ready + count + prompts(1) + "Dots not found.\n" + destroyed, 1, not_a_number("1e+")},
    {"long_entry_is_cut_short", "1\n" + std::string(100, 'z'),
     ask + ready + count + "Dots not found.\n" + destroyed, 1,
     "dots: not a number: \"" + std::string(32, 'z') + "\"...\n"},
    {"long_number_out_of_range_is_cut_short", "1\n" + std::string(40, '9'),
     ask + ready + count + prompts(100) + "Dots not found.\n" + destroyed, 1,
     "dots: number out of range: \"" + std::string(32, '9') + "\"...\n"},
    {"odd_bytes_are_escaped", "1\n!\x01~\x7f\xff\"\\\n",
     ask + ready + count + "Dots not found.\n" + destroyed, 1,
     not_a_number("!\\x01~\\x7f\\xff\\\"\\\\")},
    // The missing third dot reads as (0, 0), which lies farthest from the second.
    {"work_2_input_ends_among_dots", "2\n3\n9 9\n10 10\n",
     ask + ready + count + prompts(3) + pair(1, 2) + destroyed, 1, input_ended},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// transcript_row. Without it, a failing test would show its parameter as a dump of the struct's
// bytes instead of the row's name.
void PrintTo(const transcript_row& row, std::ostream* os) {
    *os << row.name;
}

// Empty because a row needs no set-up: the base class supplies GetParam(), and the name ties the
// one test body to both tables instantiated at the end.
class transcript : public testing::TestWithParam<transcript_row> {};

// Runs once for each row of both tables, with a program run of its own each time, so no row
// depends on another or on their order.
TEST_P(transcript, runs) {
    const transcript_row& row = GetParam();
    // Run once and kept, so that the three checks below speak of the same run.
    dots_run run = run_dots(row.input);
    // EXPECT rather than ASSERT: after a mismatch here the status and the error line are still
    // compared, and they often tell why the output differs.
    EXPECT_EQ(run.output, row.output);
    // Output alone cannot tell a failed run from a good one: input "1\n" and input "1\n0\n0\n"
    // must both print "Dots not found.", but the first must end with 1 and the second with 0.
    EXPECT_EQ(run.status, row.status);
    EXPECT_EQ(run.errors, row.errors);
}

// GoogleTest accepts only letters, digits and underscores in the name of a parameter, and some
// rows have dots in theirs: "count_1.5_leaves_.5_for_the_first_x" becomes
// "count_1_5_leaves__5_for_the_first_x".
std::string row_name(const testing::TestParamInfo<transcript_row>& info) {
    // A copy, since the row's name points to a string literal, which must not be written to.
    std::string name = info.param.name;
    for (char& c : name) {
        // The cast matters where char is signed: isalnum is undefined for negative values other
        // than EOF. An underscore fails the check too and is simply replaced by itself.
        if (!isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// The prefix comes first in the full name, as in whole/transcript.runs/count_0, which a test
// filter can pick out.
INSTANTIATE_TEST_SUITE_P(whole, transcript, testing::ValuesIn(whole_dialogues), row_name);
INSTANTIATE_TEST_SUITE_P(early_end, transcript, testing::ValuesIn(early_endings), row_name);

} // namespace
