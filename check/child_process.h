#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// One program started, fed and watched: the one unit of dots-check, and of the tests that drive
// dots, that calls the system (POSIX). It starts the program in a session and process group of its
// own, with its standard input and output connected to pipes or to a pseudo-terminal and its
// standard error captured up to a cap, within limits on CPU time, memory, file size and core
// files; moves bytes both ways by poll, up to deadlines; and at the end, or on a deadline, stops
// it with every process it started in its group.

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

// The path that execvp would run for `name`, or empty where there is none, with the reason in
// `why`, such as "No such file or directory" or "Permission denied".
std::string program_path(const std::string& name, std::string& why);

// Why execve refused `path` with `error`, such as "Exec format error". A script whose #! line
// names an interpreter that is not there fails as if the script were missing: the interpreter is
// named, rather than that.
std::string why_not_run(const std::string& path, int error);

// Runs `argv` in place of this process, limited to at most `processes` processes and threads of its
// user at once, as a launcher within a box does, where only the box's own count towards it. Where
// it cannot be run, says why on standard error, "dots-check: cannot run: WHY", and exits 127.
[[noreturn]] void run_limited_to(int processes, char* argv[]);

// The path of this program, where the system tells it (Linux); else empty.
std::string own_path();

// The name of a signal, such as "SIGSEGV", or "signal 40".
std::string signal_name(int number);

// Makes SIGINT, SIGTERM and SIGHUP end every program started, with what they started, and then
// this process as they would, once it has written what it has (end_as_signalled), or a few
// seconds on; ignores SIGPIPE. Called once, before any other thread.
void end_programs_on_signals();

// The signal that began the run's end, once one has, else 0. From then on no program starts, and
// those running have been ended: the caller writes what it has, then calls end_as_signalled.
int signal_that_ended_the_run();

// Ends this process by that signal, as the caller of dots-check expects of it, where one came.
void end_as_signalled();

// Ends what the programs left running, on Linux even in sessions of their own, once every
// program has been stopped; the number of processes that were still running.
int end_what_programs_left();

// How many processors this machine has.
int processor_count();

// As many programs as `wanted`, or fewer, as many as can be held at once within this process's
// limit on open files.
int programs_within_the_file_limit(int wanted);

// How many programs of `processes_each` processes and threads at once may run together within
// the limit on this user's processes, besides what the user runs already and this process's own
// threads: the box bounds each program, not the sum of them, and the caller's limit counts every
// one of their processes. As many as may be wanted where there is no such limit.
int programs_within_the_process_limit(int processes_each);

// A program's output with each \r\n as \n, as a program built for Windows ends its lines.
std::string without_crlf(const std::string& text);
