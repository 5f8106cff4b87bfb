#include "run.h"

#include "conversation.h"
#include "diagnosis.h"
#include "expected.h"
#include "page_link.h"
#include "report.h"
#include "shrink.h"
#include "verdict.h"
#include "wording.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <thread>

namespace {

using clock = std::chrono::steady_clock;

// Whether one case is asked for, by its name or by its entries, to be read whole.
bool one_case(const request_t& request) {
    return !request.only_case.empty() || !request.entries.empty();
}

// The cases the request names, in order: the fixed ones, then the generated ones.
std::vector<case_t> chosen_cases(const request_t& request) {
    if (!request.entries.empty()) {
        group_t group = request.groups.empty() ? group_t::dialogue : request.groups[0];
        return {case_t{given_name, group, request.entries, request.input_ends}};
    }
    std::vector<case_t> all = fixed_cases();
    std::vector<case_t> generated = generated_cases(request.seed, request.generated);
    all.insert(all.end(), generated.begin(), generated.end());
    std::vector<case_t> chosen;
    for (const case_t& each : all) {
        bool in_group =
            (request.groups.empty() ||
             std::count(request.groups.begin(), request.groups.end(), each.group) > 0) &&
            std::count(request.skipped.begin(), request.skipped.end(), each.group) == 0;
        if (in_group && (request.only_case.empty() || each.name == request.only_case)) {
            chosen.push_back(each);
        }
    }
    return chosen;
}

bool text_ends_a_line(const std::string& text) {
    return !text.empty() && text.back() == '\n';
}

std::string entries_shown(const case_t& dialogue) {
    std::string shown;
    for (const std::string& entry : dialogue.entries) {
        shown += (shown.empty() ? "" : " ") + visible(entry);
    }
    return shown + (dialogue.input_ends ? " (then the input ends)" : "");
}

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::cerr << "dots-check: cannot write '" << path << "': " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}

// Adds a row to a table's file, with the header first where the file is new or empty.
bool add_to_file(const std::string& path, const std::string& header, const std::string& row) {
    std::error_code unknown;
    bool fresh =
        !std::filesystem::exists(path, unknown) || std::filesystem::file_size(path, unknown) == 0;
    std::ofstream file(path, std::ios::binary | std::ios::app);
    file << (fresh ? header : "") << row;
    file.close();
    if (!file) {
        std::cerr << "dots-check: cannot write '" << path << "': " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}

// A report's file, tried before any case is held, so that a run of minutes is not lost to a file
// that cannot be written: opened to add to, which keeps what it holds, and removed again where
// the try made it.
bool writable(const std::string& path) {
    std::error_code unknown;
    bool there = std::filesystem::exists(path, unknown);
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file) {
        std::cerr << "dots-check: cannot write '" << path << "': " << std::strerror(errno) << "\n";
        return false;
    }
    file.close();
    if (!there) {
        static_cast<void>(std::remove(path.c_str()));
    }
    return true;
}

// Each case as a judge that compares whole outputs takes it: NAME.in and NAME.ans. A case held
// only up to where its input ends or fails has no whole answer that a right program must give,
// so it goes apart, into held-to-the-failure/, with NAME.head: what dots writes up to there,
// which such a program's output begins with.
bool save_cases(const std::string& folder, const std::vector<case_t>& cases,
                const std::vector<expected_t>& expected) {
    const std::string apart = folder + "/held-to-the-failure";
    for (const std::string& made : {folder, apart}) {
        if (mkdir(made.c_str(), 0777) != 0 && errno != EEXIST) {
            std::cerr << "dots-check: cannot make the folder '" << made
                      << "': " << std::strerror(errno) << "\n";
            return false;
        }
    }
    for (std::size_t k = 0; k < cases.size(); ++k) {
        std::string input;
        for (const std::string& entry : cases[k].entries) {
            input += entry + "\n";
        }
        bool whole = !held_only_up_to_the_failure(cases[k].group);
        std::string stem = (whole ? folder : apart) + "/" + cases[k].name;
        std::string answer =
            whole ? expected[k].output : expected[k].output.substr(0, expected[k].held);
        if (!write_file(stem + ".in", input) ||
            !write_file(stem + (whole ? ".ans" : ".head"), answer)) {
            return false;
        }
    }
    return true;
}

