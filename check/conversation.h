#pragma once

#include "cases.h"
#include "child_process.h"
#include "expected.h"

#include <string>
#include <vector>

// One dialogue held with the program under check, prompt by prompt: each entry is sent only once
// the program has written all that dots writes before it waits for that entry, as a person waits
// for the prompt; then what it wrote is held to what dots writes, byte for byte.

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
};

// "pass", "differs", "prompt not shown", "hung", "crashed", "ended early", "too much output".
const char* name_of(verdict_t verdict);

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
    // \r\n taken as \n in what the program writes.
    bool crlf = false;
    // The program let go on after a difference, each entry sent as its prompt comes or the wait
    // ends, to its end or its time-out, for a transcript of all it does; the verdict is the same.
    bool whole_transcript = false;
};

// A size as the options take it, in the largest unit that holds it whole: 65536 as "64K".
std::string size_text(long long bytes);

// An entry as it went to the program, and how much it had written by then.
struct sent_entry_t {
    std::size_t at;
    std::string text;
};

struct result_t {
    verdict_t verdict = verdict_t::pass;
    // One line, such as "differs at line 5, column 1", and the lines of detail under it.
    std::string summary;
    std::vector<std::string> details;
    // What the program wrote, as compared, and when each entry went to it.
    std::string output;
    std::vector<sent_entry_t> sent;
    double seconds = 0;
    // Whether, on a terminal, it wrote prompts to standard error, which were taken as shown.
    bool prompts_on_errors = false;
    // Whether processes it started still ran once it had ended, and were stopped with its group.
    bool left_running = false;
    // Why the program could not be run at all, if it could not.
    std::string start_error;
};

result_t converse(const case_t& dialogue, const expected_t& expected, const settings_t& settings,
                  console_kind console);

// A text as it stands in a report: between double quotes, a line end as \n, a carriage return as
// \r, a tab as \t, a quote and a backslash with a backslash before them, and other bytes outside
// printable ASCII as \xhh.
std::string visible(const std::string& text);

// The transcript of a conversation as a terminal would show it: each entry after what the
// program had written when it went, with its line end.
std::string transcript_of(const result_t& result);
