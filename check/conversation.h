#pragma once

#include "box.h"
#include "cases.h"
#include "child_process.h"
#include "expected.h"

#include <string>
#include <vector>

// One dialogue held with the program under check, prompt by prompt: each entry is sent only once
// the program has written all that dots writes before it waits for that entry, as a person waits
// for the prompt. What happened is returned as a plain record, which verdict.h classifies.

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

record_t converse(const case_t& dialogue, const expected_t& expected, const settings_t& settings,
                  console_kind console);

// The transcript of a conversation as a terminal would show it: each entry after what the
// program had written when it went, with its line end; safe on a terminal.
std::string transcript_of(const record_t& record);

// A program's text as it may go to a person's terminal: its lines and tabs as they are, and every
// other byte outside printable ASCII as \xhh (a carriage return as \r), so that what it writes
// can neither move the cursor, nor set the terminal's title or clipboard, nor write over a line
// of the report.
std::string safe_on_a_terminal(const std::string& text);
