// The smallest dialogue that keeps what made a case fail, found with dots itself as the program:
// every dialogue passes, and "the same way" is a text that dots's output must still hold, so
// that each row tells exactly which dialogue the steps come to.
#include "shrink.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using entries_t = std::vector<std::string>;

struct shrink_row {
    const char* name;
    entries_t from;
    // What dots's output must still hold.
    const char* kept;
    entries_t to;
    // How many dialogues were held to find it.
    std::size_t runs;
    std::size_t most_runs = 192;
};

entries_t with_dots(entries_t entries, std::size_t coordinates, const char* each) {
    entries.insert(entries.end(), coordinates, each);
    entries.emplace_back("0");
    return entries;
}

const shrink_row rows[] = {
    // All eight at once, then the last four, then two, then one; then a coordinate at 0.
    {"dots_go_by_halves_down_to_those_that_matter",
     {"1", "8", "-1", "-1", "-2", "0", "3", "4", "-5", "1", "0", "0", "-1", "0", "-7", "2", "0",
      "-3", "0"},
     "1 dot(s) found.",
     {"1", "1", "0", "4", "0"},
     14},
    {"work_2_keeps_two_dots",
     {"2", "3", "0", "0", "5", "5", "1", "1", "0"},
     "The pair is 0 and 1 points.",
     {"2", "2", "0", "0", "0", "0", "0"},
     4},
    {"the_numbers_of_one_entry_come_down_too",
     {"2", "2", "1.5 -2.25 30.125 4", "0"},
     "The pair is 0 and 1 points.",
     {"2", "2", "0 0 0 0", "0"},
     1},
    // A number that cannot be 0 comes down to its whole part, then a digit at a time, each number
    // at once.
    {"a_number_that_matters_loses_its_digits",
     {"1", "1", "-0.5", "12345.678901", "0"},
     "1 dot(s) found.",
     {"1", "1", "0", "1", "0"},
     10},
    // Dots that matter come nearer together a digit at a time, as they stood.
    {"numbers_come_down_together",
     {"2", "3", "0", "0", "4000", "0", "0", "3000", "0"},
     "The pair is 1 and 2 points.",
     {"2", "3", "0", "0", "4", "0", "0", "3", "0"},
     9},
    // Past 100 dots, the count comes down to 101 and no further, and no dot goes.
    {"a_count_past_100_stays_past_it", with_dots({"1", "150"}, 200, "7"),
     "X[99]:Y[99]:", with_dots({"1", "101"}, 200, "0"), 1},
    {"wrong_work_numbers_come_down_to_0_then_go",
     {"3", "-1", "1", "1", "5", "0", "0"},
     "1 dot(s) found.",
     {"1", "1", "5", "0", "0"},
     11},
    // Two runs: all the dots at once, then the first four; neither keeps the dot.
    {"stops_at_its_bound",
     {"1", "8", "-1", "-1", "-2", "0", "3", "4", "-5", "1", "0", "0", "-1", "0", "-7", "2", "0",
      "-3", "0"},
     "1 dot(s) found.",
     {"1", "8", "-1", "-1", "-2", "0", "3", "4", "-5", "1", "0", "0", "-1", "0", "-7", "2", "0",
      "-3", "0"},
     2,
     2},
};

class shrinking : public testing::TestWithParam<shrink_row> {};

TEST_P(shrinking, comes_to_the_least_that_keeps_the_failure) {
    const shrink_row& row = GetParam();
    settings_t settings;
    settings.program = {DOTS_PATH};
    // A sanitized dots maps more than any bound would allow.
    settings.memory = 0;
    case_t from{"from", group_t::dialogue, row.from, false};
    same_way_t same_way = [&](const case_t&, const expected_t& expected, const result_t& result) {
        return result.verdict == verdict_t::pass &&
               expected.output.find(row.kept) != std::string::npos;
    };
    shrunk_t shrunk =
        shrink(from, result_t{}, console_kind::pipes, settings, same_way, row.most_runs);
    EXPECT_EQ(shrunk.dialogue.entries, row.to);
    EXPECT_EQ(shrunk.runs, row.runs);
}

INSTANTIATE_TEST_SUITE_P(shrink, shrinking, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<shrink_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
