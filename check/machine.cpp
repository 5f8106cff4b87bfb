#include "machine.h"

#include <algorithm>
#include <limits>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <dirent.h>
#include <sched.h>
#endif

std::string own_path() {
#if defined(__linux__)
    char path[4096];
    ssize_t size = readlink("/proc/self/exe", path, sizeof path);
    return size > 0 && size < static_cast<ssize_t>(sizeof path)
               ? std::string(path, static_cast<std::size_t>(size))
               : "";
#else
    return "";
#endif
}

int processor_count() {
#if defined(__linux__)
    // The processors this process may run on, which a container or taskset may make fewer than
    // the machine's.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
        return CPU_COUNT(&allowed);
    }
#endif
    long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

int programs_within_the_file_limit(int wanted) {
    // Each program takes up to 8 descriptors while it starts, and the caller keeps some 16 of its
    // own: its standard streams, its reports, the libraries'.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) {
        return wanted;
    }
    long room = (static_cast<long>(files.rlim_cur) - 16) / 8;
    return static_cast<int>(std::max(1L, std::min(static_cast<long>(wanted), room)));
}

int programs_within_the_process_limit(int processes_each) {
    rlimit processes{};
    // Root is held to no such limit.
    if (getrlimit(RLIMIT_NPROC, &processes) != 0 || processes.rlim_cur == RLIM_INFINITY ||
        geteuid() == 0) {
        return std::numeric_limits<int>::max();
    }
    long used = 0;
#if defined(__linux__)
    DIR* all = opendir("/proc");
    while (dirent* entry = all == nullptr ? nullptr : readdir(all)) {
        struct stat info {};
        std::string folder = std::string("/proc/") + entry->d_name;
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9' || stat(folder.c_str(), &info) != 0 ||
            info.st_uid != getuid()) {
            continue;
        }
        // Threads count as processes do.
        DIR* tasks = opendir((folder + "/task").c_str());
        while (dirent* task = tasks == nullptr ? nullptr : readdir(tasks)) {
            used += task->d_name[0] != '.' ? 1 : 0;
        }
        if (tasks != nullptr) {
            closedir(tasks);
        }
    }
    if (all != nullptr) {
        closedir(all);
    }
#endif
    // This process's own threads besides: its workers and shrinkers, a few dozen at most.
    long room = static_cast<long>(processes.rlim_cur) - used - 64;
    return static_cast<int>(std::max(1L, room / (processes_each + 1L)));
}
