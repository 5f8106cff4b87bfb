#pragma once

#include "cases.h"
#include "conversation.h"
#include "mistakes.h"
#include "wording.h"

#include <string>
#include <utility>
#include <vector>

// The reports of a run of dots-check: for a person, by default, and in the forms that other
// tools read: TAP version 13, JUnit's XML and Gradescope's results.json. Each names the checker's
// version, the program, the seed and the consoles.

// A group's smallest failure, shrunk: the dialogue found, its failure's lines as a case's are,
// and what it was shrunk from.
struct shrunk_failure_t {
    group_t group;
    std::string consoles;
    std::vector<std::string> lines;
    std::string from;
    std::size_t from_entries = 0;
    std::size_t from_size = 0;
    case_t found;
    std::size_t runs = 0;
};

struct run_t {
    std::string version;
    std::vector<std::string> program;
    unsigned seed = 0;
    std::vector<console_kind> consoles;
    // The command that replays a case, but for the case's name: "dots-check --seed N ... --case";
    // a case of given entries is replayed by them.
    std::string replay;
    std::string options;
    // What the run itself has to tell, such as processes a program left running.
    std::vector<std::string> notes;
    // Why the program ran without a box, where it did: "--no-box", or what is missing.
    std::string unboxed;
    // The likely mistakes of a failing program, where one explains it; or the fixed text it writes
    // otherwise, and how: "\"Dots not found.\" is written \"No dots.\"".
    std::vector<const mistake_t*> mistakes;
    std::string fixed_text;
    // Every failure in full in the report for people (--all), not the first of each group.
    bool all = false;
    // Each group's points, where they are given: results.json then holds a test a group.
    std::vector<std::pair<group_t, long long>> points;
    // The groups whose tests Gradescope shows students only from `visibility` on.
    std::vector<group_t> hidden;
    std::string visibility;
    std::vector<shrunk_failure_t> shrunk;
};

// How much there is to type of a case: a group's failure shown first is the one with least.
std::size_t typed(const case_t& dialogue);

// One case held on one console, and how it went.
struct outcome_t {
    const case_t* dialogue;
    console_kind console;
    result_t result;
    // The page's link that replays the case's entries, where --page names the page.
    std::string link;
};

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

// The line that names the run: "dots-check 1.8.0: ./a.out against dots, seed 1, over pipes and
// on a terminal", and ", without a box (WHY)" where it ran without one.
std::string heading(const run_t& run);
