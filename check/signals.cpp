#include "signals.h"

#include "proc_watch.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <pthread.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#if defined(__linux__)
#include <dirent.h>
#include <sys/prctl.h>
#endif

namespace {

// The programs started and not yet reaped, each the leader of its group, so that a signal that
// ends dots-check ends them first. A program is started and entered under the lock, and nothing
// is started once the ending has begun.
std::mutex programs_lock;
std::set<pid_t> running_programs;
bool ending = false;
std::atomic<int> signal_caught{0};

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t ending_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (int each : ending_signals) {
        sigaddset(&set, each);
    }
    return set;
}

// This process's children that are not programs it started: on Linux, as a subreaper, every
// process that a program left behind in a session of its own comes here once its parent ends.
std::vector<pid_t> orphans() {
    std::vector<pid_t> found;
#if defined(__linux__)
    DIR* all = opendir("/proc");
    if (all == nullptr) {
        return found;
    }
    std::string self = std::to_string(getpid());
    while (dirent* entry = readdir(all)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') {
            continue;
        }
        process_stat_t stat = stat_of(entry->d_name);
        if (!stat.known) {
            continue;
        }
        auto pid = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
        if (stat.parent == self && running_programs.count(pid) == 0) {
            found.push_back(pid);
        }
    }
    closedir(all);
#endif
    return found;
}

// Ends every orphan and what it started, until none is left; the number that were still running.
int end_orphans() {
    int ended = 0;
    for (std::vector<pid_t> found = orphans(); !found.empty(); found = orphans()) {
        for (pid_t orphan : found) {
            int how = 0;
            if (waitpid(orphan, &how, WNOHANG) == orphan) {
                continue; // it had ended already
            }
            kill(-orphan, SIGKILL);
            kill(orphan, SIGKILL);
            while (waitpid(orphan, &how, 0) < 0 && errno == EINTR) {
            }
            ++ended;
        }
    }
    return ended;
}

// Every program still running ended, with what it started, and what programs left: the threads
// that hold them reap them, and their dialogues end.
void end_every_program() {
    std::lock_guard<std::mutex> lock(programs_lock);
    for (pid_t program : running_programs) {
        kill(-program, SIGKILL);
        kill(program, SIGKILL);
    }
    end_orphans();
}

// This process ended by the signal, as its caller expects of it.
[[noreturn]] void end_by(int caught) {
    static_cast<void>(std::signal(caught, SIG_DFL));
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, caught);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    static_cast<void>(raise(caught));
    _exit(128 + caught);
}

} // namespace

void end_programs_on_signals() {
    // A program that stops reading must show up as a failed write, not end dots-check.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
#if defined(__linux__)
    // What a program starts in a session of its own escapes the stop of its group; as a
    // subreaper this process gets it back once its parent ends, and can end it.
    static_cast<void>(prctl(PR_SET_CHILD_SUBREAPER, 1));
#endif
    // Blocked in every thread but one, which waits for them: a handler could do little that is
    // safe, and this thread may take locks and read /proc.
    sigset_t set = ending_signal_set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int caught = 0;
        while (sigwait(&set, &caught) != 0) {
        }
        // Known before any program is ended, so that no dialogue ended by it is taken as held.
        signal_caught = caught;
        {
            std::lock_guard<std::mutex> lock(programs_lock);
            ending = true;
        }
        end_every_program();
        // The run writes what it has held and ends itself by the signal; should it not, within
        // a few seconds, it is ended here all the same.
        std::this_thread::sleep_for(std::chrono::seconds(10));
        end_every_program();
        end_by(caught);
    }).detach();
}

int signal_that_ended_the_run() {
    return signal_caught;
}

void end_as_signalled() {
    if (int caught = signal_caught) {
        end_every_program();
        end_by(caught);
    }
}

int end_what_programs_left() {
    std::lock_guard<std::mutex> lock(programs_lock);
    return end_orphans();
}

pid_t start_registered(const std::function<pid_t()>& start) {
    std::lock_guard<std::mutex> lock(programs_lock);
    pid_t pid = ending ? -1 : start();
    if (pid > 0) {
        running_programs.insert(pid);
    }
    return pid;
}

void forget_program(pid_t pid) {
    std::lock_guard<std::mutex> lock(programs_lock);
    running_programs.erase(pid);
}

std::string signal_name(int number) {
    const std::pair<int, const char*> names[] = {
        {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},
        {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
        {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"}, {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},
        {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGTERM, "SIGTERM"}, {SIGXCPU, "SIGXCPU"},
        {SIGXFSZ, "SIGXFSZ"}, {SIGSYS, "SIGSYS"},
    };
    for (const auto& [value, name] : names) {
        if (value == number) {
            return name;
        }
    }
    return "signal " + std::to_string(number);
}
