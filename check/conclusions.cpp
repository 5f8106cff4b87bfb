#include "conclusions.h"

#include "diagnosis.h"
#include "expected.h"
#include "holding.h"
#include "page_link.h"
#include "report.h"
#include "shrink.h"
#include "signals.h"
#include "wording.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// The options that change a verdict, where they are not the defaults, so that a case replayed
// is held as the run held it.
std::string verdict_options(const request_t& request) {
    const settings_t& settings = request.settings;
    const settings_t defaults;
    std::string options;
    if (request.disk != request_t().disk) {
        options += " --disk " + size_text(request.disk);
    }
    if (settings.wait != defaults.wait) {
        options += " --wait " + seconds_text(settings.wait);
    }
    if (settings.timeout != defaults.timeout) {
        options += " --timeout " + seconds_text(settings.timeout);
    }
    if (settings.memory != defaults.memory) {
        options += " --memory " + size_text(settings.memory);
    }
    if (settings.processes != defaults.processes) {
        options += " --processes " + std::to_string(settings.processes);
    }
    if (settings.max_output != defaults.max_output) {
        options += " --max-output " + size_text(static_cast<long long>(settings.max_output));
    }
    if (settings.crlf) {
        options += " --crlf";
    }
    return options;
}

// Each failing group's failure with the least to type, where it can be shrunk: a program that
// had to be waited out, hung or running on after a difference, would cost that wait at each of a
// shrinking's runs, so its failure is shown as it came.
std::vector<const outcome_t*> smallest_failures(const std::vector<outcome_t>& outcomes) {
    std::vector<const outcome_t*> smallest;
    for (group_t group : all_groups) {
        const outcome_t* least = smallest_failure(outcomes, group);
        const record_t* record = least == nullptr ? nullptr : &least->result.record;
        if (record != nullptr && record->held && record->hang == hang_t::none &&
            !record->waited_out) {
            smallest.push_back(least);
        }
    }
    return smallest;
}

// A failure shrunk, and whether the dialogue found fails alike on every console the run held.
struct found_t {
    shrunk_t shrunk;
    bool alike = false;
};

// The smallest dialogue that fails as `failed` did: the same verdict and, where a mistake is
// named, one that it explains. A shrinking that cannot start its programs, once a signal has
// begun the run's end, leaves the failure as it came.
found_t shrunk_from(const request_t& request, const settings_t& settings, const outcome_t& failed,
                    const diagnosis_t& diagnosis) {
    // Enough for a hundred dots to come down to a few, halving, and their numbers to 0, within
    // about a passing run's time for a compiled program.
    constexpr std::size_t most_runs = 192;
    same_way_t same_way = [&](const case_t& dialogue, const expected_t& expected,
                              const result_t& result) {
        return result.verdict == failed.result.verdict &&
               (diagnosis.mistakes.empty() ||
                explains_failure(diagnosis.mistakes, dialogue, expected, result));
    };
    found_t found;
    try {
        found.shrunk =
            shrink(*failed.dialogue, failed.result, failed.console, settings, same_way, most_runs);
        found.alike =
            characters_to_type(found.shrunk.dialogue) < characters_to_type(*failed.dialogue);
        for (console_kind other : request.consoles) {
            if (found.alike && other != failed.console) {
                found.alike =
                    fails_alike(found.shrunk.dialogue, found.shrunk.result, other, settings);
            }
        }
    } catch (const std::exception&) {
        found = {};
        found.shrunk.dialogue = *failed.dialogue;
    }
    return found;
}

