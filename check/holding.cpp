#include "holding.h"

#include "conversation.h"
#include "machine.h"
#include "signals.h"
#include "verdict.h"
#include "wording.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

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
    // A class's folder too, where its submissions are: each program sees its own files alone.
    for (const std::string& folder : {request.save, request.class_folder}) {
        if (!folder.empty()) {
            plan.hidden.push_back(std::filesystem::absolute(folder, unknown).string());
        }
    }
    return plan;
}

settings_t settings_of(const request_t& request) {
    settings_t settings = request.settings;
    settings.program =
        settings.box.command.empty() ? request.program : boxed_program(request.program);
    return settings;
}

namespace {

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

// A case held on its console and judged, its verdict put into words. Once told, a record keeps
// of the output no more than what the mistakes' models and the report read, all within dots's
// own output and a little past it: a program that writes a line without end would else have each
// case keep all of --max-output.
result_t held_and_told(const outcome_t& outcome, const expected_t& wanted,
                       const settings_t& settings) {
    record_t record = converse(*outcome.dialogue, wanted, settings, outcome.console);
    result_t result = result_of(record, judge(record, *outcome.dialogue, wanted, settings),
                                *outcome.dialogue, wanted, settings);
    std::string& output = result.record.output;
    if (!settings.whole_transcript) {
        output.resize(std::min(output.size(), wanted.output.size() + of_use_past));
        output.shrink_to_fit();
    }
    return result;
}

// The outcomes of each group's first case, on every console, in order.
std::vector<std::size_t> firsts_of_groups(const std::vector<outcome_t>& outcomes) {
    std::map<group_t, const case_t*> first_case;
    std::vector<std::size_t> firsts;
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        const case_t* dialogue = outcomes[k].dialogue;
        if (first_case.emplace(dialogue->group, dialogue).first->second == dialogue) {
            firsts.push_back(k);
        }
    }
    return firsts;
}

// The outcomes left to hold after each group's first: those of a group whose first case hung on
// every console are told why they are not held, and are done.
std::vector<std::size_t> the_rest(std::vector<outcome_t>& outcomes,
                                  const std::vector<std::size_t>& firsts, std::vector<char>& done) {
    // Each group's first case: on how many consoles it was held, and hung.
    std::map<group_t, std::pair<std::size_t, std::size_t>> held_and_hung;
    for (std::size_t k : firsts) {
        auto& [held, hung] = held_and_hung[outcomes[k].dialogue->group];
        ++held;
        hung += outcomes[k].result.verdict == verdict_t::hung ? 1 : 0;
    }
    std::vector<std::size_t> rest;
    for (std::size_t k = 0; k < outcomes.size(); ++k) {
        if (std::find(firsts.begin(), firsts.end(), k) != firsts.end()) {
            continue;
        }
        auto [held, hung] = held_and_hung[outcomes[k].dialogue->group];
        if (hung == held) {
            not_held(outcomes[k], "it hung in " + std::to_string(hung) + " cases before");
            done[k] = 1;
        } else {
            rest.push_back(k);
        }
    }
    return rest;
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
    // Whether each was held to its end, as chars, which threads may write apart.
    std::vector<char> done(outcomes.size());
    auto hold = [&](std::size_t k) {
        const expected_t& wanted =
            expected[static_cast<std::size_t>(outcomes[k].dialogue - cases.data())];
        outcomes[k].result = held_and_told(outcomes[k], wanted, settings);
        done[k] = signal_that_ended_the_run() == 0 ? 1 : 0;
    };
    int jobs = programs_within_the_file_limit(request.jobs);
    // Those first, at once: a program that cannot run at all is then told a few times at most,
    // not for each case.
    std::vector<std::size_t> firsts = firsts_of_groups(outcomes);
    hold_at_once(firsts, jobs, hold);
    for (std::size_t k : firsts) {
        if (!outcomes[k].result.record.start_error.empty()) {
            return outcomes;
        }
    }
    hold_at_once(the_rest(outcomes, firsts, done), jobs, hold);
    if (int caught = signal_that_ended_the_run()) {
        for (std::size_t k = 0; k < outcomes.size(); ++k) {
            if (done[k] == 0) {
                not_held(outcomes[k], "the run was stopped by " + signal_name(caught));
            }
        }
    }
    return outcomes;
}

} // namespace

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
