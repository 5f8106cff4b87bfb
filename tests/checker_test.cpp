// dots-check against programs that do the exercise, each with one typical mistake, in C, C++ and
// Python (tests/checker/), and against correct ones and dots itself: each row is a program, the
// cases it is held to, and the verdict it must get in each case and console. Then what it does
// when a program cannot be run at all, and its reports read back by the tools of their field:
// prove for TAP, xmllint for JUnit's XML, python3's json for Gradescope's results.json.
#include "child_process.h"
#include "dialogue_text.h"
#include "dots_check_run.h"
#include "dots_process.h"
#include "machine.h"
#include "page_link.h"
#include "scratch_folder.h"
#include "signals.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The verdict of each case and console in a TAP report: "pass", "differs", ...
std::map<std::string, std::string> verdicts_in(const std::string& tap) {
    std::map<std::string, std::string> verdicts;
    std::istringstream lines(tap);
    std::string last;
    for (std::string line; std::getline(lines, line);) {
        std::size_t dash = line.find(" - ");
        bool passed = text::starts_with(line, "ok ");
        if ((passed || text::starts_with(line, "not ok ")) && dash != std::string::npos) {
            std::string name = line.substr(dash + 3);
            // "NAME (GROUP, CONSOLE)" as "NAME CONSOLE".
            std::size_t open = name.rfind(" (");
            std::string console = name.substr(name.rfind(", ") + 2);
            last = name.substr(0, open) + " " + console.substr(0, console.size() - 1);
            verdicts[last] = passed ? "pass" : "";
        } else if (text::starts_with(line, "  verdict: ")) {
            verdicts[last] = line.substr(11);
        }
    }
    return verdicts;
}

struct program_row {
    const char* name;
    std::vector<std::string> program;
    // dots-check's options besides --tap.
    std::vector<std::string> options;
    // CASE CONSOLE and the verdict it must get; every other case must pass if `others_pass`.
    std::map<std::string, std::string> verdicts;
    bool others_pass;
    // Held in a box: the rows of whatever the box may change, a crash's signal, a hang, a
    // terminal, an interpreter.
    bool boxed = false;
};

std::string fixture(const char* name) {
    return std::string(DOTS_CHECK_FIXTURES) + "/" + name;
}

// Each verdict in both consoles.
std::map<std::string, std::string> both(const std::map<std::string, std::string>& cases) {
    std::map<std::string, std::string> verdicts;
    for (const auto& [name, verdict] : cases) {
        verdicts[name + " pipes"] = verdict;
        verdicts[name + " terminal"] = verdict;
    }
    return verdicts;
}

const std::vector<std::string> fixed_only = {"--cases", "0"};

// Where long double is only as wide as double, as on MSVC and Apple silicon and in the build for
// them here, an answer in C++ that takes long double for its 64-bit significand is not exact:
// the precision group tells it so, as that group is for, and so may a generated case, whose
// coordinates come at every scale. The fixed cases of the other groups it passes.
const bool long_double_is_double =
    std::numeric_limits<long double>::digits == std::numeric_limits<double>::digits;
const std::vector<std::string> fixed_cases_but_near_ties = {
    "--cases", "0", "--skip", "precision", "--skip", "exact-best", "--skip", "significand"};

// Every group but those of work 2's near ties, whose cases alone tell apart the readings of the
// works' text.
const std::vector<std::string> all_but_near_ties = {"--skip",     "precision", "--skip",
                                                    "exact-best", "--skip",    "significand"};

const program_row programs[] = {
    {"dots_itself", {DOTS_PATH}, {}, {}, true, true},
    {"correct_in_cpp",
     {fixture("dots_in_cpp_correct")},
     long_double_is_double ? fixed_cases_but_near_ties : std::vector<std::string>{},
     {},
     true},
    {"correct_in_python",
     {DOTS_PYTHON, DOTS_SOURCE_DIR "/tests/checker/dots.py"},
     {},
     {},
     true,
     true},
    // Over pipes the prompts never come before the rest of the input, so a short wait tells it
    // as surely as a long one; on a terminal C's stdio shows each before its read, however long
    // a busy machine takes to run the program, which the default wait allows for.
    {"prompts_not_flushed_in_c",
     {fixture("dots_in_c_unflushed")},
     {"--group", "dialogue", "--cases", "3", "--wait", "0.3", "--console", "pipes"},
     {{"work_1_three_dots_as_in_the_readme pipes", "prompt not shown"},
      {"work_1_count_0 pipes", "prompt not shown"}},
     false},
    {"prompts_not_flushed_in_c_on_a_terminal",
     {fixture("dots_in_c_unflushed")},
     {"--group", "dialogue", "--cases", "3", "--console", "terminal"},
     {},
     true},
    {"squared_distances_in_double_in_cpp",
     {fixture("dots_in_cpp_in_double")},
     {"--group", "precision", "--group", "exact-best", "--cases", "0"},
     both({{"a_tie_in_double_of_a_farther_later_pair", "differs"},
           {"a_tie_in_double_of_a_farther_earlier_pair", "pass"},
           {"a_tie_in_float_of_a_farther_later_pair", "pass"},
           {"a_best_held_as_an_integer_is_beaten_by_less", "pass"},
           {"a_squared_distance_past_2_to_31", "pass"},
           {"farthest_by_one_unit_in_2_to_62", "differs"}}),
     false},
    // The works' own text read to the letter: held to it, a teacher who leaves the exact-best
    // group out passes it, generated cases and all; the same in double, without the groups of
    // near ties.
    {"the_integer_best_of_the_works_text_in_cpp",
     {fixture("dots_in_cpp_integer_best")},
     long_double_is_double ? all_but_near_ties : std::vector<std::string>{"--skip", "exact-best"},
     {},
     true},
    {"the_integer_best_told_by_the_exact_best_group",
     {fixture("dots_in_cpp_integer_best")},
     {"--group", "exact-best", "--cases", "0"},
     both({{"a_best_held_as_an_integer_is_beaten_by_less", "differs"},
           {"a_squared_distance_past_2_to_31", "differs"},
           {"farthest_by_one_unit_in_2_to_62", "differs"}}),
     false},
    {"squared_distances_in_double_outside_the_near_ties_in_cpp",
     {fixture("dots_in_cpp_in_double")},
     all_but_near_ties,
     {},
     true},
    // Exact arithmetic, more exact than dots: only dots's 64-bit ties tell it.
    {"exact_squared_distances_in_python",
     {DOTS_PYTHON, DOTS_SOURCE_DIR "/tests/checker/dots.py", "exact"},
     {"--skip", "significand"},
     {},
     true},
    {"exact_squared_distances_told_by_the_significand_group",
     {DOTS_PYTHON, DOTS_SOURCE_DIR "/tests/checker/dots.py", "exact"},
     {"--group", "significand", "--cases", "0"},
     both({{"a_tie_of_the_64_bit_significand", "differs"}}),
     false},
    {"the_later_pair_on_ties_in_cpp",
     {fixture("dots_in_cpp_later_pair")},
     {"--group", "dialogue", "--cases", "0"},
     both({{"work_2_equally_far_pairs_keep_the_first", "differs"},
           {"work_2_all_dots_equal", "differs"}}),
     true},
    {"a_sum_of_0_counted_in_c",
     {fixture("dots_in_c_zero_counted")},
     fixed_only,
     both({{"work_1_a_sum_of_exactly_0_does_not_count", "differs"}}),
     true},
    {"no_cut_to_100_in_c",
     {fixture("dots_in_c_no_cut")},
     fixed_only,
     both({{"work_1_count_above_100_cut_without_a_message", "differs"},
           {"work_2_count_above_100_cut_without_a_message", "differs"}}),
     true},
    {"the_final_wait_missing_in_cpp",
     {fixture("dots_in_cpp_no_final_wait")},
     {"--group", "dialogue", "--cases", "0"},
     both({{"work_1_three_dots_as_in_the_readme", "ended early"},
           {"blank_lines_do_not_end_the_final_wait", "ended early"},
           // Typed ahead, the final entry is read with the rest.
           {"the_final_entry_arriving_with_the_rest", "pass"}}),
     false},
    {"wrong_number_missing_in_cpp",
     {fixture("dots_in_cpp_no_wrong_number")},
     {"--group", "wrong-numbers", "--cases", "0"},
     both({{"work_numbers_7_8_9", "differs"}}),
     true},
    {"a_hang_when_input_ends_in_python",
     {DOTS_PYTHON, DOTS_SOURCE_DIR "/tests/checker/dots.py", "hangs-at-the-end"},
     {"--case", "work_2_input_ends_before_entry_2", "--timeout", "1"},
     both({{"work_2_input_ends_before_entry_2", "hung"}}),
     true,
     true},
    {"a_crash_in_c",
     {fixture("dots_in_c_crashes")},
     fixed_only,
     both({{"work_1_count_above_100_cut_without_a_message", "crashed"},
           {"work_2_count_above_100_cut_without_a_message", "crashed"}}),
     true,
     true},
    {"endless_output_in_c",
     {fixture("dots_in_c_endless_output")},
     {"--case", "work_2_input_ends_before_entry_2"},
     both({{"work_2_input_ends_before_entry_2", "too much output"}}),
     true,
     true},
    {"line_ends_of_windows_in_c",
     {fixture("dots_in_c_crlf")},
     {"--group", "dialogue", "--cases", "0"},
     both({{"work_1_three_dots_as_in_the_readme", "differs"}, {"work_1_count_0", "differs"}}),
     false},
    // On a terminal a prompt on standard error is what a person sees, as CPython's input()
    // writes it there; over pipes only standard output is the dialogue.
    {"prompts_of_input_in_python",
     {DOTS_PYTHON, DOTS_SOURCE_DIR "/tests/checker/dots.py", "input-prompt"},
     {"--cases", "0", "--group", "dialogue", "--group", "ended-input"},
     {},
     true,
     true},
    {"prompts_on_standard_error_in_c",
     {fixture("dots_in_c_prompts_on_stderr")},
     {"--case", "work_1_three_dots_as_in_the_readme"},
     {{"work_1_three_dots_as_in_the_readme pipes", "differs"}},
     true,
     true},
    // Standard error is no part of the dialogue, on a terminal too.
    {"debugging_on_standard_error",
     {"/bin/sh", "-c", "echo debugging >&2; exec \"$0\"", DOTS_PATH},
     {"--case", "work_1_three_dots_as_in_the_readme"},
     {},
     true},
    {"line_ends_of_windows_taken_with_crlf_in_c",
     {fixture("dots_in_c_crlf")},
     {"--crlf"},
     {},
     true},
};

