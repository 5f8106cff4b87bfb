/*
 * Builds the JSON that Gradescope reads as a run's results, by hand, from the outcomes and the
 * run's settings. With points set, the tests are the groups, scored by group_score; without them,
 * each case is a test worth 1. Either way the chosen function returns the tests' text and adds to
 * a score held by gradescope_report, which then puts the total and the run's notes and tally
 * around them.
 */
#include "report.h"
#include "report_parts.h"

#include "mistakes.h"
#include "verdict.h"
#include "wording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// Whether the group's tests are kept from students until their visibility.
bool hidden(const run_t& run, group_t group) {
    return std::find(run.hidden.begin(), run.hidden.end(), group) != run.hidden.end();
}

// `score` and `max_score` go in unquoted, so they must already be texts of JSON numbers; the name
// and output are quoted by json_string. Visibility is written only for a hidden group, and is
// otherwise left out.
std::string gradescope_test(const run_t& run, const std::string& name, group_t group,
                            const std::string& score, const std::string& max_score, bool passed,
                            const std::string& output) {
    return "    {\"name\": " + json_string(name) + ", \"score\": " + score +
           ", \"max_score\": " + max_score +
           ", \"status\": " + (passed ? "\"passed\"" : "\"failed\"") +
           (hidden(run, group) ? ", \"visibility\": " + json_string(run.visibility) : "") +
           ", \"output\": " + json_string(output) + "}";
}

// With points, a test a group: its score, its cases passed, its failure with the least to type
// in full and why the program fails.
std::string gradescope_group_tests(const run_t& run, const std::vector<outcome_t>& outcomes,
                                   double& score) {
    std::vector<failure_t> failures = failures_of(run, outcomes);
    std::string tests;
    for (group_t group : all_groups) {
        auto [passed, total] = cases_passed(outcomes, group);
        // A group that no case was held for gives no test, so its points do not appear as a
        // maximum either.
        if (total == 0) {
            continue;
        }
        std::string output = std::to_string(passed) + " of " + std::to_string(total) +
                             " cases passed on every console\n";
        const failure_t* first = smallest_failure(failures, group);
        const shrunk_failure_t* shrunk = shrunk_of(run, group);
        // A shrunk failure, where the run has one for the group, takes the place of the smallest
        // one found; a group with neither shows its count alone.
        if (shrunk != nullptr) {
            output += shrunk_in_full(*shrunk) + diagnosis_lines(run);
        } else if (first != nullptr) {
            output += failure_in_full(*first) + diagnosis_lines(run);
        }
        double scored = group_score(run, outcomes, group);
        score += scored;
        tests += std::string(tests.empty() ? "" : ",\n") +
                 gradescope_test(run, name_of(group), group, score_text(scored),
                                 std::to_string(points_of(run, group)), passed == total, output);
    }
    return tests;
}

// Without points, a test for each case, over every console it was held on: passed only where
// all passed.
std::string gradescope_case_tests(const run_t& run, const std::vector<outcome_t>& outcomes,
                                  double& score) {
    std::string tests;
    // No step here: the inner loop moves k past one case's outcomes, and runs at least once as the
    // first matches itself. Outcomes of a case must stand side by side, since a case is told by
    // its pointer and a later stray one would start a second test.
    for (std::size_t k = 0; k < outcomes.size();) {
        const case_t* dialogue = outcomes[k].dialogue;
        bool passed = true;
        std::string output;
        for (; k < outcomes.size() && outcomes[k].dialogue == dialogue; ++k) {
            const outcome_t& outcome = outcomes[k];
            passed = passed && outcome.result.verdict == verdict_t::pass;
            output += std::string(name_of(outcome.console)) + ": " +
                      name_of(outcome.result.verdict) + "\n";
            if (outcome.result.verdict != verdict_t::pass) {
                for (const std::string& line : lines_of(run, outcome)) {
                    output += "    " + line + "\n";
                }
            }
        }
        // All or nothing: a case that passes on two consoles and fails on a third adds 0, and its
        // output lists all three verdicts.
        score += passed ? 1 : 0;
        tests += std::string(tests.empty() ? "" : ",\n") +
                 gradescope_test(run, dialogue->name + " (" + name_of(dialogue->group) + ")",
                                 dialogue->group, passed ? "1" : "0", "1", passed, output);
    }
    return tests;
}

} // namespace

std::string gradescope_report(const run_t& run, const std::vector<outcome_t>& outcomes) {
    double score = 0;
    // Both functions fill `score` by reference, so this has to run before the total is written
    // below.
    std::string tests = run.points.empty() ? gradescope_case_tests(run, outcomes, score)
                                           : gradescope_group_tests(run, outcomes, score);
    std::string notes_text;
    for (const std::string& note : run.notes) {
        notes_text += "note: " + note + "\n";
    }
    notes_text += diagnosis_lines(run);
    // Without points the score is a count of cases, so the cast to long drops no fraction: 3
    // passed gives "3".
    return "{\n  \"score\": " +
           (run.points.empty() ? std::to_string(static_cast<long>(score)) : score_text(score)) +
           ",\n  \"output\": " +
           json_string(heading(run) + "\n" + notes_text + tally(outcomes) + "\n") +
           ",\n  \"tests\": [\n" + tests + "\n  ]\n}\n";
}