// Each failing group's smallest failure shrunk, each group in a thread of its own, where a
// smaller dialogue fails the same way.
std::vector<shrunk_failure_t> shrunk_failures(const request_t& request, const run_t& run,
                                              const std::vector<outcome_t>& outcomes,
                                              const diagnosis_t& diagnosis) {
    settings_t settings = settings_of(request);
    std::vector<const outcome_t*> smallest = smallest_failures(outcomes);
    std::vector<found_t> found(smallest.size());
    std::vector<std::thread> shrinking;
    for (std::size_t k = 0; k < smallest.size(); ++k) {
        auto shrink_one = [&, k] {
            found[k] = shrunk_from(request, settings, *smallest[k], diagnosis);
        };
        try {
            shrinking.emplace_back(shrink_one);
        } catch (const std::system_error&) {
            shrink_one(); // no thread of its own to be had: here, then
        }
    }
    for (std::thread& each : shrinking) {
        each.join();
    }
    if (signal_that_ended_the_run() != 0) {
        return {}; // what was found after the programs were ended says nothing of them
    }
    std::vector<shrunk_failure_t> shrunk;
    for (std::size_t k = 0; k < smallest.size(); ++k) {
        const case_t& from = *smallest[k]->dialogue;
        shrunk_t& less = found[k].shrunk;
        if (characters_to_type(less.dialogue) >= characters_to_type(from)) {
            continue;
        }
        less.dialogue.name = given_name;
        outcome_t outcome{&less.dialogue, smallest[k]->console, less.result, ""};
        bool both = found[k].alike && request.consoles.size() > 1;
        shrunk.push_back({from.group, both ? "on both consoles" : name_of(smallest[k]->console),
                          lines_of(run, outcome), from.name, from.entries.size(),
                          characters_to_type(from), less.dialogue, less.runs});
    }
    return shrunk;
}

// What the run is and what it has to tell: the program, the seed, the consoles, the options that
// replay a case, and the notes of what its programs did and of the signal that stopped it.
run_t run_of(const request_t& request, const std::vector<outcome_t>& outcomes, int orphans_ended,
             int caught) {
    run_t run;
    run.version = DOTS_VERSION;
    run.program = request.program;
    run.seed = request.seed;
    run.consoles = request.consoles;
    run.all = request.all;
    run.points = request.points;
    run.hidden = request.hidden;
    run.visibility = request.visibility;
    run.unboxed = !request.box ? "--no-box" : request.settings.box.missing;
    auto left = std::count_if(outcomes.begin(), outcomes.end(), [](const outcome_t& outcome) {
        return outcome.result.record.left_running;
    });
    if (std::any_of(outcomes.begin(), outcomes.end(), [](const outcome_t& outcome) {
            return outcome.result.record.prompts_on_errors;
        })) {
        run.notes.emplace_back(
            "on a terminal the program wrote its prompts to standard error, as Python's input() "
            "does there, where a person sees them: they were taken as shown");
    }
    if (left > 0 || orphans_ended > 0) {
        run.notes.push_back("the program left processes running: in the process groups of " +
                            std::to_string(left) + " dialogues, and " +
                            std::to_string(orphans_ended) +
                            " in sessions of their own; dots-check ended them");
    }
    run.options = verdict_options(request);
    run.replay = "dots-check --seed " + std::to_string(request.seed) + " --cases " +
                 std::to_string(request.generated) + run.options + " --case";
    if (caught != 0) {
        auto left = std::count_if(outcomes.begin(), outcomes.end(), [](const outcome_t& outcome) {
            return outcome.result.verdict == verdict_t::not_held;
        });
        run.notes.push_back("the run was stopped by " + signal_name(caught) + ": " +
                            std::to_string(left) + " of " + std::to_string(outcomes.size()) +
                            " dialogues were not held");
    }
    return run;
}

} // namespace

run_t conclusions_of(const request_t& request, const std::vector<case_t>& cases,
                     const std::vector<expected_t>& expected, std::vector<outcome_t>& outcomes,
                     int orphans_ended) {
    int caught = signal_that_ended_the_run();
    run_t run = run_of(request, outcomes, orphans_ended, caught);
    diagnosis_t diagnosis = diagnose(outcomes, cases, expected);
    run.mistakes = diagnosis.mistakes;
    if (!diagnosis.fixed_text.first.empty()) {
        run.fixed_text = visible(diagnosis.fixed_text.first) + " is written " +
                         visible(diagnosis.fixed_text.second);
    }
    if (caught == 0 && !one_case(request)) {
        run.shrunk = shrunk_failures(request, run, outcomes, diagnosis);
    }
    if (one_case(request)) {
        run.transcript = transcript_for(cases[0]);
    }
    for (outcome_t& outcome : outcomes) {
        if (!request.page.empty() && outcome.result.verdict != verdict_t::pass) {
            outcome.link =
                page_link(request.page, outcome.dialogue->entries, outcome.dialogue->input_ends);
        }
    }
    return run;
}