void PrintTo(const program_row& row, std::ostream* os) {
    *os << row.name;
}

class checked_program : public testing::TestWithParam<program_row> {};

TEST_P(checked_program, gets_its_verdicts) {
    const program_row& row = GetParam();
    if (row.program[0].empty()) {
        GTEST_SKIP() << "python3 was not found";
    }
    // The default wait and time-out, which a busy machine must not need more than.
    std::vector<std::string> arguments = {"--tap"};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    arguments.push_back("--");
    arguments.insert(arguments.end(), row.program.begin(), row.program.end());
    checked run = check(arguments, 120s, {}, {}, row.boxed);
    std::map<std::string, std::string> verdicts = verdicts_in(run.output);
    ASSERT_FALSE(verdicts.empty()) << run.output << run.errors;
    bool all_passed = true;
    for (const auto& [name, verdict] : verdicts) {
        auto expected = row.verdicts.find(name);
        if (expected != row.verdicts.end()) {
            EXPECT_EQ(verdict, expected->second) << name;
        } else if (row.others_pass) {
            EXPECT_EQ(verdict, "pass") << name;
        }
        all_passed = all_passed && verdict == "pass";
    }
    for (const auto& [name, verdict] : row.verdicts) {
        EXPECT_EQ(verdicts.count(name), 1u) << "no verdict for " << name;
    }
    EXPECT_EQ(run.status, all_passed ? 0 : 1) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(checker, checked_program, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<program_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

namespace {

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Whether a process of this pid is still there, a zombie not counted.
// Whether the process still runs some seconds on: one that has been killed may take a moment,
// on a busy machine, to be scheduled and end, while one that was left sleeps for a minute.
// Whether the process still runs after `within`; a zombie has ended.
bool running(const std::string& pid, std::chrono::milliseconds within = 5s) {
    for (auto until = std::chrono::steady_clock::now() + within;;) {
        std::string status = contents("/proc/" + pid + "/status");
        if (status.empty() || status.find("State:\tZ") != std::string::npos) {
            return false;
        }
        if (std::chrono::steady_clock::now() > until) {
            return true;
        }
        std::this_thread::sleep_for(100ms);
    }
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream words(text);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

// A replay line is one a shell runs as it stands: a word with what the shell reads is quoted.
TEST(checker, quotes_the_words_of_its_replay_line_for_the_shell) {
    checked run = check({"--case", "work_numbers_7_8_9", "--console", "pipes", "--", "/bin/sh",
                         "-c", "exec \"$0\" --echo # it's", DOTS_PATH});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.output.find(" --case work_numbers_7_8_9 /bin/sh -c 'exec \"$0\" --echo # it'\\''s' " +
                        std::string(DOTS_PATH) + "\n"),
        std::string::npos)
        << run.output;
}

// A program slow to start, as one under a wrapper script may be, passes with the default
// options: it is not reading while it is silent.
TEST(checker, waits_for_a_program_slow_to_start) {
    checked run = check({"--case", "work_1_three_dots_as_in_the_readme", "--", "/bin/sh", "-c",
                         "sleep 2.5; exec \"$0\"", DOTS_PATH});
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
}

// With twice as many busy processes as the machine has processors, a correct program in Python,
// slow as it then is, gets the verdicts it gets on a quiet machine.
TEST(checker, holds_python_fairly_on_a_loaded_machine) {
    if (std::string(DOTS_PYTHON).empty()) {
        GTEST_SKIP() << "no python3";
    }
    std::vector<std::unique_ptr<child_process_t>> load;
    // Each busy process ends once this test's process has, should the test be stopped before
    // it ends them itself: each is in a session of its own, out of the reach of a stop that ends
    // the test's process group.
    child_options_t busy;
    busy.argv = {"/bin/sh", "-c", "while kill -0 $PPID 2>/dev/null; do :; done"};
    for (int k = 0; k < 2 * processor_count(); ++k) {
        load.push_back(std::make_unique<child_process_t>(busy));
    }
    checked run = check({"--group", "wrong-numbers", "--cases", "0", DOTS_PYTHON,
                         DOTS_SOURCE_DIR "/tests/checker/dots.py"});
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
}

// A program that starts a child that sleeps for a minute: when dots-check ends, neither is left.
// Without a box, where the child can tell its pid in a file of the test's, and nothing but
// dots-check's own watch ends it.
TEST(checker, leaves_no_process_behind) {
    scratch_folder folder;
    std::string pids = folder.file("pids");
    checked run =
        check({"--group", "dialogue", "--cases", "2", "--", fixture("dots_in_c_leaves_a_child")},
              120s, {"DOTS_CHECK_CHILD_PID=" + pids});
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream started(contents(pids));
    int count = 0;
    for (std::string pid; started >> pid; ++count) {
        EXPECT_FALSE(running(pid)) << "the child " << pid << " was left behind";
    }
    EXPECT_GT(count, 0);
}

// The same child in a session of its own, out of the reach of its program's group: ended too,
// and told.
TEST(checker, ends_what_a_program_leaves_in_a_session_of_its_own) {
    scratch_folder folder;
    std::string pids = folder.file("pids");
    checked run = check({"--case", "work_2_two_dots", "--console", "pipes", "--",
                         fixture("dots_in_c_leaves_a_session")},
                        120s, {"DOTS_CHECK_CHILD_PID=" + pids});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\nnote: the program left processes running: "), std::string::npos)
        << run.output;
    std::vector<std::string> started = words_of(contents(pids));
    EXPECT_FALSE(started.empty());
    for (const std::string& pid : started) {
        EXPECT_FALSE(running(pid)) << pid << " was left behind";
    }
}

// A teacher's Ctrl-C, a closed terminal or a CI job's time-out: dots-check writes its report with
// what it held, ends with the signal, and every program it started, with what they started in
// sessions of their own, is gone within 3 s. The program, a shell, sleeps once its dialogue is
// over, as one that hangs.
TEST(checker, ends_every_program_when_it_is_ended) {
    for (int ending : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal_name(ending));
        scratch_folder folder;
        std::string pids = folder.file("pids");
        child_options_t options;
        options.argv = {DOTS_CHECK_PATH,
                        "--no-box",
                        "--jobs",
                        "1",
                        "--timeout",
                        "60",
                        "--",
                        "/bin/sh",
                        "-c",
                        "echo $$ >>\"$DOTS_CHECK_CHILD_PID\"; \"$0\"; sleep 60",
                        fixture("dots_in_c_leaves_a_session")};
        options.environment = {"DOTS_CHECK_CHILD_PID=" + pids};
        child_process_t checker(options);
        // Once the shell, the program and its child have started.
        auto until = child_process_t::clock::now() + patience;
        while (words_of(contents(pids)).size() < 3 && child_process_t::clock::now() < until) {
            checker.pump(child_process_t::clock::now() + 20ms, [] { return false; });
        }
        checker.send_signal(ending);
        ASSERT_TRUE(checker.wait_for_end(child_process_t::clock::now() + patience));
        EXPECT_EQ(checker.signal(), ending) << checker.output() << checker.errors();
        // Its report first, with what it held: here, nothing to its end.
        EXPECT_NE(checker.output().find("\nnote: the run was stopped by " + signal_name(ending) +
                                        ": 532 of 532 dialogues were not held\n"),
                  std::string::npos)
            << checker.output();
        EXPECT_TRUE(text::ends_with(checker.output(), "\n0 passed, 532 failed\n"))
            << checker.output();
        std::vector<std::string> started = words_of(contents(pids));
        EXPECT_EQ(started.size(), 3U);
        for (const std::string& pid : started) {
            EXPECT_FALSE(running(pid, 3s)) << pid << " still runs";
        }
    }
}

// Nothing but 0, 1 and 2 reaches a program: not the terminal's own descriptor once they are it,
// not another case's pipes, made while this one's program started, and not what dots-check's
// caller left open to it (7, here).
TEST(checker, lets_no_descriptor_but_0_1_and_2_reach_the_program) {
    if (access("/proc/self/fd", F_OK) != 0) {
        GTEST_SKIP() << "no /proc/self/fd to look in";
    }
    std::string probe = "fd=3; while [ $fd -lt 1024 ]; do if [ -e /proc/$$/fd/$fd ]; then "
                        "echo \"descriptor $fd\"; exit 9; fi; fd=$((fd + 1)); done; exec \"$0\"";
    checked run = check({"--group", "dialogue", "--cases", "4", "--jobs", "8", "--wait", "30",
                         "--timeout", "30", "--", "/bin/sh", "-c", probe, DOTS_PATH},
                        120s, {}, {"/bin/sh", "-c", "exec 7</dev/null; exec \"$@\"", "sh"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" passed, 0 failed\n"), std::string::npos) << run.output;
}

// A program that the system will not start one more of, for want of descriptors, is no abort:
// within the limit dots-check holds fewer at once, and where not even one fits it says so in a
// line, with status 2.
TEST(checker, holds_its_cases_within_the_limit_on_open_files) {
    auto within = [](int files) {
        return std::vector<std::string>{
            "/bin/sh", "-c", "ulimit -n " + std::to_string(files) + "; exec \"$@\"", "sh"};
    };
    // Waits that a loaded machine cannot run out, since the verdicts are not what is tested.
    checked run = check({"--group", "dialogue", "--cases", "0", "--jobs", "100", "--wait", "30",
                         "--timeout", "30", DOTS_PATH},
                        120s, {}, within(64));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.output.find(" passed, 0 failed\n"), std::string::npos) << run.output;
    checked none = check({"--group", "dialogue", DOTS_PATH}, 120s, {}, within(10));
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(text::starts_with(none.errors, "dots-check: cannot hold a case: ")) << none.errors;
    EXPECT_TRUE(text::ends_with(none.errors, ": Too many open files\n")) << none.errors;
    EXPECT_EQ(none.output, "");
}

struct refused_row {
    const char* name;
    std::vector<std::string> arguments;
    std::string errors;
};

// A program that cannot be run at all is told in one line, not in a failure for each case, and
// so is a usage error, with a pointer to --help; both with status 2.
const refused_row refusals[] = {
    {"program_not_found",
     {"/nonexistent/program"},
     "dots-check: cannot run '/nonexistent/program': No such file or directory\n"},
    {"program_not_on_the_path",
     {"no-such-program-anywhere"},
     "dots-check: cannot run 'no-such-program-anywhere': No such file or directory\n"},
    {"program_not_executable",
     {DOTS_SOURCE_DIR "/README.md"},
     "dots-check: cannot run '" DOTS_SOURCE_DIR "/README.md': Permission denied\n"},
    {"program_a_folder", {"/tmp"}, "dots-check: cannot run '/tmp': Is a directory\n"},
    {"no_program",
     {},
     "dots-check: no program to check\nTry 'dots-check --help' for more information.\n"},
    {"unknown_option",
     {"--bogus", DOTS_PATH},
     "dots-check: unrecognized option '--bogus'\nTry 'dots-check --help' for more information.\n"},
    {"unknown_group",
     {"--group", "numbers", DOTS_PATH},
     "dots-check: no group 'numbers': dialogue, wrong-numbers, precision, exact-best, significand, "
     "ended-input or "
     "not-a-number\nTry 'dots-check --help' for more information.\n"},
    {"unknown_console",
     {"--console=tty", DOTS_PATH},
     "dots-check: option '--console' takes terminal, pipes or both, not 'tty'\nTry 'dots-check "
     "--help' for more information.\n"},
    {"wait_of_no_time",
     {"--wait", "0", DOTS_PATH},
     "dots-check: option '--wait' takes seconds, such as 1.5, not '0'\nTry 'dots-check --help' "
     "for more information.\n"},
    {"jobs_not_a_number",
     {"--jobs", "two", DOTS_PATH},
     "dots-check: option '--jobs' takes a whole number of at least 1, not 'two'\nTry "
     "'dots-check --help' for more information.\n"},
    {"memory_below_0",
     {"--memory", "-1M", DOTS_PATH},
     "dots-check: option '--memory' takes a size from 0 up to 1T, such as 256M, not '-1M'\n"
     "Try 'dots-check --help' for more information.\n"},
    {"memory_above_1t",
     {"--memory=1025G", DOTS_PATH},
     "dots-check: option '--memory' takes a size from 0 up to 1T, such as 256M, not '1025G'\n"
     "Try 'dots-check --help' for more information.\n"},
    {"memory_above_1t_in_t",
     {"--memory", "2t", DOTS_PATH},
     "dots-check: option '--memory' takes a size from 0 up to 1T, such as 256M, not '2t'\n"
     "Try 'dots-check --help' for more information.\n"},
    {"no_output_at_all",
     {"--max-output", "0", DOTS_PATH},
     "dots-check: option '--max-output' takes a size from 1 up to 1T, such as 256M, not '0'\n"
     "Try 'dots-check --help' for more information.\n"},
    {"option_without_its_value", {DOTS_PATH, "--seed"}, ""},
    {"short_option_before_the_program",
     {"-j4", DOTS_PATH},
     "dots-check: unrecognized option '-j4'\nTry 'dots-check --help' for more information.\n"},
    // A report that cannot be written is told before any program runs, not after the run.
    {"junit_report_in_no_folder",
     {"--junit", "/nonexistent/report.xml", DOTS_PATH},
     "dots-check: cannot write '/nonexistent/report.xml': No such file or directory\n"},
    {"gradescope_report_not_permitted",
     {"--gradescope", "/sys/results.json", DOTS_PATH},
     "dots-check: cannot write '/sys/results.json': Permission denied\n"},
    {"points_not_a_number",
     {"--points", "dialogue=10,precision=ten", DOTS_PATH},
     "dots-check: option '--points' takes GROUP=N,..., N a whole number of points, not "
     "'precision=ten'\nTry 'dots-check --help' for more information.\n"},
    {"points_of_no_group",
     {"--points", "dialog=10", DOTS_PATH},
     "dots-check: no group 'dialog': dialogue, wrong-numbers, precision, exact-best, significand, "
     "ended-input or "
     "not-a-number\nTry 'dots-check --help' for more information.\n"},
    {"visibility_gradescope_has_not",
     {"--visibility", "tomorrow", DOTS_PATH},
     "dots-check: option '--visibility' takes hidden, after_due_date or after_published, not "
     "'tomorrow'\nTry 'dots-check --help' for more information.\n"},
    {"only_without_a_class",
     {"--only", "alice", DOTS_PATH},
     "dots-check: option '--only' grades a class: --class DIR names it\n"
     "Try 'dots-check --help' for more information.\n"},
    {"class_with_a_program",
     {"--class", "/tmp", DOTS_PATH},
     "dots-check: --class DIR finds each submission's program: no PROGRAM is given with it\n"
     "Try 'dots-check --help' for more information.\n"},
    {"class_with_one_case",
     {"--class", "/tmp", "--case", "work_1_count_0"},
     "dots-check: --class DIR writes each folder's report and the class's table: not with "
     "--list, --save, --case, --entry, --summary, --junit or --gradescope\n"
     "Try 'dots-check --help' for more information.\n"},
    {"class_in_no_folder",
     {"--class", "/nonexistent/class"},
     "dots-check: cannot read the class '/nonexistent/class': No such file or directory\n"},
    {"only_of_no_submission",
     {"--class", DOTS_SOURCE_DIR, "--only", "no such folder"},
     "dots-check: no submission 'no such folder' in '" DOTS_SOURCE_DIR "'\n"},
    {"summary_in_no_folder",
     {"--summary", "/nonexistent/class.csv", DOTS_PATH},
     "dots-check: cannot write '/nonexistent/class.csv': No such file or directory\n"},
    {"saved_cases_in_a_folder_not_permitted",
     {"--save", "/sys/cases", DOTS_PATH},
     "dots-check: cannot make the folder '/sys/cases': Operation not permitted\n"},
    {"unknown_case",
     {"--case", "no_such_case", DOTS_PATH},
     "dots-check: no case named 'no_such_case': --list names them\n"},
};

void PrintTo(const refused_row& row, std::ostream* os) {
    *os << row.name;
}

class refused : public testing::TestWithParam<refused_row> {};

TEST_P(refused, with_status_2) {
    checked run = check(GetParam().arguments);
    if (GetParam().errors.empty()) {
        // After PROGRAM, "--seed" is PROGRAM's own argument, which dots refuses in every case.
        EXPECT_EQ(run.status, 1) << run.errors;
        return;
    }
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, GetParam().errors);
    EXPECT_EQ(run.output, "");
}

