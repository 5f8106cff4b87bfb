// Conversations: each entry is typed only once the prompt that asks for it has arrived, so a
// prompt still sitting in a buffer while the program waits fails the test. Each runs through
// pipes, as a script would talk to it, and on a terminal, as a person would.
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

struct conversation_row {
    const char* name;
    std::vector<step> steps;
    std::string output; // through pipes
    std::string screen; // on a terminal, with the typed entries echoed
};

const conversation_row conversations[] = {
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
     ask + ready + count + prompts(3) + "0 2 \n2 dot(s) found.\n" + destroyed,
     "Enter number of required work (1 or 2):1\n"
     "Object is ready to solving of first lab.\n"
     "Object is ready to solving of second lab.\n"
     "Enter number of dots:3\n"
     "X[0]:1\n"
     "Y[0]:2\n"
     "X[1]:-5\n"
     "Y[1]:1\n"
     "X[2]:3\n"
     "Y[2]:-1\n"
     "0 2 \n"
     "2 dot(s) found.\n"
     "\n"
     "\n"
     "0\n"
     "Object of solving second lab is destroyed.\n"
     "Object of solving first lab is destroyed.\n"},
    {"work_2_after_a_wrong_count",
     {{ask, "2\n"},
      {count, "1\n"},
      {"Number is wrong!\n" + count, "2\n"},
      {"X[0]:", "0\n"},
      {"Y[0]:", "0\n"},
      {"X[1]:", "3\n"},
      {"Y[1]:", "4\n"},
      {pair(0, 1), "7\n"}},
     ask + ready + wrong_count + count + prompts(2) + pair(0, 1) + destroyed,
     "Enter number of required work (1 or 2):2\n"
     "Object is ready to solving of first lab.\n"
     "Object is ready to solving of second lab.\n"
     "Enter number of dots:1\n"
     "Number is wrong!\n"
     "Enter number of dots:2\n"
     "X[0]:0\n"
     "Y[0]:0\n"
     "X[1]:3\n"
     "Y[1]:4\n"
     "The pair is 0 and 1 points.\n"
     "7\n"
     "Object of solving second lab is destroyed.\n"
     "Object of solving first lab is destroyed.\n"},
    {"wrong_work_number",
     {{ask, "3\n"}, {ask, "0\n"}, {ask, "-2\n"}, {"Wrong number!\n", "1\n"}},
     ask + ask + ask + ready + "Wrong number!\n" + destroyed,
     "Enter number of required work (1 or 2):3\n"
     "Enter number of required work (1 or 2):0\n"
     "Enter number of required work (1 or 2):-2\n"
     "Object is ready to solving of first lab.\n"
     "Object is ready to solving of second lab.\n"
     "Wrong number!\n"
     "1\n"
     "Object of solving second lab is destroyed.\n"
     "Object of solving first lab is destroyed.\n"},
};

void PrintTo(const conversation_row& row, std::ostream* os) {
    *os << row.name;
}

// Types each entry after its prompt, checking first that the program waits there.
void converse(dots_process& dots, const conversation_row& row) {
    for (const step& s : row.steps) {
        ASSERT_TRUE(dots.wait_for(s.prompt)) << "waiting for \"" << s.prompt << "\"; so far:\n"
                                             << dots.output();
        std::string shown = dots.output();
        dots.drain(50ms);
        ASSERT_EQ(dots.output(), shown) << "printed on without waiting for \"" << s.entry << "\"";
        ASSERT_TRUE(dots.send(s.entry));
    }
}

class conversation : public testing::TestWithParam<conversation_row> {};

void converse_through_pipes(const conversation_row& row, const dots_options& options) {
    dots_process dots(options);
    converse(dots, row);
    EXPECT_EQ(dots.finish(), 0);
    EXPECT_EQ(dots.output(), row.output);
    EXPECT_EQ(dots.errors(), "");
}

TEST_P(conversation, through_pipes) {
    converse_through_pipes(GetParam(), {});
}

// The same pipe, but standard input left non-blocking by whoever started the program: it must
// still wait for each entry, not take the missing one for a read error.
TEST_P(conversation, through_pipes_non_blocking) {
    dots_options options;
    options.input_non_blocking = true;
    converse_through_pipes(GetParam(), options);
}

