#pragma once

#include "child_options.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// One program started, fed and watched, on the system's own calls (POSIX), which stay in this
// unit and those beside it: process_start (the fork and exec), signals (the programs to end with
// the run), proc_watch (what Linux's /proc tells) and machine (the limits). The program runs in a
// session and process group of its own, with its standard input and output connected to pipes
// or to a pseudo-terminal and its standard error captured up to a cap, within limits on CPU
// time, memory, file size and core files; bytes move both ways by poll, up to deadlines; and at
// the end, or on a deadline, it is stopped with every process it started in its group.

// What a program's processes are doing, where the system tells it (on Linux, /proc): whether one
// of them is blocked reading the program's standard input, whether one runs or is ready to, and
// the processor time they have spent. `known` is false where the system does not tell.
struct activity_t {
    bool known = false;
    bool reading_input = false;
    // Whether what was sent to it is still on its way or unread (watch_unread_input), so that a
    // read it is blocked in may yet be answered.
    bool input_pending = false;
    // Whether one of them runs or is ready to; or only its starters run yet
    // (child_options_t::starters), at work on its behalf: a box on a loaded machine may take
    // seconds to make, asleep meanwhile.
    bool running = false;
    double cpu_seconds = 0;
    // The bytes that its processes reading its input have read, from anything, so far: a read
    // that an entry answered shows in it, where a terminal's own count may not yet.
    long long bytes_read = 0;
};

class child_process_t {
  public:
    using clock = std::chrono::steady_clock;

    // Starts the program. Throws std::runtime_error when the system has no pipes, terminal or
    // process to give; a program that cannot be run at all is told by start_error().
    explicit child_process_t(const child_options_t& options);
    // Stops the program and its group, if they still run.
    ~child_process_t();
    child_process_t(const child_process_t&) = delete;
    child_process_t& operator=(const child_process_t&) = delete;

    // Why the program could not be run, such as "No such file or directory"; empty if it ran.
    const std::string& start_error() const {
        return not_started;
    }

    // Queues text for the program's input; pump() writes it as the program takes it.
    void send(const std::string& text);
    // Whether everything queued has been written.
    bool all_sent() const {
        return sent == pending.size();
    }
    // Ends the input: closes the pipe, or types the terminal's end of file.
    void close_input();
    // Stops reading the output, as `head` does once it has what it wants.
    void close_output();

    // Moves bytes both ways until `done` says so, the program has ended and all it wrote is read,
    // or the deadline passes. Tells whether `done` said so.
    bool pump(clock::time_point deadline, const std::function<bool()>& done);
    // Waits until the program has ended, and reads all it wrote; false when the deadline passed.
    bool wait_for_end(clock::time_point deadline);
    // Stops the program and every process in its group.
    void stop();
    // What the program and the processes it started are doing now, as long as it runs.
    activity_t activity() const;
    // Whether it reads its input now, with nothing sent left to read, and what its reading
    // process has read: a quicker look, at the thread last seen reading first; activity() where
    // that one is not reading.
    activity_t input_activity() const;
    // Reads what the program has written by now, without waiting: on a terminal a poll moves
    // what is on its way into what can be read.
    void take_what_has_come();
    // Sends the program alone a signal, as a person's Ctrl-C or a time-out of its caller would.
    void send_signal(int number);
    // Whether a stop after the program had ended found processes of its group still running.
    bool left_running() const {
        return group_outlived;
    }

    bool ended() const {
        return reaped;
    }
    // How the program ended: its exit status, or the signal that ended it (0 if none).
    int exit_status() const {
        return status;
    }
    int signal() const {
        return ending_signal;
    }
    // The most memory it held, in KiB, once it has ended.
    long peak_memory_kib() const {
        return peak_kib;
    }
    // How many bytes of its input it left unread, once it has ended (watch_unread_input).
    long unread_input() const {
        return unread;
    }
    // Whether it was stopped for writing past the output limit.
    bool output_past_limit() const {
        return past_limit;
    }
    // Whether it was stopped for its memory, or its processes, past their limits.
    bool memory_past_limit() const {
        return past_memory;
    }
    bool processes_past_limit() const {
        return past_processes;
    }

    const std::string& output() const {
        return out_text;
    }
    const std::string& errors() const {
        return errors_text;
    }
    // Each write to standard output or error, with output_by_write or errors_by_write.
    const std::vector<std::string>& output_writes() const {
        return writes_to_output;
    }
    int error_writes() const {
        return writes_to_errors;
    }

  private:
    // One poll of what is open, up to `timeout` ms, and what it found done: the output and the
    // errors read and, unless `reads_only`, the input written and the end reaped. What poll
    // returned: how many were ready, or -1 where it failed.
    int serve(int timeout, bool reads_only);
    void take(int& fd, std::string& text, std::size_t limit, bool is_output);
    // Writes what it can of what is pending, without waiting.
    void write_some();
    void reap(bool wait);
    void close_fd(int& fd);
    // Stops the program where its processes hold more memory, or are more, than it may have.
    void watch_limits();
    void reap_the_group();
    void note_peak(long kib);

    bool on_terminal;
    pid_t pid = -1;
    int to_child = -1;
    int from_child = -1;
    int errors_from_child = -1;
    // Where the program's exit shows in poll, where the system has it (Linux's pidfd).
    int exit_fd = -1;
    // The reading end of the program's input, kept to tell what it left unread.
    int input_watch = -1;
    // The thread last seen reading the program's input, as "PID/task/TID", its process, and the
    // descriptor it read, as /proc gives it.
    mutable std::string last_reader;
    mutable std::string last_reader_process;
    mutable std::string last_reader_fd;
    // Whether what was sent is still on its way or unread.
    bool input_pending() const;
    std::string not_started;
    std::string pending;
    std::size_t sent = 0;
    // The input is to be closed once all that is pending has been written.
    bool closing = false;
    std::string out_text;
    std::string errors_text;
    std::size_t output_limit;
    std::size_t errors_limit;
    bool past_limit = false;
    child_limits_t watched;
    std::vector<std::string> starters;
    clock::time_point next_watch;
    bool past_memory = false;
    bool past_processes = false;
    bool keep_writes;
    std::vector<std::string> writes_to_output;
    int writes_to_errors = 0;
    bool reaped = false;
    int status = -1;
    int ending_signal = 0;
    long peak_kib = 0;
    long unread = 0;
    bool group_outlived = false;
};

// A program's output with each \r\n as \n, as a program built for Windows ends its lines.
std::string without_crlf(const std::string& text);
