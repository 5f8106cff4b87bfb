#pragma once

#include "records.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// What the report writers share, each format a unit of its own (human_report.cpp, tap_report.cpp,
// junit_report.cpp, gradescope_report.cpp, summary_report.cpp): the words and forms that more
// than one of them writes, and the failures as the reports for people show them.

// A text that may hold any byte, such as a program's name, with the bytes outside printable
// ASCII written as \xhh, so that every report format takes it.
std::string printable(const std::string& text);

// The program and its arguments as a shell takes them back, each word as shell_word writes it.
std::string shell_command_of(const std::vector<std::string>& program);

// The report's last words: "N passed, N failed", the dialogues held on every console.
std::string tally(const std::vector<outcome_t>& outcomes);

// A text as HTML or XML holds it: its four special characters, & < > and ", written as
// entities, and every other byte as it is.
std::string markup_text(const std::string& text);

// A text as XML holds it, line ends and all: its own special characters escaped, and each byte
// that XML cannot hold, or that may not be UTF-8, written \xhh.
std::string xml_text(const std::string& text);

// Words, a space between each.
std::string spaced(const std::vector<std::string>& words);

// A JSON string; every byte is printable ASCII by then, but for the line ends.
std::string json_string(const std::string& text);

// Each likely mistake as the reports name it: "NAME: HINT".
std::vector<std::string> named(const run_t& run);

// Why the program fails, where that is known: a line for each likely mistake, or for the fixed
// text it writes otherwise.
std::string diagnosis_lines(const run_t& run);

// A failure as the report for people shows it: a case on one console, or on both where both
// failed alike.
struct failure_t {
    const case_t* dialogue;
    std::string consoles;
    std::vector<std::string> lines;
};

// The run's failures in the order held, a case failing alike on both consoles once.
std::vector<failure_t> failures_of(const run_t& run, const std::vector<outcome_t>& outcomes);

// A group's cases that passed on every console, and how many the run held.
std::pair<std::size_t, std::size_t> cases_passed(const std::vector<outcome_t>& outcomes,
                                                 group_t group);

// A group's points where they are given, else none.
long long points_of(const run_t& run, group_t group);

// A score of points, to two decimals.
std::string score_text(double score);

// A group's score: its points times the share of its cases that passed on every console.
double group_score(const run_t& run, const std::vector<outcome_t>& outcomes, group_t group);

// "S of N", a group's score of its points, where points are given and the run held the group.
std::string points_text(const run_t& run, const std::vector<outcome_t>& outcomes, group_t group);

// A group's smallest failure shrunk, where a smaller dialogue failed the same way; or none.
const shrunk_failure_t* shrunk_of(const run_t& run, group_t group);

// A failure's lines under its name, group and consoles: the summary, then the rest indented.
std::string in_full(const std::string& name, group_t group, const std::string& consoles,
                    const std::vector<std::string>& lines);

// A shrunk failure in full, and what it was shrunk from, in how many runs.
std::string shrunk_in_full(const shrunk_failure_t& shrunk);

// A group's failure with the least to type, or none.
const failure_t* smallest_failure(const std::vector<failure_t>& failures, group_t group);

// A failure in full, under its case's name.
std::string failure_in_full(const failure_t& failure);

// A field of a CSV row: in double quotes, each of its own doubled, where it holds a comma, a
// quote or a line end.
std::string csv_field(const std::string& text);