// The box a program is held in: out of its sight, the folder dots-check was started in, where a
// teacher's files most often are, and the folders of the reports and cases it writes.
box_plan_t box_plan_of(const request_t& request) {
    box_plan_t plan;
    plan.disk_bytes = request.disk;
    plan.processes = request.settings.processes;
    std::error_code unknown;
    plan.hidden.push_back(std::filesystem::current_path(unknown).string());
    for (const std::string& file : {request.junit, request.gradescope, request.summary}) {
        if (!file.empty()) {
            plan.hidden.push_back(std::filesystem::absolute(file, unknown).parent_path().string());
        }
    }
    if (!request.save.empty()) {
        plan.hidden.push_back(std::filesystem::absolute(request.save, unknown).string());
    }
    return plan;
}

// The settings a case is held with: the program as its box is given it, where it has one.
settings_t settings_of(const request_t& request) {
    settings_t settings = request.settings;
    settings.program =
        settings.box.command.empty() ? request.program : boxed_program(request.program);
    return settings;
}

// Holds the outcomes at `chosen`, `jobs` at a time. Where the system will not start one more
// thread or program at once (no descriptor, process or memory left), the case goes back to wait
// and its worker stops: the others go on, fewer at once, and what is left is held here, one at
// a time, once what programs left behind has been ended. A case that cannot be held even then
// ends the run, with the reason. Once a signal has begun the run's end, no case is begun.
void hold_at_once(const std::vector<std::size_t>& chosen, int jobs,
                  const std::function<void(std::size_t)>& hold) {
    std::mutex lock;
    std::deque<std::size_t> waiting(chosen.begin(), chosen.end());
    auto next = [&](std::size_t& k) {
        std::lock_guard<std::mutex> guard(lock);
        if (waiting.empty() || signal_that_ended_the_run() != 0) {
            return false;
        }
        k = waiting.front();
        waiting.pop_front();
        return true;
    };
    auto work = [&] {
        for (std::size_t k = 0; next(k);) {
            try {
                hold(k);
            } catch (const std::exception&) {
                std::lock_guard<std::mutex> guard(lock);
                waiting.push_front(k);
                return;
            }
        }
    };
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(jobs));
    for (int k = 0; k < jobs && k < static_cast<int>(chosen.size()); ++k) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no thread to be had: fewer at once
        }
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (std::size_t k = 0; next(k);) {
        try {
            hold(k);
        } catch (const std::exception&) {
            if (signal_that_ended_the_run() != 0) {
                return;
            }
            end_what_programs_left();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            hold(k);
        }
    }
}

void not_held(outcome_t& outcome, const std::string& why) {
    outcome.result = {};
    outcome.result.record.held = false;
    outcome.result.verdict = verdict_t::not_held;
    outcome.result.summary = "not held: " + why;
}