INSTANTIATE_TEST_SUITE_P(checker, refused, testing::ValuesIn(refusals),
                         [](const testing::TestParamInfo<refused_row>& info) {
                             return std::string(info.param.name);
                         });

// A difference is shown in its line, cut around it with the caret under it, and the line after
// it, in what dots writes and in what the program wrote; the lines before, the same in both, are
// left out.
TEST(checker, shows_a_difference_in_its_line_and_the_next) {
    checked run = check({"--case", "work_1_a_sum_of_exactly_0_does_not_count", "--console", "pipes",
                         fixture("dots_in_c_zero_counted")});
    EXPECT_EQ(run.status, 1);
    std::string caret = std::string(35, ' ') + "^\n";
    EXPECT_NE(run.output.find("differs at line 3, column 52\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("    expected (dots):\n"
                              "         3 ...\"X[1]:Y[1]:X[2]:Y[2]:Dots not found.\\n\"\n" +
                              caret +
                              "         4 \"Object of solving second lab is destroyed.\\n\"\n"
                              "    actual:\n"
                              "         3 ...\"X[1]:Y[1]:X[2]:Y[2]:0 1 2 \\n\"\n" +
                              caret + "         4 \"3 dot(s) found.\\n\"\n    replay: "),
              std::string::npos)
        << run.output;
}

