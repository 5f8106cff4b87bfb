/*
 * Writes a run in the Test Anything Protocol: the version, a heading, the plan, then a test line
 * for each outcome, with a YAML block under those that did not pass. Notes, points and the tally
 * follow as lines starting with #, which a TAP reader takes as comments and not as results.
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

std::string test_name(const outcome_t& outcome) {
    return outcome.dialogue->name + " (" + name_of(outcome.dialogue->group) + ", " +
           name_of(outcome.console) + ")";
}

} // namespace

std::string tap_report(const run_t& run, const std::vector<outcome_t>& outcomes) {
    std::string report =
        "TAP version 13\n# " + heading(run) + "\n1.." + std::to_string(outcomes.size()) + "\n";
    // Tests are numbered from 1 to agree with the plan: three outcomes give 1..3 and the numbers
    // 1, 2, 3.
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        const outcome_t& outcome = outcomes[k];
        bool passed = outcome.result.verdict == verdict_t::pass;
        report += std::string(passed ? "ok " : "not ok ") + std::to_string(k + 1) + " - " +
                  test_name(outcome) + "\n";
        if (passed) {
            continue;
        }
        // The first line becomes the message and the rest the details, so lines_of must give at
        // least one line here.
        std::vector<std::string> lines = lines_of(run, outcome);
        report += "  ---\n  verdict: " + std::string(name_of(outcome.result.verdict)) +
                  "\n  message: " + json_string(lines[0]) + "\n";
        for (const std::string& mistake : named(run)) {
            report += "  likely_mistake: " + json_string(mistake) + "\n";
        }
        if (!run.fixed_text.empty()) {
            report += "  fixed_text_differs: " + json_string(run.fixed_text) + "\n";
        }
        report += "  details: |\n";
        for (std::size_t line = 1; line < lines.size(); ++line) {
            // Four spaces keep each line inside the literal block that "details: |" opens.
            report += "    " + lines[line] + "\n";
        }
        report += "  ...\n";
    }
    for (const std::string& note : run.notes) {
        report += "# note: " + note + "\n";
    }
    if (!run.points.empty()) {
        double score = 0;
        long long most = 0;
        for (group_t group : all_groups) {
            std::string points = points_text(run, outcomes, group);
            // A group with no points text counts neither in the score nor in the total.
            if (!points.empty()) {
                report += "# points: " + std::string(name_of(group)) + " " + points + "\n";
                score += group_score(run, outcomes, group);
                most += points_of(run, group);
            }
        }
        report += "# points: " + score_text(score) + " of " + std::to_string(most) + "\n";
    }
    return report + "# " + tally(outcomes) + "\n";
}