// Holds every case on every console, `jobs` at a time, the outcomes in case order. Each group's
// first case is held first, on every console: where it hung on each, the group's other cases are
// not held, since each would cost the whole wait again, and are told so; and so are those that a
// signal kept from being held, or ended as they were.
std::vector<outcome_t> hold_all(const request_t& request, const std::vector<case_t>& cases,
                                const std::vector<expected_t>& expected) {
    settings_t settings = settings_of(request);
    // One case is asked for to be read whole: the program is let go on past a difference.
    settings.whole_transcript = one_case(request);
    std::vector<outcome_t> outcomes;
    for (const case_t& each : cases) {
        for (console_kind console : request.consoles) {
            outcomes.push_back({&each, console, {}, ""});
        }
    }
    auto case_of = [&](std::size_t k) {
        return static_cast<std::size_t>(outcomes[k].dialogue - cases.data());
    };
    // Whether each was held to its end, as chars, which threads may write apart.
    std::vector<char> done(outcomes.size());
    auto hold = [&](std::size_t k) {
        outcome_t& outcome = outcomes[k];
        const expected_t& wanted = expected[case_of(k)];
        record_t record = converse(*outcome.dialogue, wanted, settings, outcome.console);
        outcome.result = result_of(record, judge(record, *outcome.dialogue, wanted, settings),
                                   *outcome.dialogue, wanted, settings);
        // Once told, a record keeps of the output no more than what the mistakes' models and the
        // report read, all within dots's own output and a little past it: a program that writes
        // a line without end would else have each case keep all of --max-output.
        std::string& output = outcome.result.record.output;
        if (!settings.whole_transcript) {
            output.resize(std::min(output.size(), wanted.output.size() + of_use_past));
            output.shrink_to_fit();
        }
        done[k] = signal_that_ended_the_run() == 0 ? 1 : 0;
    };
    int jobs = programs_within_the_file_limit(request.jobs);
    std::map<group_t, const case_t*> first_case;
    for (const case_t& each : cases) {
        first_case.emplace(each.group, &each);
    }
    auto first_of_its_group = [&](std::size_t k) {
        return first_case.at(outcomes[k].dialogue->group) == outcomes[k].dialogue;
    };
    // Those first, at once: a program that cannot run at all is then told a few times at most,
    // not for each case.
    std::vector<std::size_t> first;
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        if (first_of_its_group(k)) {
            first.push_back(k);
        }
    }
    hold_at_once(first, jobs, hold);
    for (std::size_t k : first) {
        if (!outcomes[k].result.record.start_error.empty()) {
            return outcomes;
        }
    }
    // Each group's first case: on how many consoles it was held, and hung.
    std::map<group_t, std::pair<std::size_t, std::size_t>> firsts;
    for (std::size_t k : first) {
        auto& [held, hung] = firsts[outcomes[k].dialogue->group];
        ++held;
        hung += outcomes[k].result.verdict == verdict_t::hung ? 1 : 0;
    }
    std::vector<std::size_t> rest;
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        if (first_of_its_group(k)) {
            continue;
        }
        auto [held, hung] = firsts[outcomes[k].dialogue->group];
        if (hung == held) {
            not_held(outcomes[k], "it hung in " + std::to_string(hung) + " cases before");
            done[k] = 1;
        } else {
            rest.push_back(k);
        }
    }
    hold_at_once(rest, jobs, hold);
    if (int caught = signal_that_ended_the_run()) {
        for (std::size_t k = 0; k < outcomes.size(); ++k) {
            if (done[k] == 0) {
                not_held(outcomes[k], "the run was stopped by " + signal_name(caught));
            }
        }
    }
    return outcomes;
}

// --case NAME: both whole transcripts, so that a student can replay the case by hand.
std::string transcripts(const request_t& request, const case_t& dialogue,
                        const std::vector<outcome_t>& outcomes) {
    std::string shown = "case " + dialogue.name + " (" + name_of(dialogue.group) +
                        "): " + entries_shown(dialogue) + "\n\ndots, as a terminal shows it:\n" +
                        transcript_for(dialogue);
    for (const outcome_t& outcome : outcomes) {
        std::string program = transcript_of(outcome.result.record);
        shown += "\n" + command_of(request.program) +
                 (outcome.console == console_kind::pipes ? ", over pipes" : ", on a terminal") +
                 ", each entry where it was sent: " + name_of(outcome.result.verdict) + "\n" +
                 program + (text_ends_a_line(program) ? "" : "\n");
    }
    return shown + "\n";
}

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