// The reports of a failing run with 1, 4 and 16 cases held at once, each the same as the others.
std::vector<std::string> reports_at_every_pace(const std::vector<std::string>& arguments) {
    std::vector<std::string> reports;
    for (const char* jobs : {"1", "4", "16"}) {
        std::vector<std::string> paced = {"--jobs", jobs};
        paced.insert(paced.end(), arguments.begin(), arguments.end());
        checked run = check(paced);
        EXPECT_EQ(run.status, 1);
        reports.push_back(run.output);
    }
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_EQ(reports[0], reports[2]);
    return reports;
}

// A program whose reads fail at once from the "." of "1.5" on runs ahead of its dialogue and
// exits with status 0 while entries are still going to it: its report is the same, byte for byte,
// on every run and with any number of cases held at once, and it is not called crashed. It pauses
// after the line that differs, as a loaded machine may hold it there, and the line after that
// one is still shown.
TEST(checker, gives_one_report_on_every_run) {
    // Every group but not-a-number, whose cases all pause and add nothing of their own here.
    std::vector<std::string> reports = reports_at_every_pace(
        {"--cases", "20", "--group", "dialogue", "--group", "wrong-numbers", "--group", "precision",
         "--group", "ended-input", fixture("dots_in_c_unchecked_reads")});
    EXPECT_NE(reports[0].find(": ended early: it exited with status 0 "), std::string::npos)
        << reports[0];
    EXPECT_NE(reports[0].find("    actual:\n"
                              "         3 \"Enter number of dots:X[0]:Y[0]:Dots not found.\\n\"\n" +
                              std::string(43, ' ') + "^\n" +
                              "         4 \"Object of solving second lab is destroyed.\\n\"\n"
                              "    replay: "),
              std::string::npos)
        << reports[0];
    EXPECT_EQ(reports[0].find("crashed"), std::string::npos) << reports[0];
}

// After the line that differs, a program that waits for input, sleeps, or runs without writing
// is waited for a moment, not for as long as a prompt may take (here 60 s). One that has to be
// waited out so is not shrunk, which would cost that moment at each run. The moment is of the
// program's processor time where it runs, which a loaded machine stretches: the run is given
// 20 s, a third of one prompt's wait.
TEST(checker, waits_a_moment_for_what_comes_after_a_difference) {
    for (const char* rest : {"read line", "sleep 30", "while :; do :; done"}) {
        SCOPED_TRACE(rest);
        checked run = check({"--group", "wrong-numbers", "--cases", "1", "--console", "pipes",
                             "--wait", "60", "/bin/sh", "-c", std::string("echo wrong; ") + rest},
                            20s);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(": differs at line 1, column 1\n"), std::string::npos)
            << run.output;
        bool waited_out = std::string(rest) != "read line";
        EXPECT_EQ(run.output.find("FAIL shrunk from ") == std::string::npos, waited_out)
            << run.output;
    }
}

// A program stopped past the cap on output is shown up to the cap, not up to wherever it had
// come when it was stopped.
TEST(checker, gives_one_report_on_every_run_of_a_program_that_writes_too_much) {
    std::vector<std::string> reports = reports_at_every_pace(
        {"--group", "ended-input", "--cases", "20", fixture("dots_in_c_endless_output")});
    EXPECT_NE(reports[0].find(": too much output: more than 1048576 bytes"), std::string::npos)
        << reports[0];
}

// Lines of a report that begin with `start`.
std::vector<std::string> lines_starting(const std::string& report, const std::string& start) {
    std::vector<std::string> found;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (text::starts_with(line, start)) {
            found.push_back(line);
        }
    }
    return found;
}

struct naming_row {
    const char* fixture;
    // The mistakes named, a line each, or none.
    const char* named;
    std::vector<std::string> arguments = {};
    // The program, where it is no fixture of that name: the exercise in Python, with a mistake.
    std::vector<std::string> program = {};
};

std::vector<std::string> in_python(const std::vector<std::string>& mistakes) {
    std::vector<std::string> program = {DOTS_PYTHON, DOTS_SOURCE_DIR "/tests/checker/dots.py"};
    program.insert(program.end(), mistakes.begin(), mistakes.end());
    return program;
}

// Its cases alone, for a program in Python, whose thousand dialogues would take a while: they
// are enough to tell each of its mistakes.
const std::vector<std::string> dialogue_alone = {"--group", "dialogue"};

// A C++ answer that compares in long double compares in double where that is as wide: then the
// precision group would tell that mistake too.
const std::vector<std::string> but_precision_where_long_double_is_double =
    long_double_is_double ? all_but_near_ties : std::vector<std::string>{};

// A failing program is told its likely mistake where one model, or two together, wrote what it
// wrote in every case on both consoles; never where no model does, or it failed otherwise. One
// that writes a fixed text otherwise, the same way everywhere, is told which. Each report is 60
// lines at most.
const naming_row namings[] = {
    {"dots_in_cpp_in_double", "double"},
    {"dots_in_cpp_integer_best", long_double_is_double ? "double\ninteger-best" : "integer-best"},
    {"dots_in_cpp_later_pair", "later-pair", but_precision_where_long_double_is_double},
    {"dots_in_c_zero_counted", "sum-at-zero"},
    {"dots_in_c_no_cut", "no-cut"},
    {"dots_in_cpp_no_wrong_number", "no-wrong-number", but_precision_where_long_double_is_double},
    {"dots_in_c_indices_from_1", "indices-from-1"},
    {"dots_in_c_pair_reversed", "pair-reversed"},
    {"dots_in_c_manhattan", "manhattan"},
    {"dots_in_c_first_dot_skipped", "first-dot-skipped"},
    {"dots_in_c_two_mistakes", "indices-from-1\npair-reversed"},
    {"dots_in_c_zero_counted_ending_at_a_failed_read", "sum-at-zero"},
    // Its prompts not shown over pipes are failures that no model explains.
    {"dots_in_c_zero_counted_unflushed", "", {"--console", "pipes", "--group", "dialogue"}},
    {"dots_in_c_unknown_mistake", ""},
    {"dots_in_c_other_text",
     "a fixed text differs: \"Dots not found.\" is written \"No dots found.\""},
    {"dots_in_c_crashes", ""},
    {"dots_in_c_unflushed", ""},
    {"dots_in_cpp_no_final_wait", "", but_precision_where_long_double_is_double},
    {"dots_in_c_correct", ""},
    // In Python, with prompts given to input(), which writes them to standard error on a terminal:
    // a prompt of its own there differs, as it does over pipes.
    {"no_cut_in_python", "no-cut", dialogue_alone, in_python({"no-cut", "input-prompt"})},
    {"pair_reversed_in_python", "pair-reversed", dialogue_alone,
     in_python({"pair-reversed", "input-prompt"})},
    {"manhattan_in_python", "manhattan", dialogue_alone, in_python({"manhattan"})},
    // A mistake in a program that compares exactly is named as in one that rounds as dots does:
    // its failures of the significand group are no mistake's.
    {"no_wrong_number_exact_in_python",
     "no-wrong-number",
     {"--group", "wrong-numbers", "--group", "significand"},
     in_python({"exact", "no-wrong-number"})},
    // Each number read as a line, as int(input()) does: in a full run, and with another mistake.
    {"one_a_line_in_python", "one-a-line", {}, in_python({"one-a-line"})},
    {"one_a_line_and_later_pair_in_python", "later-pair\none-a-line", dialogue_alone,
     in_python({"one-a-line", "later-pair"})},
    // A tie won by the later pair in double, told from one in float; and float alone.
    {"double_and_later_pair_in_python",
     "double\nlater-pair",
     {},
     in_python({"double", "later-pair"})},
    {"float_in_python",
     "float",
     {"--group", "dialogue", "--group", "precision"},
     in_python({"float"})},
    // A bare input() for the final wait, which any line ends, a blank one too.
    {"one_a_line_to_a_final_line_in_python",
     "one-a-line",
     {},
     in_python({"one-a-line", "final-line"})},
    // In a full run, where the input ends or fails: what it writes up to there counts for a
    // model, and what it writes once it was given no more input does not count against it.
    {"indices_and_prompts_from_1_in_python",
     "indices-from-1",
     {},
     in_python({"indices-from-1", "prompts-from-1"})},
    {"a_typo_in_python",
     "a fixed text differs: \"Object is ready to solving of first lab.\" is written \"Object is "
     "ready to solving of frist lab.\"",
     {},
     in_python({"frist"})},
};

