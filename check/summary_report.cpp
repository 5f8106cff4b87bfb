/*
 * Builds the CSV summary of runs: a header line, and for each run one row of its counts, its
 * groups, its mistakes and its time. Header and row both walk all_groups in the same order, so a
 * column added to one must be added to the other at the same place.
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

std::string summary_header() {
    std::string header = "program,seed,passed,failed";
    for (group_t group : all_groups) {
        header += std::string(",") + name_of(group);
    }
    return header + ",mistakes,seconds\n";
}

std::string summary_row(const run_t& run, const std::vector<outcome_t>& outcomes, double seconds) {
    std::size_t passed = 0;
    for (const outcome_t& outcome : outcomes) {
        passed += outcome.result.verdict == verdict_t::pass ? 1 : 0;
    }
    // Failed is whatever did not pass, whichever verdict it got: 10 outcomes with 7 passed give
    // 7,3.
    std::string row = csv_field(command_of(run.program)) + "," + std::to_string(run.seed) + "," +
                      std::to_string(passed) + "," + std::to_string(outcomes.size() - passed);
    for (group_t group : all_groups) {
        auto [group_passed, total] = cases_passed(outcomes, group);
        // A group without cases leaves its field empty but keeps the comma, so later columns stay
        // in place.
        row += "," + (total == 0 ? std::string()
                                 : std::to_string(group_passed) + " of " + std::to_string(total));
    }
    std::string mistakes;
    for (const mistake_t* mistake : run.mistakes) {
        mistakes += (mistakes.empty() ? "" : " ") + std::string(mistake->name);
    }
    if (!run.fixed_text.empty()) {
        mistakes += (mistakes.empty() ? "" : " ") + std::string("a fixed text");
    }
    char taken[32];
    static_cast<void>(std::snprintf(taken, sizeof taken, "%.2f", seconds));
    return row + "," + csv_field(mistakes) + "," + taken + "\n";
}