// Each failing group's smallest failure shrunk, each group in a thread of its own, where a
// smaller dialogue fails the same way: the same verdict and, where a mistake is named, one that
// it explains.
std::vector<shrunk_failure_t> shrunk_failures(const request_t& request, const run_t& run,
                                              const std::vector<outcome_t>& outcomes,
                                              const diagnosis_t& diagnosis) {
    // Enough for a hundred dots to come down to a few, halving, and their numbers to 0, within
    // about a passing run's time for a compiled program.
    constexpr std::size_t most_runs = 192;
    settings_t settings = settings_of(request);
    std::vector<const outcome_t*> smallest;
    for (group_t group : all_groups) {
        const outcome_t* least = nullptr;
        for (const outcome_t& outcome : outcomes) {
            if (outcome.dialogue->group == group && outcome.result.verdict != verdict_t::pass &&
                (least == nullptr ||
                 characters_to_type(*outcome.dialogue) < characters_to_type(*least->dialogue))) {
                least = &outcome;
            }
        }
        // A program that had to be waited out, hung or running on after a difference, would
        // cost that wait at each of a shrinking's runs: its failure is shown as it came.
        const record_t* record = least == nullptr ? nullptr : &least->result.record;
        if (record != nullptr && record->held && record->hang == hang_t::none &&
            !record->waited_out) {
            smallest.push_back(least);
        }
    }
    std::vector<shrunk_t> found(smallest.size());
    // Whether each dialogue found fails alike on every console that the run held: chars, not
    // bools, which would share bytes between the threads that write them.
    std::vector<char> alike(smallest.size());
    std::vector<std::thread> shrinking;
    for (std::size_t k = 0; k < smallest.size(); ++k) {
        // A shrinking that cannot start its programs, once a signal has begun the run's end,
        // leaves the failure as it came; one that cannot have a thread of its own runs here.
        auto shrink_one = [&, k] {
            const outcome_t& failed = *smallest[k];
            found[k].dialogue = *failed.dialogue;
            same_way_t same_way = [&](const case_t& dialogue, const expected_t& expected,
                                      const result_t& result) {
                return result.verdict == failed.result.verdict &&
                       (diagnosis.mistakes.empty() ||
                        explains_failure(diagnosis.mistakes, dialogue, expected, result));
            };
            try {
                shrunk_t less = shrink(*failed.dialogue, failed.result, failed.console, settings,
                                       same_way, most_runs);
                bool both =
                    characters_to_type(less.dialogue) < characters_to_type(*failed.dialogue);
                for (console_kind other : request.consoles) {
                    if (both && other != failed.console) {
                        both = fails_alike(less.dialogue, less.result, other, settings);
                    }
                }
                found[k] = less;
                alike[k] = both ? 1 : 0;
            } catch (const std::exception&) {
                found[k].dialogue = *failed.dialogue;
            }
        };
        try {
            shrinking.emplace_back(shrink_one);
        } catch (const std::system_error&) {
            shrink_one();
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
        if (characters_to_type(found[k].dialogue) >= characters_to_type(from)) {
            continue;
        }
        found[k].dialogue.name = given_name;
        outcome_t outcome{&found[k].dialogue, smallest[k]->console, found[k].result, ""};
        bool both = alike[k] != 0 && request.consoles.size() > 1;
        shrunk.push_back({from.group, both ? "on both consoles" : name_of(smallest[k]->console),
                          lines_of(run, outcome), from.name, from.entries.size(),
                          characters_to_type(from), found[k].dialogue, found[k].runs});
    }
    return shrunk;
}

// The report on standard output and in the files asked for; the exit status of the run.
int report_on(const request_t& request, const std::vector<case_t>& cases,
              const std::vector<expected_t>& expected, std::vector<outcome_t>& outcomes,
              int orphans_ended, clock::time_point started) {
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
    diagnosis_t diagnosis = diagnose(outcomes, cases, expected);
    run.mistakes = diagnosis.mistakes;
    if (!diagnosis.fixed_text.first.empty()) {
        run.fixed_text = visible(diagnosis.fixed_text.first) + " is written " +
                         visible(diagnosis.fixed_text.second);
    }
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
    if (int caught = signal_that_ended_the_run()) {
        auto left = std::count_if(outcomes.begin(), outcomes.end(), [](const outcome_t& outcome) {
            return outcome.result.verdict == verdict_t::not_held;
        });
        run.notes.push_back("the run was stopped by " + signal_name(caught) + ": " +
                            std::to_string(left) + " of " + std::to_string(outcomes.size()) +
                            " dialogues were not held");
    } else if (!one_case(request)) {
        run.shrunk = shrunk_failures(request, run, outcomes, diagnosis);
    }
    for (outcome_t& outcome : outcomes) {
        if (!request.page.empty() && outcome.result.verdict != verdict_t::pass) {
            outcome.link =
                page_link(request.page, outcome.dialogue->entries, outcome.dialogue->input_ends);
        }
    }
    std::string report = request.tap ? tap_report(run, outcomes) : human_report(run, outcomes);
    if (one_case(request) && !request.tap) {
        // The report's own heading first, then the transcripts, then the rest of it.
        report.insert(report.find('\n') + 1, transcripts(request, cases[0], outcomes));
    }
    std::cout << report;
    bool written =
        (request.junit.empty() || write_file(request.junit, junit_report(run, outcomes))) &&
        (request.gradescope.empty() ||
         write_file(request.gradescope, gradescope_report(run, outcomes))) &&
        (request.summary.empty() ||
         add_to_file(request.summary, summary_header(),
                     summary_row(run, outcomes,
                                 std::chrono::duration<double>(clock::now() - started).count())));
    if (!std::cout.flush() || !written) {
        return 2;
    }
    bool all_passed = std::all_of(outcomes.begin(), outcomes.end(), [](const outcome_t& outcome) {
        return outcome.result.verdict == verdict_t::pass;
    });
    return all_passed ? 0 : 1;
}

// Every case held, into `outcomes`; false, having said why, where a case could not be held or
// its program could not be started. Such a case has no verdict: no report, rather than one that
// passes it. Most often the first case tells it, which then runs alone.
bool held(const request_t& request, const std::vector<case_t>& cases,
          const std::vector<expected_t>& expected, std::vector<outcome_t>& outcomes) {
    try {
        outcomes = hold_all(request, cases, expected);
    } catch (const std::exception& error) {
        end_what_programs_left();
        std::cerr << "dots-check: cannot hold a case: " << error.what() << "\n";
        return false;
    }
    for (const outcome_t& outcome : outcomes) {
        if (!outcome.result.record.start_error.empty()) {
            end_what_programs_left();
            std::cerr << "dots-check: cannot run '" << request.program[0]
                      << "': " << outcome.result.record.start_error << "\n";
            return false;
        }
    }
    return true;
}

} // namespace

