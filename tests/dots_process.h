#pragma once

#include "child_process.h"

#include <chrono>
#include <string>
#include <vector>

using namespace std::chrono_literals;

// How long a wait for the program may take before the program is taken for hung. A wait ends as
// soon as what it waits for has come, so only a fault spends this; it is long because a run
// under valgrind or an emulator, beside other builds' tests on a busy machine, can take many
// seconds to start.
constexpr std::chrono::milliseconds patience = 60s;

// Where the program's standard input and output are connected.
enum class console {
    pipes,    // as when a script feeds it
    terminal, // a pseudo-terminal, as when a person types at it: entries echo, lines end in \r\n
};

struct dots_options {
    console kind = console::pipes;
    // With a path, standard output goes to that file instead of back to the test.
    const char* output_path = nullptr;
    // As under a parent that ignores SIGPIPE: writes to a closed pipe fail instead of killing.
    bool sigpipe_ignored = false;
    // With a path, standard input comes from that file instead of from the test.
    const char* input_path = nullptr;
    std::vector<std::string> arguments = {};
    // With a command, `sh -c` runs it in place of the program, with the program's folder first
    // on PATH, as a user's shell would run it; DOTS_LAUNCHER has no part in it.
    std::string shell_command = {};
    // Standard error a socket that keeps each write apart, so that the writes can be counted.
    bool errors_by_write = false;
    // The same of standard output, so that each write can be seen.
    bool output_by_write = false;
    // Standard input non-blocking, as a parent such as node may leave it: a read finds nothing
    // yet instead of waiting.
    bool input_non_blocking = false;
    // With a folder, DOTS_BATCH_LAUNCHER runs the program on every input in it (run_dots_all).
    std::string runs_folder = {};
    // The program these tests were built with, as it is, whatever DOTS_PROGRAM and DOTS_LAUNCHER
    // say: the reference that another platform's program is held to.
    bool native = false;
};

// One run of the built dots that a test can feed, read and wait for, every wait bounded, through
// the process driver that dots-check uses (check/child_process.h).
//
// DOTS_PROGRAM in the environment names another build of dots to run, such as one made for
// another platform; DOTS_LAUNCHER, such as "valgrind --error-exitcode=86" or an emulator, is put
// in front of the program's path. DOTS_CRLF reads the \r\n line ends of a Windows build as \n.
// DOTS_BATCH_LAUNCHER, where the launcher's start costs more than a run, runs many inputs at once
// (run_dots_all).
class dots_process {
  public:
    explicit dots_process(const dots_options& options = {});
    dots_process(const dots_process&) = delete;
    dots_process& operator=(const dots_process&) = delete;

    // Writes text to the program's input, reading its output meanwhile so that neither side
    // stalls on a full pipe. False when the deadline passed or the program stopped reading.
    bool send(const std::string& text, std::chrono::milliseconds timeout = patience);
    // Ends the input: closes the pipe, or types the end-of-file character on a terminal.
    void close_input();
    // Stops reading the output, as `head` does once it has what it wants.
    void close_output();
    // Reads output until something has come since the last entry and it ends with `tail`.
    // False when the deadline passed first.
    bool wait_for(const std::string& tail, std::chrono::milliseconds timeout = patience);
    // Reads output until there is as much as `text`; true if it is exactly `text`.
    bool wait_for_exactly(const std::string& text, std::chrono::milliseconds timeout = patience);
    // Reads whatever comes within `quiet`, expecting nothing.
    void drain(std::chrono::milliseconds quiet);
    // Reads output until it holds `count` lines. False when the deadline passed first.
    bool wait_for_lines(std::size_t count, std::chrono::milliseconds timeout = patience);
    // Waits for the program to end and returns its exit status, 128 + the signal that ended it,
    // or -1 when it did not end in time (it is then killed).
    int finish(std::chrono::milliseconds timeout = patience);

    // Everything read so far; from a terminal, or with DOTS_CRLF, with \r\n line ends made \n.
    std::string output() const;
    // The same of standard error; on a terminal it is part of the output.
    std::string errors() const;
    // How many writes standard error took, with errors_by_write.
    int error_writes() const {
        return child.error_writes();
    }
    // Each write to standard output, with output_by_write.
    const std::vector<std::string>& output_writes() const {
        return child.output_writes();
    }
    // The most memory the program (or its launcher) held, once it has finished.
    long peak_memory_kib() const {
        return child.peak_memory_kib();
    }

  private:
    using clock = std::chrono::steady_clock;
    std::string shown(const std::string& text) const;

    bool crlf_line_ends;
    child_process_t child;
    std::size_t seen_at_last_entry = 0;
};

struct dots_run {
    std::string output;
    std::string errors;
    int status;
    long peak_memory_kib;
};

// Feeds the whole input through a pipe, closes it and collects everything the program prints.
dots_run run_dots(const std::string& input, std::chrono::milliseconds timeout = patience);
dots_run run_dots(const std::string& input, const dots_options& options,
                  std::chrono::milliseconds timeout = patience);

// Runs the program once on each input, each run given `each` to end, and collects what each
// printed. Where DOTS_BATCH_LAUNCHER names a launcher that takes a folder of inputs, as
// tests/wasi_launcher.mjs --runs does, one launcher runs them all, each from a file; else each
// is a run_dots of its own. A run that does not end in time has the status -1, and the runs
// after it are not made. The peak memory is not measured.
std::vector<dots_run> run_dots_all(const std::vector<std::string>& inputs,
                                   std::chrono::milliseconds each);