class naming : public testing::TestWithParam<naming_row> {};

TEST_P(naming, tells_the_likely_mistake) {
    const naming_row& row = GetParam();
    if (!row.program.empty() && row.program[0].empty()) {
        GTEST_SKIP() << "python3 was not found";
    }
    std::vector<std::string> arguments = row.arguments;
    if (row.program.empty()) {
        arguments.push_back(fixture(row.fixture));
    }
    arguments.insert(arguments.end(), row.program.begin(), row.program.end());
    checked run = check(arguments);
    EXPECT_EQ(run.status, std::string(GetParam().fixture) == "dots_in_c_correct" ? 0 : 1);
    std::string named;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        if (text::starts_with(line, "likely mistake: ")) {
            named += (named.empty() ? "" : "\n") + line.substr(16, line.find(':', 16) - 16);
        } else if (text::starts_with(line, "a fixed text differs: ")) {
            named += (named.empty() ? "" : "\n") + line;
        }
    }
    EXPECT_EQ(named, GetParam().named) << run.output.substr(run.output.size() - 600);
    // A mistake makes each failure alike on both consoles, and each is shown once for both:
    // prompts taken from standard error are not shown again as what the program wrote there.
    if (!named.empty() && !text::starts_with(named, "a fixed text")) {
        for (const std::string& line : lines_starting(run.output, "FAIL ")) {
            EXPECT_NE(line.find(", on both consoles): "), std::string::npos) << line;
        }
        // A program ended by an exception at a line that is not a number tells so there.
        if (named.find("one-a-line") == std::string::npos) {
            EXPECT_EQ(run.output.find("its standard error"), std::string::npos) << run.output;
        }
    }
    // Short enough to read at a sitting, each failing group's smallest failure with it.
    EXPECT_LE(std::count(run.output.begin(), run.output.end(), '\n'), 60) << run.output;
}

INSTANTIATE_TEST_SUITE_P(checker, naming, testing::ValuesIn(namings),
                         [](const testing::TestParamInfo<naming_row>& info) {
                             return std::string(info.param.fixture);
                         });

// Each failing group shows its failure with the least to type in full, once for both consoles
// where they failed alike; its other failures are counted, and where no mistake explains them,
// two of them are listed a line each first. --all shows every one in full. A table of the groups
// closes the report.
TEST(checker, shows_one_failure_a_group_in_full) {
    checked run = check({fixture("dots_in_c_indices_from_1")});
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> full = lines_starting(run.output, "FAIL ");
    ASSERT_EQ(full.size(), 7U) << run.output;
    EXPECT_TRUE(text::starts_with(
        full[0], "FAIL the_final_entry_arriving_with_the_rest (dialogue, on both consoles): "))
        << full[0];
    // Where a smaller dialogue fails the same way, it is shown first, for both consoles where it
    // fails alike on both, and the failure it was shrunk from is counted with the others.
    EXPECT_TRUE(text::starts_with(
        full[1],
        "FAIL shrunk from work_numbers_minus_1_then_1 (wrong-numbers, on both consoles): "))
        << full[1];
    // A failure of a kind shown in full above, in what it tells, is named rather than shown
    // again.
    EXPECT_EQ(full[2], "FAIL shrunk from a_tie_in_float_of_a_farther_later_pair (precision, on "
                       "both consoles): differs at line 3, column 54, as shown for dialogue above");
    EXPECT_EQ(lines_starting(run.output, "also FAIL ").size(), 0U) << run.output;
    EXPECT_NE(run.output.find("\nand 172 more failures: --all shows every one in full\n"
                              "dialogue       13 of 123\nwrong-numbers  10 of 38\n"
                              "precision      0 of 14\nexact-best     0 of 8\n"
                              "significand    0 of 8\nended-input    43 of 44\n"
                              "not-a-number   27 of 31\nlikely mistake: indices-from-1: "),
              std::string::npos)
        << run.output;

    checked unexplained = check({fixture("dots_in_c_unknown_mistake")});
    EXPECT_EQ(lines_starting(unexplained.output, "FAIL ").size(), 3U) << unexplained.output;
    // Two listed in the group shown in full; none in the groups whose failure is of its kind.
    EXPECT_EQ(lines_starting(unexplained.output, "also FAIL ").size(), 2U) << unexplained.output;

    checked all = check({"--all", fixture("dots_in_c_indices_from_1")});
    EXPECT_EQ(lines_starting(all.output, "FAIL ").size(), 173U);
    EXPECT_EQ(lines_starting(all.output, "also FAIL ").size(), 0U);
    EXPECT_EQ(all.output.find("more failures"), std::string::npos);

    // Failing on one console alone, it is shown for that console.
    checked one =
        check({"--group", "dialogue", "--cases", "0", fixture("dots_in_c_prompts_on_stderr")});
    full = lines_starting(one.output, "FAIL ");
    ASSERT_EQ(full.size(), 1U) << one.output;
    EXPECT_NE(full[0].find(" (dialogue, pipes): "), std::string::npos) << full[0];
    // A dialogue shrunk on one console is held on the other too before it is called alike there.
    checked unflushed = check({"--group", "precision", fixture("dots_in_c_unflushed")});
    EXPECT_NE(unflushed.output.find("\nFAIL shrunk from a_tie_in_float_of_a_farther_later_pair "
                                    "(precision, pipes): prompt not shown: "),
              std::string::npos)
        << unflushed.output;
}

// A program whose final wait a blank line ends is told so on every run, however soon the lines
// after it come: each entry goes once the program waits for it.
TEST(checker, tells_a_final_wait_that_a_blank_line_ends_on_every_run) {
    if (std::string(DOTS_PYTHON).empty()) {
        GTEST_SKIP() << "no python3";
    }
    for (int run = 0; run < 5; ++run) {
        checked held = check({"--case", "blank_lines_do_not_end_the_final_wait", DOTS_PYTHON,
                              DOTS_SOURCE_DIR "/tests/checker/dots.py", "final-line"});
        EXPECT_EQ(held.status, 1);
        EXPECT_NE(held.output.find("FAIL blank_lines_do_not_end_the_final_wait (dialogue, on both "
                                   "consoles): ended early: it exited with status 0 without "
                                   "reading entry 4, \"\", which dots waits for\n"),
                  std::string::npos)
            << held.output;
    }
}

// Prompts not shown are told with the hint for the program's language, as its command tells it.
TEST(checker, tells_unflushed_prompts_in_the_words_of_the_language) {
    if (std::string(DOTS_PYTHON).empty()) {
        GTEST_SKIP() << "no python3";
    }
    checked python = check({"--case", "work_1_count_0", "--console", "pipes", "--wait", "0.3",
                            DOTS_PYTHON, DOTS_SOURCE_DIR "/tests/checker/dots.py", "unflushed"});
    EXPECT_NE(python.output.find("    the program keeps what it writes until it has read more; "
                                 "Python's print does, where the output is no terminal,\n    "
                                 "unless print(..., flush=True) comes before each read\n"),
              std::string::npos)
        << python.output;
    checked c = check({"--case", "work_1_count_0", "--console", "pipes", "--wait", "0.3",
                       fixture("dots_in_c_unflushed")});
    EXPECT_NE(c.output.find("C's stdio does, where the output is no terminal,\n    unless "
                            "fflush(stdout) comes before each read\n"),
              std::string::npos)
        << c.output;
}

// A program whose output stops short of dots's is told so where it stops, not only where.
TEST(checker, tells_where_the_output_ends_short) {
    checked run = check({"--group", "dialogue", "--case", "work_1_count_0", "--", "/bin/sh", "-c",
                         "\"$0\" | head -n -1", DOTS_PATH});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("FAIL work_1_count_0 (dialogue, on both consoles): differs at line "
                              "5, column 1: its output ends there\n"),
              std::string::npos)
        << run.output;
}

