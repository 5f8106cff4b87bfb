// The report for people alone, a row a run: made-up findings, and the report they give, text
// beside text.
#include "mistakes.h"
#include "report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const case_t count_0{"work_1_count_0", group_t::dialogue, {"1", "0", "0"}, false};
const case_t readme{"work_1_three_dots", group_t::dialogue, {"1", "3", "1", "2"}, false};
const case_t seven{"work_numbers_7_8_9", group_t::wrong_numbers, {"7", "8", "9", "0"}, false};
const case_t three{"work_numbers_3_0_2", group_t::wrong_numbers, {"3", "0", "2", "0"}, false};

// A case held on one console, with its verdict and words.
outcome_t outcome(const case_t& dialogue, console_kind console, verdict_t verdict,
                  const std::string& summary = "", const std::vector<std::string>& details = {}) {
    outcome_t made{&dialogue, console, {}, ""};
    made.result.verdict = verdict;
    made.result.summary = summary;
    made.result.details = details;
    return made;
}

run_t a_run() {
    run_t run;
    run.version = "9.9";
    run.program = {"./a.out"};
    run.seed = 7;
    run.consoles = {console_kind::pipes, console_kind::terminal};
    run.replay = "dots-check --seed 7 --case";
    return run;
}

const std::vector<std::string> wrong = {"expected (dots):", "     1 \"Enter\"",
                                        "actual:", "     1 \"enter\""};

// The first line of every row's report.
const std::string heading_line =
    "dots-check 9.9: ./a.out against dots, seed 7, over pipes and on a terminal\n";

// work_1_count_0 in full on pipes, then the wrong-numbers failure of its kind named, the rest
// counted.
const std::string count_0_then_seven_named =
    "FAIL work_1_count_0 (dialogue, pipes): differs at line 1, column 1\n"
    "    expected (dots):\n"
    "         1 \"Enter\"\n"
    "    actual:\n"
    "         1 \"enter\"\n"
    "    replay: dots-check --seed 7 --case work_1_count_0 ./a.out\n"
    "FAIL work_numbers_7_8_9 (wrong-numbers, pipes): differs at line 1, column 1, as shown for "
    "dialogue above\n"
    "and 1 more failure: --all shows it in full\n";

struct report_row {
    const char* name;
    std::vector<outcome_t> outcomes;
    // What the run found besides: a mistake named, by its name.
    const char* mistake;
    std::string report;
};

const report_row rows[] = {
    {"all_passed",
     {outcome(count_0, console_kind::pipes, verdict_t::pass),
      outcome(count_0, console_kind::terminal, verdict_t::pass)},
     "",
     heading_line + "dialogue       1 of 1\n"
                    "2 passed, 0 failed\n"},
    // Alike on both consoles, told once; the group's other failure a line, as no mistake
    // explains them.
    {"a_failure_on_both_consoles",
     {outcome(count_0, console_kind::pipes, verdict_t::differs, "differs at line 1, column 1",
              wrong),
      outcome(count_0, console_kind::terminal, verdict_t::differs, "differs at line 1, column 1",
              wrong),
      outcome(readme, console_kind::pipes, verdict_t::hung, "hung: it did not end"),
      outcome(readme, console_kind::terminal, verdict_t::pass)},
     "",
     heading_line +
         "FAIL work_1_count_0 (dialogue, on both consoles): differs at line 1, column 1\n"
         "    expected (dots):\n"
         "         1 \"Enter\"\n"
         "    actual:\n"
         "         1 \"enter\"\n"
         "    replay: dots-check --seed 7 --case work_1_count_0 ./a.out\n"
         "also FAIL work_1_three_dots (pipes): hung: it did not end\n"
         "dialogue       0 of 2\n"
         "1 passed, 3 failed\n"},
    // A failure of the kind shown for another group is named, not shown again; with a mistake
    // named, the others are counted.
    {"a_kind_shown_above",
     {outcome(count_0, console_kind::pipes, verdict_t::differs, "differs at line 1, column 1",
              wrong),
      outcome(readme, console_kind::pipes, verdict_t::differs, "differs at line 1, column 1",
              wrong),
      outcome(seven, console_kind::pipes, verdict_t::differs, "differs at line 1, column 1",
              wrong)},
     "no-wrong-number",
     heading_line + count_0_then_seven_named +
         "dialogue       0 of 2\n"
         "wrong-numbers  0 of 1\n"
         "likely mistake: no-wrong-number: no \"Wrong number!\" after three wrong work numbers\n"
         "0 passed, 3 failed\n"},
    // With no mistake named, a group whose failure is of a kind shown above lists none of its
    // others: they are counted.
    {"others_of_a_kind_shown_above",
     {outcome(count_0, console_kind::pipes, verdict_t::differs, "differs at line 1, column 1",
              wrong),
      outcome(seven, console_kind::pipes, verdict_t::differs, "differs at line 1, column 1", wrong),
      outcome(three, console_kind::pipes, verdict_t::differs, "differs at line 1, column 1",
              wrong)},
     "",
     heading_line + count_0_then_seven_named +
         "dialogue       0 of 1\n"
         "wrong-numbers  0 of 2\n"
         "0 passed, 3 failed\n"},
};

class human : public testing::TestWithParam<report_row> {};

TEST_P(human, report_of_its_findings) {
    const report_row& row = GetParam();
    run_t run = a_run();
    for (const mistake_t& mistake : typical_mistakes()) {
        if (std::string(mistake.name) == row.mistake) {
            run.mistakes.push_back(&mistake);
        }
    }
    EXPECT_EQ(human_report(run, row.outcomes), row.report);
}

INSTANTIATE_TEST_SUITE_P(report, human, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<report_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
