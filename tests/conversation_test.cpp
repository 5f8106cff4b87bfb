// Conversations through pipes: each entry is typed only once the prompt that asks for it has
// arrived, so a prompt still sitting in a buffer while the program waits fails the test.
#include "dialogue_text.h"
#include "dots_process.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace text;

struct step {
    std::string prompt; // what the output ends with while the program waits
    std::string entry;
};

struct conversation {
    const char* name;
    std::vector<step> steps;
    std::string output;
};

const conversation conversations[] = {
    {"work_1",
     {{ask, "1\n"},
      {count, "3\n"},
      {"X[0]:", "1\n"},
      {"Y[0]:", "2\n"},
      {"X[1]:", "-5\n"},
      {"Y[1]:", "1\n"},
      {"X[2]:", "3\n"},
      {"Y[2]:", "-1\n"},
      {"0 2 \n2 dot(s) found.\n", "\n\n0\n"}},
     ask + ready + count + prompts(3) + "0 2 \n2 dot(s) found.\n" + destroyed},
    {"work_2_after_a_wrong_count",
     {{ask, "2\n"},
      {count, "1\n"},
      {"Number is wrong!\n" + count, "2\n"},
      {"X[0]:", "0\n"},
      {"Y[0]:", "0\n"},
      {"X[1]:", "3\n"},
      {"Y[1]:", "4\n"},
      {pair(0, 1), "7\n"}},
     ask + ready + wrong_count + count + prompts(2) + pair(0, 1) + destroyed},
    {"wrong_work_number",
     {{ask, "3\n"}, {ask + ask, "0\n"}, {ask + ask + ask, "-2\n"}, {"Wrong number!\n", "1\n"}},
     ask + ask + ask + ready + "Wrong number!\n" + destroyed},
};

void PrintTo(const conversation& row, std::ostream* os) {
    *os << row.name;
}

class conversation_test : public testing::TestWithParam<conversation> {};

TEST_P(conversation_test, every_prompt_is_shown_before_the_program_waits) {
    const conversation& row = GetParam();
    dots_process dots;
    for (const step& s : row.steps) {
        ASSERT_TRUE(dots.wait_for(s.prompt)) << "waiting for \"" << s.prompt << "\"; so far:\n"
                                             << dots.output();
        // Nothing more may come until the entry is typed.
        std::string shown = dots.output();
        dots.drain(50ms);
        ASSERT_EQ(dots.output(), shown) << "printed on without waiting for \"" << s.entry << "\"";
        ASSERT_TRUE(dots.send(s.entry));
    }
    EXPECT_EQ(dots.finish(), 0);
    EXPECT_EQ(dots.output(), row.output);
}

INSTANTIATE_TEST_SUITE_P(dialogue, conversation_test, testing::ValuesIn(conversations),
                         [](const testing::TestParamInfo<conversation>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