// A group whose smallest dialogue, shrunk, fails just as another group's shown above names that
// group rather than showing it again; and so does one whose failure tells what another's did,
// though its dialogue ends otherwise.
TEST(checker, shows_a_dialogue_that_two_groups_shrink_to_once) {
    checked run = check({fixture("dots_in_c_pair_reversed")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("\nFAIL shrunk from a_squared_distance_past_2_to_31 (exact-best, on "
                              "both consoles): differs at line 3, column 54, as shown for "
                              "dialogue above\nFAIL shrunk from a_tie_of_the_64_bit_significand "
                              "(significand, on both consoles): differs at line 3, column 54, as "
                              "shown for dialogue above\nFAIL shrunk from "
                              "generated_096_work_2_count_9_cut_short (ended-input, on both "
                              "consoles): differs at line 3, column 54, as shown for dialogue "
                              "above\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(lines_starting(run.output, "    expected (dots):").size(), 1U) << run.output;
}

// The smallest dialogue found that fails the same way, with the same verdict and the same
// mistake, comes first, with a replay line that holds exactly it; the same on every run.
TEST(checker, shows_the_smallest_failing_dialogue_first) {
    std::vector<std::string> arguments = {"--group", "wrong-numbers",
                                          fixture("dots_in_c_indices_from_1")};
    checked run = check(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(check(arguments).output, run.output);
    // A sanitized build's checks run with --memory 0, which the replay line carries.
#ifdef DOTS_SANITIZED
    std::string options = " --memory 0";
#else
    std::string options;
#endif
    std::string replay = "dots-check" + options +
                         " --group wrong-numbers --entry 1 --entry 1 --entry 0 --entry 1 "
                         "--entry 0 " +
                         fixture("dots_in_c_indices_from_1");
    EXPECT_NE(run.output.find("FAIL shrunk from work_numbers_minus_1_then_1 (wrong-numbers, on "
                              "both consoles): differs at line 3, column 32\n"
                              "    entries sent before it: \"1\" \"1\" \"0\" \"1\"\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("    replay: " + replay +
                              "\n    shrunk from "
                              "work_numbers_minus_1_then_1: 6 entries of 13 characters to 5 of "
                              "10, in 9 runs\n"),
              std::string::npos)
        << run.output;
    checked again = check({"--group", "wrong-numbers", "--entry", "1", "--entry", "1", "--entry",
                           "0", "--entry", "1", "--entry", "0", "--console", "pipes",
                           fixture("dots_in_c_indices_from_1")});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(
        again.output.find("FAIL given (wrong-numbers, pipes): differs at line 3, column 32\n"),
        std::string::npos)
        << again.output;
    EXPECT_NE(again.output.find("    replay: " + replay + "\n"), std::string::npos) << again.output;

    // A count past 100 comes down to 101, and the numbers to 0, in one run.
    checked uncut = check({"--group", "dialogue", fixture("dots_in_c_no_cut")});
    EXPECT_NE(uncut.output.find("    entries sent before it: \"1\" \"101\" \"0\" \"0\" "),
              std::string::npos)
        << uncut.output;
    EXPECT_NE(uncut.output.find(": 203 entries of 498 characters to 203 of 408, in 1 run\n"),
              std::string::npos)
        << uncut.output;
}

// --summary adds a row a run to one CSV table, its header first where the file is new, as
// python3's csv module reads it back.
TEST(checker, adds_a_row_a_run_to_its_summary) {
    if (std::string(DOTS_PYTHON).empty()) {
        GTEST_SKIP() << "no python3";
    }
    scratch_folder folder;
    std::string table = folder.file("class, 2027.csv");
    check({"--summary", table, "--cases", "0", fixture("dots_in_c_zero_counted")});
    check({"--summary", table, "--cases", "0", "--", "/bin/sh", "-c", "exec \"$0\"", DOTS_PATH});
    std::string out = folder.file("out");
    std::string read = std::string(DOTS_PYTHON) +
                       " -c \"import csv, sys; print(list(csv.reader(open(sys.argv[1]))))\" '" +
                       table + "' >'" + out + "'";
    ASSERT_EQ(std::system(read.c_str()), 0);
    std::string rows = contents(out);
    EXPECT_TRUE(text::starts_with(
        rows, "[['program', 'seed', 'passed', 'failed', 'dialogue', 'wrong-numbers', 'precision', "
              "'exact-best', 'significand', 'ended-input', 'not-a-number', 'mistakes', "
              "'seconds'], ['" +
                  fixture("dots_in_c_zero_counted") +
                  "', '20261217', '130', '2', '15 of 16', '7 of 7', '4 of 4', '3 of 3', '1 of 1', "
                  "'15 of 15', '20 of 20', 'sum-at-zero', '"))
        << rows;
    // The program's words as the reports write them, a quote among them.
    EXPECT_NE(rows.find("], ['/bin/sh -c exec \\\\\"$0\\\\\" " DOTS_PATH
                        "', '20261217', '132', '0', '16 of 16', '7 of 7', '4 of 4', '3 of 3', "
                        "'1 of 1', '15 of 15', '20 of 20', '', '"),
              std::string::npos)
        << rows;
}

// With --points, results.json holds a test a group, scored by the share of its cases passed,
// two decimals, its output the group's smallest failure, shrunk, and the likely mistake; a hidden
// group's test waits for its visibility, and what students see before then, the run's own output,
// names the mistake but no entry. TAP and JUnit carry the same points.
TEST(checker, scores_each_group_by_its_points) {
    if (std::string(DOTS_PYTHON).empty()) {
        GTEST_SKIP() << "no python3";
    }
    scratch_folder folder;
    std::string results = folder.file("results.json");
    std::string junit = folder.file("report.xml");
    checked run = check({"--points", "dialogue=40,wrong-numbers=10,precision=10,ended-input=20",
                         "--hidden", "dialogue", "--visibility", "after_due_date", "--gradescope",
                         results, "--junit", junit, "--tap", fixture("dots_in_c_zero_counted")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("\n# points: dialogue 39.67 of 40\n# points: wrong-numbers 10.00 of "
                              "10\n# points: precision 10.00 of 10\n# points: exact-best 0.00 of "
                              "0\n# points: significand 0.00 of 0\n# points: ended-input 20.00 "
                              "of 20\n# points: not-a-number 0.00 of 0\n# points: 79.67 of 80\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(contents(junit).find("<property name=\"points\" value=\"39.67 of 40\"/>"),
              std::string::npos);
    std::string out = folder.file("out");
    std::string read =
        std::string(DOTS_PYTHON) +
        " -c \"import json, sys; r = json.load(open(sys.argv[1])); t = r['tests']; "
        "print(r['score'], [(x['name'], x['score'], x['max_score'], x['status'], "
        "x.get('visibility')) for x in t], 'likely mistake: sum-at-zero' in t[0]['output'], "
        "t[0]['output'].count('FAIL shrunk from '), 'likely mistake: sum-at-zero' in r['output'], "
        "'entries' in r['output'])\" '" +
        results + "' >'" + out + "'";
    ASSERT_EQ(std::system(read.c_str()), 0) << contents(out);
    EXPECT_EQ(contents(out),
              "79.67 [('dialogue', 39.67, 40, 'failed', 'after_due_date'), ('wrong-numbers', "
              "10.0, 10, 'passed', None), ('precision', 10.0, 10, 'passed', None), "
              "('exact-best', 0.0, 0, 'passed', None), ('significand', 0.0, 0, 'passed', None), "
              "('ended-input', 20.0, 20, 'passed', None), ('not-a-number', 0.0, 0, 'passed', "
              "None)] True 1 True False\n");
}

// The page's link to a case whose input ends carries the end, so that the page replays it.
TEST(checker, links_a_case_whose_input_ends_with_its_end) {
    std::vector<std::string> python = {DOTS_PYTHON, DOTS_SOURCE_DIR "/tests/checker/dots.py",
                                       "hangs-at-the-end"};
    if (python[0].empty()) {
        GTEST_SKIP() << "no python3";
    }
    std::vector<std::string> arguments = {
        "--case", "work_2_input_ends_before_entry_2", "--timeout", "1", "--console", "pipes",
        "--page", "https://example.org/dots/"};
    arguments.insert(arguments.end(), python.begin(), python.end());
    checked run = check(arguments);
    EXPECT_EQ(run.status, 1);
    std::string link = page_link("https://example.org/dots/", {"2"}, true);
    EXPECT_EQ(link.back(), '!');
    EXPECT_NE(run.output.find("    in the page: " + link + "\n"), std::string::npos) << run.output;
}

struct size_row {
    const char* max_output;
    const char* summary;
};

// dots writes 244 bytes in this case: a program that writes exactly the limit writes no more
// than it; and a size takes its unit in either case, up to a T.
const size_row sizes[] = {
    {"244", "2 passed, 0 failed"}, {"243", "0 passed, 2 failed"}, {"1k", "2 passed, 0 failed"},
    {"1K", "2 passed, 0 failed"},  {"1m", "2 passed, 0 failed"},  {"1t", "2 passed, 0 failed"},
};

TEST(checker, holds_output_to_its_size_to_the_byte) {
    for (const size_row& row : sizes) {
        SCOPED_TRACE(row.max_output);
        checked run =
            check({"--case", "work_1_count_0", "--max-output", row.max_output, DOTS_PATH});
        EXPECT_NE(run.output.find(row.summary), std::string::npos) << run.output << run.errors;
    }
}

// Python cannot start within 4 MiB of memory: it is stopped, and told so; with no limit at all it
// passes.
TEST(checker, holds_the_program_to_its_memory) {
    std::vector<std::string> python = {DOTS_PYTHON, DOTS_SOURCE_DIR "/tests/checker/dots.py"};
    if (python[0].empty()) {
        GTEST_SKIP() << "no python3";
    }
    // A wait for the first prompt as long as a loaded machine may take to start Python and see
    // it fail: were the entries sent first, its end would be told as a difference.
    std::vector<std::string> small = {"--case", "work_2_count_1_then_3", "--memory", "4M", "--wait",
                                      "30"};
    small.insert(small.end(), python.begin(), python.end());
    checked limited = check(small, 120s, {}, {}, true);
    EXPECT_EQ(limited.status, 1);
    EXPECT_NE(limited.output.find("0 passed, 2 failed"), std::string::npos) << limited.output;
    EXPECT_NE(limited.output.find(": over its memory: its processes held more than --memory 4M "),
              std::string::npos)
        << limited.output;
    // The replay line holds it to the same limit and wait, or it would pass.
    EXPECT_NE(limited.output.find("    replay: dots-check --seed 20261217 --cases 200 --wait 30 "
                                  "--memory 4M --case work_2_count_1_then_3 " +
                                  python[0] + " "),
              std::string::npos)
        << limited.output;
    small[3] = "0";
    checked unlimited = check(small, 120s, {}, {}, true);
    EXPECT_EQ(unlimited.status, 0) << unlimited.output;
}

// Where no box can be had, or none is asked for, the run goes on with the limits alone, and the
// first line of every report says so, and why; results.json and JUnit's XML too.
TEST(checker, says_where_it_holds_the_program_without_a_box) {
    scratch_folder folder;
    const std::string without_bwrap = "bubblewrap (bwrap) is not on the PATH";
    struct {
        std::vector<std::string> options;
        std::vector<std::string> environment;
        std::string why;
    } const rows[] = {
        {{}, {"PATH=" + std::string(folder.path_name())}, without_bwrap},
        {{"--no-box"}, {}, "--no-box"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        std::vector<std::string> options = row.options;
        for (const char* report : {"--junit", "--gradescope"}) {
            options.insert(options.end(), {report, folder.file(report + 2)});
        }
        options.insert(options.end(), {"--case", "work_1_count_0", DOTS_PATH});
        std::string heading = "dots-check " DOTS_VERSION ": " DOTS_PATH
                              " against dots, seed 20261217, over pipes and on a terminal, "
                              "without a box (" +
                              row.why + ")\n";
        checked human = check(options, 120s, row.environment, {}, true);
        EXPECT_EQ(human.status, 0) << human.output << human.errors;
        EXPECT_TRUE(text::starts_with(human.output, heading)) << human.output;
        EXPECT_NE(contents(folder.file("junit"))
                      .find("<property name=\"box\" value=\"none: " + row.why + "\"/>"),
                  std::string::npos)
            << contents(folder.file("junit"));
        EXPECT_NE(contents(folder.file("gradescope"))
                      .find("\"output\": \"" + heading.substr(0, heading.size() - 1) + "\\n"),
                  std::string::npos)
            << contents(folder.file("gradescope"));
        options.insert(options.begin(), "--tap");
        checked tap = check(options, 120s, row.environment, {}, true);
        EXPECT_TRUE(text::starts_with(tap.output, "TAP version 13\n# " + heading)) << tap.output;
    }
    // With bubblewrap there, the report names none.
    checked boxed = check({"--case", "work_1_count_0", DOTS_PATH}, 120s, {}, {}, true);
    if (access("/usr/bin/bwrap", X_OK) == 0) {
        EXPECT_EQ(boxed.output.find("without a box"), std::string::npos) << boxed.output;
        // bwrap's own process, on its way out as bwrap ends, is nothing the program left.
        EXPECT_EQ(boxed.output.find("left processes running"), std::string::npos) << boxed.output;
    }
}

// A box that takes seconds to make, as on a loaded machine, is not the program asleep: a case
// whose input ends at once, which has no prompt to wait for first, is not hung.
TEST(checker, waits_for_a_box_slow_to_make) {
    if (access("/usr/bin/bwrap", X_OK) != 0) {
        GTEST_SKIP() << "no bubblewrap";
    }
    std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "/usr/bin:/bin";
    checked run =
        check({"--case", "work_1_input_ends_before_entry_1", DOTS_PATH}, 120s,
              {"PATH=" DOTS_CHECK_FIXTURES "/slow-box:" + path, "DOTS_TEST_BWRAP=/usr/bin/bwrap"},
              {}, true);
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_TRUE(text::ends_with(run.output, "\n2 passed, 0 failed\n")) << run.output;
    EXPECT_EQ(run.output.find("without a box"), std::string::npos) << run.output;
}

// A file that the system will not run, though it may be: one line too.
TEST(checker, refuses_a_program_that_the_system_cannot_start) {
    scratch_folder folder;
    std::string path = folder.file("not-a-program");
    std::ofstream(path) << "no program at all\n";
    chmod(path.c_str(), 0755);
    // In its box too, where dots-check starts it and tells why it cannot.
    for (bool boxed : {false, true}) {
        SCOPED_TRACE(boxed ? "in a box" : "without one");
        checked run = check({path}, 120s, {}, {}, boxed);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, "dots-check: cannot run '" + path + "': Exec format error\n");
    }
}

// A field of tests/run_links.tsv as the text it stands for: \t, \\ and \xHH written out.
std::string unescaped(const std::string& field) {
    std::string text;
    for (std::size_t k = 0; k < field.size(); ++k) {
        if (field[k] != '\\' || k + 1 == field.size()) {
            text += field[k];
        } else if (field[k + 1] == 'x' && k + 3 < field.size()) {
            text += static_cast<char>(std::stoi(field.substr(k + 2, 2), nullptr, 16));
            k += 3;
        } else {
            text += field[k + 1] == 't' ? '\t' : field[k + 1];
            ++k;
        }
    }
    return text;
}

// The fragments of the runs in tests/run_links.tsv, as the page's own script makes them for the
// same entries (web/run_link.js, whose test reads the same table), so that the page replays
// what dots-check links to.
TEST(checker, links_to_a_run_as_the_page_makes_them) {
    std::ifstream table(DOTS_SOURCE_DIR "/tests/run_links.tsv");
    ASSERT_TRUE(table) << "tests/run_links.tsv";
    std::size_t rows = 0;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            std::size_t tab = line.find('\t', start);
            fields.push_back(unescaped(line.substr(start, tab - start)));
            if (tab == std::string::npos) {
                break;
            }
            start = tab + 1;
        }
        bool input_ends = fields.size() > 1 && fields.back() == "\x04";
        std::vector<std::string> entries(fields.begin() + 1, fields.end() - (input_ends ? 1 : 0));
        EXPECT_EQ(run_fragment(entries, input_ends), fields[0]) << line;
        ++rows;
    }
    EXPECT_GT(rows, 0U);
    EXPECT_EQ(page_link("https://example.org/dots/#v1:0:811c9dc5:", {"a"}, false),
              "https://example.org/dots/#v1:2:ff248b00:a,");
}

// A script whose #! line names an interpreter that is not there: the interpreter is told, not the
// script, which is there.
TEST(checker, names_the_missing_interpreter_of_a_script) {
    scratch_folder folder;
    std::string path = folder.file("script");
    std::ofstream(path) << "#!/nonexistent/python3 -u\nprint('Enter number')\n";
    chmod(path.c_str(), 0755);
    for (bool boxed : {false, true}) {
        SCOPED_TRACE(boxed ? "in a box" : "without one");
        checked run = check({path}, 120s, {}, {}, boxed);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, "dots-check: cannot run '" + path +
                                  "': its interpreter '/nonexistent/python3', named by its #! "
                                  "line: No such file or directory\n");
    }
}

// A program that the system stops starting after the first case, as a full machine may: no
// report, rather than one in which the cases it never ran pass.
TEST(checker, refuses_a_program_that_stops_starting) {
    scratch_folder folder;
    std::string path = folder.file("runs-once");
    std::ofstream(path) << "#!/bin/sh\nchmod -x \"$0\"\nexec '" DOTS_PATH "'\n";
    chmod(path.c_str(), 0755);
    checked run = check({"--group", "wrong-numbers", "--cases", "0", "--jobs", "1", path});
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "dots-check: cannot run '" + path + "': Permission denied\n");
}

// --list names each case with its group and entries, and runs nothing; --save writes each
// case's entries and dots's output, as judging systems take them.
TEST(checker, lists_and_saves_the_cases) {
    checked listed = check({"--list", "--group", "wrong-numbers", "--cases", "0"});
    EXPECT_EQ(listed.status, 0);
    EXPECT_NE(listed.output.find("work_numbers_7_8_9\twrong-numbers\t\"7\" \"8\" \"9\" \"0\"\n"),
              std::string::npos)
        << listed.output;
    // Generated cases are numbered from 001, as the replay lines name them; and a seed gives the
    // same cases with every standard library.
    checked generated = check({"--list", "--group", "wrong-numbers", "--cases", "1"});
    EXPECT_NE(generated.output.find("\ngenerated_001_1_wrong_then_work_1\twrong-numbers\t\"0\" "
                                    "\"1\" \"8\" \"-8.937820e4\" \"0.675e-8\" \"60.913173\" "),
              std::string::npos)
        << generated.output;
    EXPECT_EQ(generated.output.find("generated_000"), std::string::npos) << generated.output;
    scratch_folder folder;
    checked saved = check({"--save", folder.file("cases"), "--case", "work_numbers_7_8_9"});
    EXPECT_EQ(saved.status, 0) << saved.errors;
    EXPECT_EQ(contents(folder.file("cases/work_numbers_7_8_9.in")), "7\n8\n9\n0\n");
    EXPECT_EQ(contents(folder.file("cases/work_numbers_7_8_9.ans")),
              text::ask + text::ask + text::ask + text::ready + "Wrong number!\n" +
                  text::destroyed);
}

// --case shows dots's transcript and the program's, each entry after its prompt, and the report.
// Every saved answer is one that a plain comparison can hold a passing program to: here one that
// ends at once where a read fails, as the works' text allows. The cases held only up to the
// failure are apart, with what the output begins with.
TEST(checker, saves_only_answers_that_a_passing_program_gives) {
    scratch_folder folder;
    std::string saved = folder.file("cases");
    ASSERT_EQ(check({"--save", saved, "--cases", "20"}).status, 0);
    int answers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(saved)) {
        std::string path = entry.path().string();
        if (entry.path().extension() != ".in") {
            continue;
        }
        child_options_t options;
        options.argv = {fixture("dots_in_c_ends_at_a_failed_read")};
        options.input_file = path;
        child_process_t program(options);
        ASSERT_TRUE(program.wait_for_end(child_process_t::clock::now() + patience));
        std::string stem = path.substr(0, path.size() - 3);
        EXPECT_EQ(program.output(), contents(stem + ".ans")) << path;
        ++answers;
    }
    EXPECT_GE(answers, 40);
    std::string apart = saved + "/held-to-the-failure/work_1_input_ends_before_entry_2";
    EXPECT_EQ(contents(apart + ".in"), "1\n");
    EXPECT_EQ(contents(apart + ".head"), text::ask + text::ready + "Enter number of dots:")
        << contents(apart + ".head");
    EXPECT_FALSE(std::filesystem::exists(apart + ".ans"));
}

