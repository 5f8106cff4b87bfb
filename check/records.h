#pragma once

#include "box.h"
#include "cases.h"
#include "child_process.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The checker's records, as plain values that one stage of a run hands the next: the settings a
// dialogue is held with, what came of it, the verdict with the facts that decide it, a case's
// outcome on a console, and the run's findings. The units that make them and read them include
// this one header, and none of them another's for a record.

struct mistake_t;

struct settings_t {
    // The program under check and its arguments.
    std::vector<std::string> program;
    // How long a prompt may take to come, and the program to end after its last entry, in seconds.
    // Where the system tells what the program does, the wait ends sooner once it reads without
    // the prompt shown; and the time-out is of processor time, or of sleep, with ten times it
    // of wall time at most, so that a loaded machine's slowness is not the program's.
    double wait = 10;
    double timeout = 2;
    long long memory = 512LL << 20;
    std::size_t max_output = 1 << 20;
    // The most processes and threads it may have at once, and the box it runs in, where it has
    // one: `program` is then as the box is given it (boxed_program).
    int processes = 64;
    box_t box;
    // \r\n taken as \n in what the program writes.
    bool crlf = false;
    // The program let go on after a difference, each entry sent as its prompt comes or the wait
    // ends, to its end or its time-out, for a transcript of all it does; the verdict is the same.
    bool whole_transcript = false;
};

// An entry as it went to the program, and how much it had written by then, to its output (as
// compared) and to its standard error.
struct sent_entry_t {
    std::size_t at;
    std::size_t errors_at;
    std::string text;
};

// Why a program that had not ended was stopped.
enum class hang_t {
    none,
    // It read its input again where dots ends.
    read_again,
    // It spent the time-out in processor time after its last entry.
    processor,
    // It slept the time-out without reading.
    slept,
    // It had not ended when the wall time after its last entry ran out.
    wall,
};

// What came of one conversation, as it happened: read by the verdict, the report and the
// transcript alike.
struct record_t {
    // Why the program could not be run at all, if it could not; the rest is then empty.
    std::string start_error;
    // Whether the case was held at all: it is not where its group's first cases hung, and the
    // rest is then empty.
    bool held = true;
    // What it wrote, as compared: without \r before \n where --crlf asks so, and, on a terminal,
    // with the prompts it wrote to standard error where a person at it sees them.
    std::string output;
    // What it wrote to standard error, but for the prompts taken from it into the output.
    std::string errors;
    bool prompts_on_errors = false;
    // Each entry sent, and where in the output it went.
    std::vector<sent_entry_t> sent;
    // Whether every prompt came in time; if not, the entry it was awaited for, and whether the
    // program was seen reading while it had not come.
    bool in_time = true;
    std::size_t awaited = 0;
    bool read_unprompted = false;
    // How it ended: by itself (with a status, or by a signal), or stopped past its output's cap,
    // or stopped as hung.
    bool ended = false;
    int exit_status = 0;
    int signal = 0;
    bool output_past_limit = false;
    // Or stopped for the memory its processes held, or for how many they were.
    bool memory_past_limit = false;
    bool processes_past_limit = false;
    hang_t hang = hang_t::none;
    // Whether, after a difference, it was waited for until it had run or slept a while without
    // writing, rather than until it read or ended.
    bool waited_out = false;
    // The wall time it had to end after its last entry, in seconds.
    double limit = 0;
    // Bytes of its input it had not read when it ended, and whether processes it started ran on
    // after it and were stopped with its group.
    long unread_input = 0;
    bool left_running = false;
    double seconds = 0;
};

// How much of what a program writes past dots's own output, or past where it differs, is of any
// use: the mistakes' models and the report read lines shorter than this.
constexpr std::size_t of_use_past = 64 << 10;

enum class verdict_t {
    pass,
    // A byte other than dots's, or one more or less.
    differs,
    // A prompt that did not come in time, though the whole output matched once the rest of the
    // input came: the program does not flush its prompts before it reads.
    prompt_not_shown,
    // It did not end in time after its last entry.
    hung,
    // Ended by a signal.
    crashed,
    // Exited before its dialogue was over, or without reading every entry that dots reads.
    ended_early,
    // Past the cap on output.
    too_much_output,
    // Not held at all: its group's first cases hung, or the run was stopped first.
    not_held,
};

struct judgement_t {
    verdict_t verdict = verdict_t::pass;
    // Where it differs: its first byte that is not dots's, or the size of its output where that
    // stops short.
    std::size_t at = std::string::npos;
    // Where it ended early or crashed: how many entries dots has taken by the time it has written
    // as much as the program did, and, where its output was whole, the first entry it did not read.
    std::size_t taken = 0;
    std::size_t unread_entry = 0;
};

// A case held on one console: what happened, its verdict, and a line for it, such as "differs at
// line 5, column 1", with the lines of detail under it.
struct result_t {
    record_t record;
    verdict_t verdict = verdict_t::pass;
    std::string summary;
    std::vector<std::string> details;
};

// One case held on one console, and how it went.
struct outcome_t {
    const case_t* dialogue;
    console_kind console;
    result_t result;
    // The page's link that replays the case's entries, where --page names the page.
    std::string link;
};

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
    // The one case read whole (--case, --entry): dots's transcript of it, as a terminal shows it,
    // which the report for people shows above the program's own.
    std::string transcript;
};
