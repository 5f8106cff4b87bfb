#pragma once

#include <cstddef>
#include <string>
#include <vector>

// How a program is to be started: its command, its console, its limits.

enum class console_kind {
    pipes,    // as when a script feeds it
    terminal, // a pseudo-terminal, as when a person types at it
};

// Limits on what the program may take; zero where there is none.
struct child_limits_t {
    long cpu_seconds = 0;
    // The resident memory of all the program's processes, shared memory and stack included,
    // watched as it runs (Linux), rather than a limit on each one's data: a limit on address
    // space fails a JVM, which reserves far more than it uses, and misses shared memory.
    long long memory_bytes = 0;
    long long file_bytes = 0;
    // No core file of a crash, which could fill the disk of a machine that grades forty programs.
    bool no_core = false;
    // Stopped once it has more processes than this at once, where the system tells (Linux).
    int processes = 0;
};

struct child_options_t {
    // The program, looked up as execvp does, and its arguments.
    std::vector<std::string> argv;
    console_kind console = console_kind::pipes;
    // On a terminal: no echo, and no \n made \r\n on the way out, so that what is read is the
    // program's own bytes. Else the terminal is as a shell gives it.
    bool plain_terminal = false;
    // On a terminal, standard error to the terminal too, as a shell gives it; else it is apart,
    // and captured, as it is over pipes.
    bool errors_to_terminal = false;
    // The folder it starts in; this process's own where empty.
    std::string folder;
    // Standard input from this file, or standard output to it, in place of a pipe.
    std::string input_file;
    std::string output_file;
    // Standard output or error as a socket that keeps each write apart, so that writes can be
    // counted.
    bool output_by_write = false;
    bool errors_by_write = false;
    // Standard input non-blocking, as a parent such as node may leave it.
    bool input_non_blocking = false;
    // As under a parent that ignores SIGPIPE: writes to a closed pipe fail instead of killing.
    bool sigpipe_ignored = false;
    // Keeps the reading end of the program's input too, so that what it left unread can be told
    // once it has ended (unread_input). Writes to it then never fail for want of a reader.
    bool watch_unread_input = false;
    // Text that the program finds on its descriptor 3, written whole before it starts, as bwrap
    // takes its arguments with --args 3, out of sight of its own command line; none where empty.
    std::string descriptor_3_text;
    // The programs, by path, that start the program and wait for it, such as bwrap: while only
    // programs of their names run, it is still being started; and they end as it does, with
    // 128 + N where signal N ended it, which is told as that signal.
    std::vector<std::string> starters;
    // Each NAME=VALUE in place of NAME in the environment, or added to it.
    std::vector<std::string> environment;
    child_limits_t limits;
    // Past this much output the program is stopped; past this much standard error, the rest is
    // dropped.
    std::size_t output_limit = 16 << 20;
    std::size_t errors_limit = 1 << 20;
};