TEST(checker, shows_both_transcripts_of_one_case) {
    checked run = check({"--case", "work_numbers_7_8_9", "--console", "pipes",
                         fixture("dots_in_cpp_no_wrong_number")});
    // and, where the program goes wrong at its first entry, its own to its end
    checked echoed = check({"--case", "work_1_three_dots_as_in_the_readme", "--console", "pipes",
                            DOTS_PATH, "--echo"});
    EXPECT_NE(echoed.output.find(text::destroyed + "\nFAIL "), std::string::npos) << echoed.output;
    EXPECT_EQ(run.status, 1);
    std::string typed = "Enter number of required work (1 or 2):7\nEnter number of required work "
                        "(1 or 2):8\nEnter number of required work (1 or 2):9\n" +
                        text::ready;
    EXPECT_NE(run.output.find("dots, as a terminal shows it:\n" + typed + "Wrong number!\n0\n" +
                              text::destroyed),
              std::string::npos)
        << run.output;
    // Past the line where it goes wrong, "Wrong number!" missing, to its end.
    EXPECT_NE(run.output.find(typed + "0\n" + text::destroyed + "\nFAIL "), std::string::npos)
        << run.output;
    EXPECT_TRUE(text::ends_with(run.output, "0 passed, 1 failed\n")) << run.output;
}

