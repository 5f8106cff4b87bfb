// Arguments, read as the tools that follow getopt read theirs: --help and --version answer on
// standard output, whatever else comes; anything else but --plot FILE is refused on standard
// error; and none of them reads the input or starts the dialogue. The input stays open and
// silent, so a run that read it would not end.
#include "dialogue_text.h"
#include "dots_process.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct argument_row {
    const char* name;
    std::vector<std::string> arguments;
    std::string output_begins; // and the output is empty when this is
    std::string errors;
    int status;
};

const std::string try_help = "Try 'dots --help' for more information.\n";

const argument_row rows[] = {
    {"help", {"--help"}, "Usage: dots [--plot=FILE] [--echo] [--help | --version] [--]\n", "", 0},
    {"version_is_the_project_version", {"--version"}, "dots " DOTS_VERSION "\n", "", 0},
    // --help and --version win over anything else, in any order; the first of the two wins.
    {"help_before_another", {"--help", "--bogus"}, "Usage: dots", "", 0},
    {"help_after_another", {"points.txt", "--help"}, "Usage: dots", "", 0},
    {"version_after_plot", {"--plot=x.svg", "--version"}, "dots " DOTS_VERSION "\n", "", 0},
    {"first_of_help_and_version", {"--version", "--help"}, "dots " DOTS_VERSION "\n", "", 0},
    {"unknown_option", {"--bogus"}, "", "dots: unrecognized argument '--bogus'\n" + try_help, 2},
    {"first_of_two_unknown", {"a", "b"}, "", "dots: unrecognized argument 'a'\n" + try_help, 2},
    // --plot takes the next argument as its file, whatever it is, or one after "=".
    {"plot_without_a_file",
     {"--plot"},
     "",
     "dots: option '--plot' requires an argument\n" + try_help,
     2},
    // The first argument refused is the one told, whatever comes after it.
    {"unknown_then_plot_without_a_file",
     {"points.txt", "--plot"},
     "",
     "dots: unrecognized argument 'points.txt'\n" + try_help,
     2},
    {"plot_then_an_unknown",
     {"--plot=x.svg", "points.txt"},
     "",
     "dots: unrecognized argument 'points.txt'\n" + try_help,
     2},
    {"plot_alike_is_unknown",
     {"--plotter=x.svg"},
     "",
     "dots: unrecognized argument '--plotter=x.svg'\n" + try_help,
     2},
    {"longer_option_is_unknown",
     {"--helpful"},
     "",
     "dots: unrecognized argument '--helpful'\n" + try_help,
     2},
    {"longer_version_is_unknown",
     {"--versions"},
     "",
     "dots: unrecognized argument '--versions'\n" + try_help,
     2},
    {"short_option_is_unknown", {"-h"}, "", "dots: unrecognized argument '-h'\n" + try_help, 2},
    // "--" ends the options, and dots takes nothing after them.
    {"anything_after_double_dash_is_refused",
     {"--", "x"},
     "",
     "dots: unrecognized argument 'x'\n" + try_help,
     2},
    {"help_after_double_dash_is_refused",
     {"--", "--help"},
     "",
     "dots: unrecognized argument '--help'\n" + try_help,
     2},
    {"plot_after_double_dash_is_refused",
     {"--", "--plot=x.svg"},
     "",
     "dots: unrecognized argument '--plot=x.svg'\n" + try_help,
     2},
    {"double_dash_after_help_is_not_looked_at", {"--help", "--"}, "Usage: dots", "", 0},
    {"empty_argument", {""}, "", "dots: unrecognized argument ''\n" + try_help, 2},
    {"odd_bytes_are_escaped",
     {"it's \\\x01"},
     "",
     "dots: unrecognized argument 'it\\'s \\\\\\x01'\n" + try_help,
     2},
    // Not UTF-8, which is why node's WASI cannot pass it on, and the wasm tests leave it out.
    {"byte_outside_utf_8_is_escaped",
     {"\xff"},
     "",
     "dots: unrecognized argument '\\xff'\n" + try_help,
     2},
    {"argument_of_32_bytes_is_shown_whole",
     {std::string(32, 'b')},
     "",
     "dots: unrecognized argument '" + std::string(32, 'b') + "'\n" + try_help,
     2},
    {"long_argument_is_cut_short",
     {std::string(40, 'a')},
     "",
     "dots: unrecognized argument '" + std::string(32, 'a') + "'...\n" + try_help,
     2},
};

void PrintTo(const argument_row& row, std::ostream* os) {
    *os << row.name;
}

class argument : public testing::TestWithParam<argument_row> {};

TEST_P(argument, answered) {
    const argument_row& row = GetParam();
    dots_options options;
    options.arguments = row.arguments;
    dots_process dots(options);
    EXPECT_EQ(dots.finish(), row.status);
    EXPECT_TRUE(text::starts_with(dots.output(), row.output_begins)) << dots.output();
    EXPECT_EQ(dots.output().empty(), row.output_begins.empty()) << dots.output();
    EXPECT_EQ(dots.errors(), row.errors);
}

TEST(arguments, double_dash_alone_holds_the_dialogue) {
    dots_options options;
    options.arguments = {"--"};
    dots_process dots(options);
    dots.send("1\n0\n0\n");
    dots.close_input();
    EXPECT_EQ(dots.finish(), 0);
    EXPECT_EQ(dots.output(),
              text::ask + text::ready + text::count + "Dots not found.\n" + text::destroyed);
    EXPECT_EQ(dots.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(arguments, argument, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<argument_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
