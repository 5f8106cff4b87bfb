#pragma once

#include "cases.h"
#include "records.h"

#include <string>
#include <utility>
#include <vector>

// The reports of a run of dots-check: for a person, by default, and in the forms that other
// tools read: TAP version 13, JUnit's XML and Gradescope's results.json. Each names the checker's
// version, the program, the seed and the consoles.

// How much there is to type of a case: a group's failure shown first is the one with least.
std::size_t characters_to_type(const case_t& dialogue);

// A group's failure with the least to type, the one its report shows first; null where the group
// has none.
const outcome_t* smallest_failure(const std::vector<outcome_t>& outcomes, group_t group);

// The program and its arguments as a report writes them, each byte outside printable ASCII as
// \xhh.
std::string command_of(const std::vector<std::string>& program);

// The summary and details of a failed outcome as lines, and the replay and the link.
std::vector<std::string> lines_of(const run_t& run, const outcome_t& outcome);

// A word as a POSIX shell reads it back: as it is where it is plain, else in single quotes.
std::string shell_word(const std::string& word);

// The command that holds exactly these entries again, in the case's group, with the run's
// `options` that change a verdict, but for the program.
std::string replay_of_entries(const case_t& dialogue, const std::string& options);

// "pipes" or "terminal".
const char* name_of(console_kind console);

// For each group, its first failure in full (the one with the shortest entries), a failure
// alike on both consoles once, the others a line each, up to a few, or counted; every one in
// full with `all`. Then a table of the groups, each "NAME  PASSED of TOTAL" by cases, why the
// program fails where that is known, and the last line, "N passed, N failed", alone on its line.
std::string human_report(const run_t& run, const std::vector<outcome_t>& outcomes);
std::string tap_report(const run_t& run, const std::vector<outcome_t>& outcomes);
std::string junit_report(const run_t& run, const std::vector<outcome_t>& outcomes);
std::string gradescope_report(const run_t& run, const std::vector<outcome_t>& outcomes);

// The run as a row of a CSV table, for a class's runs in one file: the program, the seed, the
// dialogues passed and failed, each group's cases passed of those held, the likely mistakes and
// the seconds the run took; and the table's header.
std::string summary_header();
std::string summary_row(const run_t& run, const std::vector<outcome_t>& outcomes, double seconds);

// The line that names the run: "dots-check 1.9.0: ./a.out against dots, seed 1, over pipes and
// on a terminal", and ", without a box (WHY)" where it ran without one.
std::string heading(const run_t& run);