TEST_P(conversation, on_a_terminal) {
    dots_process dots({console::terminal});
    converse(dots, GetParam());
    EXPECT_EQ(dots.finish(), 0);
    EXPECT_EQ(dots.output(), GetParam().screen);
}

// With --echo, the whole input fed through a pipe at once gives the screen of the same entries
// typed at a terminal, each after its prompt, line by line.
TEST_P(conversation, echoed_through_a_pipe_as_a_terminal_shows_it) {
    std::string input;
    for (const step& s : GetParam().steps) {
        input += s.entry;
    }
    dots_options options;
    options.arguments = {"--echo"};
    dots_process dots(options);
    dots.send(input);
    dots.close_input();
    EXPECT_EQ(dots.finish(), 0);
    EXPECT_EQ(dots.output(), GetParam().screen);
}

// Typed ahead, lines of several entries are shown whole, as a terminal shows them once they are
// typed, each when the dialogue comes to it; and an input that ends without a line end shows
// what it has.
TEST(echo, shows_lines_of_several_entries_when_the_dialogue_comes_to_them) {
    dots_options options;
    options.arguments = {"--echo"};
    dots_process dots(options);
    dots.send("2 3\n0 0 3 4\n-1 -1\n7");
    dots.close_input();
    EXPECT_EQ(dots.finish(), 0);
    EXPECT_EQ(dots.output(), ask + "2 3\n" + ready + count + "X[0]:0 0 3 4\nY[0]:X[1]:Y[1]:X[2]:" +
                                 "-1 -1\nY[2]:" + pair(1, 2) + "7" + destroyed);
}

// The program reads what has come, never waiting for more than the entry it needs: through a
// pipe, an entry ended by a space is answered at once, with no line end after it.
TEST(entry_ended_by_a_space, is_answered_at_once_through_a_pipe) {
    const conversation_row spaced = {"spaced",
                                     {{ask, "2 "},
                                      {count, "2 "},
                                      {"X[0]:", "0 "},
                                      {"Y[0]:", "0 "},
                                      {"X[1]:", "1 "},
                                      {"Y[1]:", "1 "},
                                      {pair(0, 1), "0 "}},
                                     "",
                                     ""};
    dots_process dots;
    converse(dots, spaced);
    EXPECT_EQ(dots.finish(), 0);
    EXPECT_EQ(dots.output(), ask + ready + count + prompts(2) + pair(0, 1) + destroyed);
}

// Each prompt goes out in one write once its entry is awaited, and each message line as soon as
// it ends; the listing of work 1 goes out with the line that ends it.
TEST(output_writes, one_for_each_prompt_and_each_message_line) {
    dots_options options;
    options.output_by_write = true;
    dots_process dots(options);
    ASSERT_TRUE(dots.send("7 1 2 1 -1 3 0 0\n"));
    dots.close_input();
    EXPECT_EQ(dots.finish(), 0);
    const std::vector<std::string> writes = {ask,
                                             ask,
                                             "Object is ready to solving of first lab.\n",
                                             "Object is ready to solving of second lab.\n",
                                             count,
                                             "X[0]:",
                                             "Y[0]:",
                                             "X[1]:",
                                             "Y[1]:",
                                             "1 \n1 dot(s) found.\n",
                                             "Object of solving second lab is destroyed.\n",
                                             "Object of solving first lab is destroyed.\n"};
    EXPECT_EQ(dots.output_writes(), writes);
}

// Where standard input was left non-blocking, its end must still end the run, once the program
// has begun to wait for the next entry.
TEST(input_left_non_blocking, ends_when_the_input_does) {
    dots_options options;
    options.input_non_blocking = true;
    dots_process dots(options);
    ASSERT_TRUE(dots.wait_for(ask));
    ASSERT_TRUE(dots.send("1\n"));
    ASSERT_TRUE(dots.wait_for(count));
    dots.drain(50ms);
    dots.close_input();
    EXPECT_EQ(dots.finish(), 1);
    EXPECT_EQ(dots.output(), ask + ready + count + "Dots not found.\n" + destroyed);
    EXPECT_EQ(dots.errors(), "dots: input ended before the dialogue did\n");
}

INSTANTIATE_TEST_SUITE_P(typed, conversation, testing::ValuesIn(conversations),
                         [](const testing::TestParamInfo<conversation_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
