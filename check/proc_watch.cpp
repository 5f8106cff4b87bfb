/*
 * Reads Linux's text files under /proc to tell how a process is doing, how large its tree is, and
 * which thread is inside a read on a given input. The processes run on meanwhile, so one may
 * vanish between two steps. Its file then gives an empty line, on which the parsing fails.
 * thread_reading ties the helpers together, starting from what stat_of returned for the process.
 */
#include "proc_watch.h"

#if defined(__linux__)
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/syscall.h>
#include <unistd.h>

std::string first_line_of(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

std::string link_of(const std::string& path) {
    char target[256];
    // readlink adds no closing zero, so the string is built from the returned size; a target past
    // 256 bytes comes back cut.
    ssize_t size = readlink(path.c_str(), target, sizeof target);
    return size > 0 ? std::string(target, static_cast<std::size_t>(size)) : "";
}

std::string file_name(const std::string& path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is returned.
    return path.substr(path.rfind('/') + 1);
}

bool in_a_read(const std::string& task, std::string& fd) {
    std::istringstream call(first_line_of("/proc/" + task + "/syscall"));
    long number = -1;
    // The call's number comes first, then its arguments in hexadecimal, so fd gets text such as
    // "0x0". A task on the processor shows "running" instead, which fails to parse as a number.
    return call >> number >> fd && (number == SYS_read || number == SYS_readv ||
                                    number == SYS_pread64 || number == SYS_preadv);
}

process_stat_t stat_of(const std::string& process) {
    process_stat_t stat;
    std::string line = first_line_of("/proc/" + process + "/stat");
    // "PID (NAME) STATE PPID PGRP SESSION TTY TPGID FLAGS MINFLT CMINFLT MAJFLT CMAJFLT UTIME
    // STIME ...", where NAME may hold spaces and parentheses.
    std::size_t after_name = line.rfind(") ");
    if (after_name == std::string::npos) {
        return stat;
    }
    std::istringstream fields(line.substr(after_name + 2));
    fields >> stat.state >> stat.parent;
    std::string skipped;
    for (int k = 0; k < 9; ++k) {
        fields >> skipped;
    }
    double user = 0;
    double system = 0;
    stat.known = static_cast<bool>(fields >> user >> system);
    // Both times are in clock ticks: at 100 a second, 150 user and 50 system ticks make 2 seconds.
    stat.cpu_seconds = (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
    // CUTIME CSTIME PRIORITY NICE NUM_THREADS
    for (int k = 0; k < 4; ++k) {
        fields >> skipped;
    }
    fields >> stat.threads;
    return stat;
}

long long bytes_read_by(const std::string& process) {
    std::ifstream io("/proc/" + process + "/io");
    for (std::string field; io >> field;) {
        long long count = 0;
        if (io >> count && field == "rchar:") {
            return count;
        }
    }
    return 0;
}

std::vector<std::string> threads_of(const std::string& process, std::size_t most) {
    std::vector<std::string> threads = {process};
    DIR* folder = opendir(("/proc/" + process + "/task").c_str());
    if (folder == nullptr) {
        return threads;
    }
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        // The process is listed already, and "." and ".." are not numbers.
        if (threads.size() < most && name != process &&
            name.find_first_not_of("0123456789") == std::string::npos) {
            threads.push_back(name);
        }
    }
    closedir(folder);
    return threads;
}

std::vector<std::string> processes_from(pid_t first, std::size_t most) {
    std::vector<std::string> processes = {std::to_string(first)};
    // The list grows while it is walked, so it is indexed: push_back may move the strings. The
    // limit is tested between parents, and one parent's children are added whole.
    for (std::size_t k = 0; k < processes.size() && processes.size() < most; ++k) {
        std::istringstream children(
            first_line_of("/proc/" + processes[k] + "/task/" + processes[k] + "/children"));
        for (std::string child; children >> child;) {
            processes.push_back(child);
        }
    }
    return processes;
}

census_t census_of(pid_t first) {
    census_t census;
    static const long page = sysconf(_SC_PAGESIZE);
    // Bounded, so that a fork bomb does not hold its caller here.
    for (const std::string& process : processes_from(first, 4096)) {
        std::istringstream pages(first_line_of("/proc/" + process + "/statm"));
        long long size = 0;
        long long resident = 0;
        // A process that has gone yields no numbers and is not counted.
        if (pages >> size >> resident) {
            ++census.processes;
            census.resident_bytes += resident * page;
        }
    }
    return census;
}
reader_t thread_reading(const std::string& process, const process_stat_t& stat,
                        const std::string& input, bool& running) {
    std::vector<std::string> threads = {process};
    if (stat.threads > 1) {
        threads = threads_of(process, 256);
    }
    reader_t found;
    for (const std::string& thread : threads) {
        std::string task = process;
        if (stat.threads > 1) {
            task += "/task/";
            task += thread;
        }
        // Only ever raised here, never cleared, so the caller must set running beforehand.
        running = running || (stat.threads > 1 ? stat_of(task).state : stat.state) == "R";
        std::string fd;
        // After the first match the loop goes on only for running. The descriptor is hexadecimal:
        // "0x10" looks up fd/16.
        if (found.task.empty() && in_a_read(task, fd) &&
            link_of("/proc/" + process + "/fd/" +
                    std::to_string(std::strtol(fd.c_str(), nullptr, 16))) == input) {
            found = {task, fd};
        }
    }
    return found;
}
#endif