// The reports, read back by the tools of their field; each names the version, the seed and the
// consoles.
// TAP's points numbered 1 to N in their order, as the plan says: prove takes other numbers, and
// a stricter reader of TAP does not.
TEST(checker, numbers_its_tap_points_as_its_plan_says) {
    checked run = check({"--tap", "--group", "wrong-numbers", "--cases", "0", DOTS_PATH});
    EXPECT_EQ(run.status, 0);
    std::istringstream lines(run.output);
    std::string plan;
    int points = 0;
    for (std::string line; std::getline(lines, line);) {
        if (text::starts_with(line, "1..")) {
            plan = line;
        }
        bool passed = text::starts_with(line, "ok ");
        if (passed || text::starts_with(line, "not ok ")) {
            ++points;
            std::string number = std::to_string(points);
            EXPECT_EQ(line.substr(passed ? 3 : 7, number.size() + 1), number + " ") << line;
        }
    }
    EXPECT_GT(points, 0);
    EXPECT_EQ(plan, "1.." + std::to_string(points));
}

// JUnit's XML holds a failure as the report for people shows it, line by line, escaped only as
// XML needs: xmllint reads the file, and gives back the text.
TEST(checker, escapes_what_its_junit_report_holds) {
    if (std::system("xmllint --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xmllint is missing";
    }
    scratch_folder folder;
    std::string junit = folder.file("report.xml");
    std::string odd = "a&b<c\"d'e>";
    checked run = check({"--case", "work_1_count_0", "--junit", junit, "--", "/bin/sh", "-c",
                         "printf '%s\\n' \"$0\"", odd});
    EXPECT_EQ(run.status, 1) << run.errors;
    std::string out = folder.file("out");
    std::string query = "xmllint --xpath 'string(//failure)' '" + junit + "' >'" + out + "' 2>&1";
    EXPECT_EQ(std::system(query.c_str()), 0) << contents(out);
    // The failure's lines as the report for people has them, each on a line of its own.
    std::string failure = contents(out);
    EXPECT_NE(failure.find("\nexpected (dots):\n"), std::string::npos) << failure;
    EXPECT_NE(failure.find("\nactual:\n"), std::string::npos) << failure;
    EXPECT_NE(failure.find(" \"a&b<c\\\"d'e>\\n\"\n"), std::string::npos) << failure;
    EXPECT_NE(run.output.find(" \"a&b<c\\\"d'e>\\n\"\n"), std::string::npos) << run.output;
}

// A case scores nothing in results.json where it fails on either console, whichever was held
// last: this program fails over pipes and passes on a terminal.
TEST(checker, scores_a_case_by_both_its_consoles) {
    if (std::string(DOTS_PYTHON).empty()) {
        GTEST_SKIP() << "python3 is missing";
    }
    scratch_folder folder;
    std::string results = folder.file("results.json");
    checked run = check({"--case", "work_1_three_dots_as_in_the_readme", "--wait", "0.3",
                         "--gradescope", results, fixture("dots_in_c_unflushed")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("1 passed, 1 failed"), std::string::npos) << run.output;
    std::string out = folder.file("out");
    std::string read = std::string(DOTS_PYTHON) +
                       " -c \"import json, sys; r = json.load(open(sys.argv[1])); "
                       "print([(t['score'], t['status']) for t in r['tests']], r['score'])\" '" +
                       results + "' >'" + out + "' 2>&1";
    EXPECT_EQ(std::system(read.c_str()), 0) << contents(out);
    EXPECT_EQ(contents(out), "[(0, 'failed')] 0\n");
}

TEST(checker, reports_read_cleanly_by_the_tools_of_their_field) {
    if (std::system("prove --version >/dev/null 2>&1 && xmllint --version >/dev/null 2>&1") != 0 ||
        std::string(DOTS_PYTHON).empty()) {
        GTEST_SKIP() << "prove, xmllint or python3 is missing";
    }
    scratch_folder folder;
    std::string tap = folder.file("report.tap");
    std::string junit = folder.file("report.xml");
    std::string results = folder.file("results.json");
    // In a box, as a grader runs it: the reports' files out of the program's sight.
    checked run = check({"--tap", "--group", "wrong-numbers", "--cases", "0", "--junit", junit,
                         "--gradescope", results, fixture("dots_in_cpp_no_wrong_number")},
                        120s, {}, {}, true);
    EXPECT_EQ(run.status, 1);
    std::ofstream(tap) << run.output;
    std::string header = "# dots-check " DOTS_VERSION ": " +
                         fixture("dots_in_cpp_no_wrong_number") +
                         " against dots, seed 20261217, over pipes and on a terminal\n";
    EXPECT_NE(run.output.find(header), std::string::npos) << run.output;
    // 7 cases in 2 consoles, of which one case fails in both.
    auto command = [&](const std::string& line) {
        std::string out = folder.file("out");
        int status = std::system((line + " >'" + out + "' 2>&1").c_str());
        return std::make_pair(status, contents(out));
    };
    auto [proved, summary] = command("prove --exec cat '" + tap + "'");
    EXPECT_NE(proved, 0);
    EXPECT_NE(summary.find("Failed 2/14 subtests"), std::string::npos) << summary;
    auto [linted, lint] = command("xmllint --noout '" + junit + "'");
    EXPECT_EQ(linted, 0) << lint;
    auto [counted, count] =
        command("xmllint --xpath 'concat(count(//testsuite), \" \", count(//testcase), \" \", "
                "count(//failure[@type=\"differs\"]), \" \", /testsuites/@failures, \" \", "
                "//testsuite/@tests, \" \", //testsuite/@failures, \" \", "
                "//property[@name=\"seed\"]/@value, \" \", "
                "//property[@name=\"consoles\"]/@value, \" \", "
                "substring-before(//property[@name=\"likely mistake\"]/@value, \":\"))' '" +
                junit + "'");
    EXPECT_EQ(count, "1 14 2 2 14 2 20261217 pipes terminal no-wrong-number\n") << count;
    // The likely mistake in each failure's YAML, and in what Gradescope shows.
    EXPECT_NE(run.output.find("\n  likely_mistake: \"no-wrong-number: no \\\"Wrong number!\\\" "
                              "after three wrong work numbers\"\n"),
              std::string::npos)
        << run.output;
    auto [parsed, fields] =
        command(std::string(DOTS_PYTHON) +
                " -c \"import json, sys; r = json.load(open(sys.argv[1])); "
                "print(r['score'], len(r['tests']), sorted(set(t['status'] for t in r['tests'])), "
                "'seed 20261217' in r['output'], all(t['max_score'] == 1 and t['name'] for t in "
                "r['tests']), 'likely mistake: no-wrong-number: ' in r['output'])\" '" +
                results + "'");
    EXPECT_EQ(fields, "6 7 ['failed', 'passed'] True True True\n") << fields;
}

} // namespace
