/*
 * Carries out one request from choosing the cases to the exit status. The cases and the output
 * expected for each are made first, then the program is held to them, conclusions are drawn from
 * the outcomes, and the reports are printed or handed back and written to files. Whatever can fail
 * cheaply is tried before the program is run. A checking run gives 0 where all passed, 1 where
 * some outcome did not, and 2 where the work could not be done.
 */
#include "run.h"

#include "case_choice.h"
#include "class_results.h"
#include "conclusions.h"
#include "files.h"
#include "holding.h"
#include "process_start.h"
#include "report.h"
#include "signals.h"
#include "wording.h"

#include <algorithm>
#include <chrono>
#include <iostream>

namespace {

using clock = std::chrono::steady_clock;

int list(const std::vector<case_t>& cases) {
    for (const case_t& each : cases) {
        std::cout << each.name << '\t' << name_of(each.group) << '\t' << entries_shown(each)
                  << '\n';
    }
    // Output is buffered, so a failed write, as to a full disk, may show only at the flush.
    return std::cout.flush() ? 0 : 1;
}

// Where the program can be run, with the box it runs in, where one is asked for; false, having
// said why, where it cannot.
bool ready_to_run(const request_t& request, request_t& boxed) {
    if (request.program.empty()) {
        std::cerr << "dots-check: no program to check\nTry 'dots-check --help' for more "
                     "information.\n";
        return false;
    }
    std::string why;
    if (program_path(request.program[0], why).empty()) {
        std::cerr << "dots-check: cannot run '" << request.program[0] << "': " << why << "\n";
        return false;
    }
    // The caller's request stays as it was, and only this copy gets the box; it is filled in only
    // once the program is known to be runnable.
    boxed = request;
    if (request.box) {
        boxed.settings.box = box_for(box_plan_of(request), request.program);
    }
    return true;
}

// The reports for other tools that the request names, the summary's row with the seconds the
// run took until now.
report_files_t report_files(const request_t& request, const run_t& run,
                            const std::vector<outcome_t>& outcomes, clock::time_point started) {
    // A report not asked for leaves its fields as they start out.
    report_files_t files;
    if (!request.junit.empty()) {
        files.junit = junit_report(run, outcomes);
    }
    if (!request.gradescope.empty()) {
        files.gradescope = gradescope_report(run, outcomes);
    }
    if (!request.summary.empty()) {
        files.summary_header = summary_header();
        files.summary_row = summary_row(
            run, outcomes, std::chrono::duration<double>(clock::now() - started).count());
    }
    return files;
}

} // namespace

int run_checks(const request_t& request, submission_t* graded) {
    // Taken before the cases are chosen, so the seconds reported cover the preparation as well; a
    // steady clock is not moved by changes to the system's time.
    auto started = clock::now();
    std::vector<case_t> cases = chosen_cases(request);
    if (!request.only_case.empty() && cases.empty()) {
        std::cerr << "dots-check: no case named '" << request.only_case << "': --list names them\n";
        return 2;
    }
    if (request.list) {
        return list(cases);
    }
    // Tried before any case is held, so that a long run is not lost for want of a place to write
    // its reports.
    if (!report_files_writable(request)) {
        return 2;
    }
    std::vector<expected_t> expected = expected_for_each(cases);
    if (!request.save.empty() && !save_cases(request.save, cases, expected)) {
        return 2;
    }
    // Saving alone needs no program. With neither, ready_to_run says that one is missing.
    if (request.program.empty() && !request.save.empty()) {
        return 0;
    }
    request_t boxed;
    std::vector<outcome_t> outcomes;
    // The order matters: held needs the boxed copy, which is filled only when ready_to_run
    // succeeds.
    if (!ready_to_run(request, boxed) || !held(boxed, cases, expected, outcomes)) {
        return 2;
    }
    // What the programs left running is ended only now, after the last case, and the result goes
    // into the conclusions.
    run_t run = conclusions_of(boxed, cases, expected, outcomes, end_what_programs_left());
    // With a submission to fill, the report for people is kept there and not printed, whatever
    // --tap says.
    if (graded != nullptr) {
        graded->report = human_report(run, outcomes);
        find_results(run, outcomes, std::chrono::duration<double>(clock::now() - started).count(),
                     request.page, *graded);
    } else {
        std::cout << (request.tap ? tap_report(run, outcomes) : human_report(run, outcomes));
    }
    // The files are written before the flush is checked, so a broken standard output does not cost
    // the other reports.
    bool written = write_report_files(request, report_files(request, run, outcomes, started));
    if (!std::cout.flush() || !written) {
        return 2;
    }
    bool all_passed = std::all_of(outcomes.begin(), outcomes.end(), [](const outcome_t& outcome) {
        return outcome.result.verdict == verdict_t::pass;
    });
    return all_passed ? 0 : 1;
}