int run_checks(const request_t& request) {
    auto started = clock::now();
    std::vector<case_t> cases = chosen_cases(request);
    if (!request.only_case.empty() && cases.empty()) {
        std::cerr << "dots-check: no case named '" << request.only_case << "': --list names them\n";
        return 2;
    }
    if (request.list) {
        for (const case_t& each : cases) {
            std::cout << each.name << '\t' << name_of(each.group) << '\t' << entries_shown(each)
                      << '\n';
        }
        return std::cout.flush() ? 0 : 1;
    }
    if ((!request.junit.empty() && !writable(request.junit)) ||
        (!request.gradescope.empty() && !writable(request.gradescope)) ||
        (!request.summary.empty() && !writable(request.summary))) {
        return 2;
    }
    std::vector<expected_t> expected;
    expected.reserve(cases.size());
    for (const case_t& each : cases) {
        expected.push_back(expected_for(each));
    }
    if (!request.save.empty() && !save_cases(request.save, cases, expected)) {
        return 2;
    }
    if (request.program.empty()) {
        if (!request.save.empty()) {
            return 0;
        }
        std::cerr << "dots-check: no program to check\nTry 'dots-check --help' for more "
                     "information.\n";
        return 2;
    }
    std::string why;
    if (program_path(request.program[0], why).empty()) {
        std::cerr << "dots-check: cannot run '" << request.program[0] << "': " << why << "\n";
        return 2;
    }
    request_t boxed = request;
    if (request.box) {
        boxed.settings.box = box_for(box_plan_of(request), request.program);
    }
    std::vector<outcome_t> outcomes;
    if (!held(boxed, cases, expected, outcomes)) {
        return 2;
    }
    return report_on(boxed, cases, expected, outcomes, end_what_programs_left(), started);
}
