#pragma once

// What Linux's /proc tells of a program's processes, which child_process.cpp watches: their
// states, parents and threads, the calls they are blocked in, what they have read and the memory
// they hold. Each reads a file of /proc and returns what it found, an empty or unknown value
// where the process has gone or is not ours to look at.

#if defined(__linux__)
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

// A file's first line, and where a link points: empty where there is none to read.
std::string first_line_of(const std::string& path);
std::string link_of(const std::string& path);
// What follows a path's last slash.
std::string file_name(const std::string& path);
// Whether a thread, as "PID" or "PID/task/TID", is blocked in a read, and of which descriptor,
// as /proc gives it.
bool in_a_read(const std::string& task, std::string& fd);

// What /proc/PID/stat tells of a process: its state, its parent and the processor time it has
// spent, in seconds, and its threads; `known` false where the process has gone.
struct process_stat_t {
    bool known = false;
    std::string state;
    std::string parent;
    double cpu_seconds = 0;
    int threads = 1;
};

process_stat_t stat_of(const std::string& process);

// A thread of a process blocked reading `input`, a descriptor's target as /proc links it: as
// "PID" or "PID/task/TID", with the descriptor as /proc gives it; empty where none is. Each
// thread is looked at where there are more than one, as a JVM reads its input on a thread of
// its own, its first one waiting. `running` is set where one of them runs or is ready to.
struct reader_t {
    std::string task;
    std::string fd;
};
reader_t thread_reading(const std::string& process, const process_stat_t& stat,
                        const std::string& input, bool& running);

// The bytes a process has read so far, from anything, as /proc/PID/io counts them.
long long bytes_read_by(const std::string& process);

// A process's threads, its first one first, up to `most`.
std::vector<std::string> threads_of(const std::string& process, std::size_t most);

// A process and those it started, and theirs, down, as their parents' main threads tell them,
// up to `most`.
std::vector<std::string> processes_from(pid_t first, std::size_t most);

// The processes of the program's tree, from its first one down, and the memory they hold
// resident: shared memory is counted in each process that maps it, which errs on the side of
// the limit.
struct census_t {
    int processes = 0;
    long long resident_bytes = 0;
};

census_t census_of(pid_t first);
#endif
