#include "report.h"
#include "report_parts.h"

#include "conversation.h"
#include "mistakes.h"
#include "verdict.h"
#include "wording.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// Each group that the run held, its cases that passed on every console of the total.
std::string table_of_groups(const std::vector<outcome_t>& outcomes) {
    std::string table;
    for (group_t group : all_groups) {
        auto [passed, total] = cases_passed(outcomes, group);
        if (total > 0) {
            char row[64];
            static_cast<void>(std::snprintf(row, sizeof row, "%-14s %zu of %zu\n", name_of(group),
                                            passed, total));
            table += row;
        }
    }
    return table;
}

// What a failure shown in full tells, as a kind: its summary, and the lines of the output that
// it differs in, or of the prompt awaited; not its replay, its entries or the lines after.
// Failures of a kind are shown in full once, the others of it a line.
std::vector<std::string> kind_of(const std::vector<std::string>& lines) {
    std::vector<std::string> kind = {lines[0]};
    for (std::size_t k = 1; k < lines.size(); ++k) {
        bool first_of_a_side = lines[k - 1] == "expected (dots):" || lines[k - 1] == "actual:";
        if (first_of_a_side || lines[k].rfind("awaited: ", 0) == 0) {
            kind.push_back(lines[k]);
        }
    }
    return kind;
}

// The kinds of failure shown in full so far, each with its group.
using kinds_shown_t = std::vector<std::pair<group_t, std::vector<std::string>>>;

// A group's failures as the report shows them: its first in full, the shrunk one where there
// is one, or a line naming the group above that showed one of its kind; then a few more a line
// each. Adds to `not_shown` the failures left to the table.
std::string group_failures(const run_t& run, group_t group,
                           const std::vector<const failure_t*>& of_group,
                           const std::vector<failure_t>& failures, kinds_shown_t& shown_in_full,
                           std::size_t& not_shown) {
    // Of a group's failures past the first, so many are listed a line each, where no mistake is
    // named that explains them all; the rest are counted in the table.
    const std::size_t listed = run.mistakes.empty() ? 2 : 0;
    // The group has failures: its smallest is one of them.
    const failure_t* first = smallest_failure(failures, group);
    const shrunk_failure_t* shrunk = shrunk_of(run, group);
    if (first == nullptr && shrunk == nullptr) {
        return "";
    }
    // The shrunk failure is shown first, and the failure it was shrunk from counted with the
    // others.
    const std::vector<std::string>& lines = shrunk != nullptr ? shrunk->lines : first->lines;
    std::string name = shrunk != nullptr ? "shrunk from " + shrunk->from : first->dialogue->name;
    const std::string& consoles = shrunk != nullptr ? shrunk->consoles : first->consoles;
    auto same = std::find_if(shown_in_full.begin(), shown_in_full.end(),
                             [&](const auto& shown) { return shown.second == kind_of(lines); });
    bool new_kind = same == shown_in_full.end();
    std::string text;
    if (!new_kind) {
        text = in_full(name, group, consoles,
                       {lines[0] + ", as shown for " + name_of(same->first) + " above"});
    } else {
        text = shrunk != nullptr ? shrunk_in_full(*shrunk) : failure_in_full(*first);
        shown_in_full.emplace_back(group, kind_of(lines));
    }
    if (shrunk != nullptr) {
        first = nullptr;
    }
    // A group whose failure is of a kind shown above lists none of its others: they are most
    // often of that kind too, and the table counts them.
    std::size_t shown = 0;
    std::size_t listing = new_kind ? listed : 0;
    for (const failure_t* failure : of_group) {
        if (failure != first && shown < listing) {
            text += "also FAIL " + failure->dialogue->name + " (" + failure->consoles +
                    "): " + failure->lines[0] + "\n";
            ++shown;
        }
    }
    not_shown += of_group.size() - shown - (first == nullptr ? 0 : 1);
    return text;
}

bool text_ends_a_line(const std::string& text) {
    return !text.empty() && text.back() == '\n';
}

// --case NAME: both whole transcripts, so that a student can replay the case by hand.
std::string transcripts(const run_t& run, const std::vector<outcome_t>& outcomes) {
    const case_t& dialogue = *outcomes.front().dialogue;
    std::string shown = "case " + dialogue.name + " (" + name_of(dialogue.group) +
                        "): " + entries_shown(dialogue) + "\n\ndots, as a terminal shows it:\n" +
                        run.transcript;
    for (const outcome_t& outcome : outcomes) {
        std::string program = transcript_of(outcome.result.record);
        shown += "\n" + command_of(run.program) +
                 (outcome.console == console_kind::pipes ? ", over pipes" : ", on a terminal") +
                 ", each entry where it was sent: " + name_of(outcome.result.verdict) + "\n" +
                 program + (text_ends_a_line(program) ? "" : "\n");
    }
    return shown + "\n";
}

} // namespace

std::string human_report(const run_t& run, const std::vector<outcome_t>& outcomes) {
    std::string report = heading(run) + "\n";
    if (!run.transcript.empty()) {
        report += transcripts(run, outcomes);
    }
    std::vector<failure_t> failures = failures_of(run, outcomes);
    std::size_t not_shown = 0;
    kinds_shown_t shown_in_full;
    for (group_t group : all_groups) {
        std::vector<const failure_t*> of_group;
        for (const failure_t& failure : failures) {
            if (failure.dialogue->group == group) {
                of_group.push_back(&failure);
            }
        }
        if (of_group.empty()) {
            continue;
        }
        if (run.all) {
            for (const failure_t* failure : of_group) {
                report += failure_in_full(*failure);
            }
            continue;
        }
        report += group_failures(run, group, of_group, failures, shown_in_full, not_shown);
    }
    if (not_shown > 0) {
        report += "and " + std::to_string(not_shown) +
                  (not_shown == 1 ? " more failure: --all shows it in full\n"
                                  : " more failures: --all shows every one in full\n");
    }
    for (const std::string& note : run.notes) {
        report += "note: " + note + "\n";
    }
    return report + table_of_groups(outcomes) + diagnosis_lines(run) + tally(outcomes) + "\n";
}
