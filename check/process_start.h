#pragma once

#include "child_options.h"

#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// A program found and started (POSIX): its descriptors made, on pipes or a pseudo-terminal, and
// the fork and exec between them. child_process.cpp starts its programs here; the rest of
// dots-check asks only whether a program can be run, and why not.

// The path that execvp would run for `name`, or empty where there is none, with the reason in
// `why`, such as "No such file or directory" or "Permission denied".
std::string program_path(const std::string& name, std::string& why);

// Why execve refused `path` with `error`, such as "Exec format error". A script whose #! line
// names an interpreter that is not there fails as if the script were missing: the interpreter is
// named, rather than that.
std::string why_not_run(const std::string& path, int error);

// Runs `argv` in place of this process, limited to at most `processes` processes and threads of
// its user at once, as a launcher within a box does, where only the box's own count towards it.
// Where it cannot be run, says why on standard error, "dots-check: cannot run: WHY", and exits
// 127.
[[noreturn]] void run_limited_to(int processes, char* argv[]);

// A descriptor owned: closed as it goes, unless released to its keeper. The ends a constructor
// makes are held so, and a step that fails closes every one of them, so that a caller that goes
// on with fewer programs at once has its descriptors back.
class descriptor_t {
  public:
    descriptor_t() = default;
    explicit descriptor_t(int fd) : fd(fd) {}
    ~descriptor_t() {
        reset();
    }
    descriptor_t(descriptor_t&& other) noexcept : fd(other.release()) {}
    descriptor_t& operator=(descriptor_t&& other) noexcept {
        if (this != &other) {
            reset();
            fd = other.release();
        }
        return *this;
    }
    descriptor_t(const descriptor_t&) = delete;
    descriptor_t& operator=(const descriptor_t&) = delete;

    int get() const {
        return fd;
    }
    explicit operator bool() const {
        return fd >= 0;
    }
    int release() {
        int kept = fd;
        fd = -1;
        return kept;
    }
    void reset() {
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
    }

  private:
    int fd = -1;
};

// What a program starts with, and the ends kept here.
struct ends_t {
    // Its standard input, output and error; on a terminal, the terminal's name, which it opens
    // as its own, with no descriptor of its input or output.
    descriptor_t input;
    descriptor_t output;
    descriptor_t errors;
    std::string terminal;
    // What goes to it and what comes from it, on its output and on its standard error, and the
    // kept end of its input that tells what it has not read.
    descriptor_t to_child;
    descriptor_t from_child;
    descriptor_t errors_from_child;
    descriptor_t input_watch;
};

// What failed, with the system's reason: "cannot make pipes: Too many open files".
std::runtime_error system_failure(const std::string& what);

bool set_nonblocking(int fd);

// A pseudo-terminal, set up before the program starts, on an end kept here.
ends_t terminal_ends(const child_options_t& options);

// Pipes, or the files named, for the program's input and output, and a pipe for its errors.
ends_t pipe_ends(const child_options_t& options);

// Starts the program on its ends, and registers it to be ended with the run (signals.h). Its
// pid, and the errno of an exec that failed, or 0.
pid_t start_program(const child_options_t& options, const std::string& path, const ends_t& ends,
                    int& exec_error);
