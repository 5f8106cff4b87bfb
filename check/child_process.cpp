#include "child_process.h"

#include "proc_watch.h"
#include "process_start.h"
#include "signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

namespace {

// How often the memory and the processes of a program are looked at, where they are watched: a
// program that takes memory as fast as it can has taken a few hundred megabytes more by the next
// look, and a look costs a few microseconds a process.
constexpr int watch_period_ms = 20;

int millis_until(child_process_t::clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - child_process_t::clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// What is left unread of the input kept at `input_watch`, or -1 where that cannot be told. On
// a terminal, what was written reaches its input queue by the kernel's own work, a moment later,
// and the count holds only what has arrived: a poll of the terminal waits for that work.
int unread_on(int input_watch) {
    pollfd arrived = {input_watch, POLLIN, 0};
    static_cast<void>(poll(&arrived, 1, 0));
    int left = 0;
    return ioctl(input_watch, FIONREAD, &left) == 0 ? left : -1;
}

} // namespace

std::string without_crlf(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            lines += text[i];
        }
    }
    return lines;
}

child_process_t::child_process_t(const child_options_t& options)
    : on_terminal(options.console == console_kind::terminal), output_limit(options.output_limit),
      errors_limit(options.errors_limit), watched(options.limits), starters(options.starters),
      next_watch(clock::now()), keep_writes(options.output_by_write) {
    std::string why;
    std::string path = program_path(options.argv.empty() ? "" : options.argv[0], why);
    if (path.empty()) {
        not_started = why;
        return;
    }
    ends_t ends = on_terminal ? terminal_ends(options) : pipe_ends(options);
    int exec_error = 0;
    pid = start_program(options, path, ends, exec_error);
    if (exec_error != 0) {
        reap(true);
        // Too many processes or open files, or too little memory, is the machine's state at this
        // moment, not the program's: the caller may try again with fewer at once.
        if (exec_error == EAGAIN || exec_error == ENOMEM || exec_error == EMFILE ||
            exec_error == ENFILE) {
            errno = exec_error;
            throw system_failure("cannot start a process");
        }
        not_started = why_not_run(path, exec_error);
    }
    // The kept end of the input: the terminal's, or the pipe's end that the program reads.
    if (!on_terminal) {
        ends.input_watch = std::move(ends.input);
    }
    if (!options.watch_unread_input || reaped) {
        ends.input_watch.reset();
    }
    // A terminal read from no descriptor, or one that blocks, would hang the pump: the program
    // is stopped, and what this made closed.
    for (const descriptor_t* end : {&ends.to_child, &ends.from_child, &ends.errors_from_child}) {
        if (*end && !set_nonblocking(end->get())) {
            int why_not = errno;
            stop();
            errno = why_not;
            throw system_failure("cannot set up the program's descriptors");
        }
    }
    to_child = ends.to_child.release();
    from_child = ends.from_child.release();
    errors_from_child = ends.errors_from_child.release();
    input_watch = ends.input_watch.release();
#if defined(__linux__) && defined(SYS_pidfd_open)
    // Where the system has it, the program's end shows in poll; elsewhere pump() looks for it
    // every few milliseconds.
    exit_fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#endif
}

child_process_t::~child_process_t() {
    stop();
    close_fd(to_child);
    close_fd(from_child);
    close_fd(errors_from_child);
    close_fd(input_watch);
    close_fd(exit_fd);
}

void child_process_t::close_fd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

void child_process_t::send(const std::string& text) {
    pending.erase(0, sent);
    sent = 0;
    pending += text;
    // Most often the pipe takes it all at once, which spares a wait in poll for each entry.
    write_some();
}

void child_process_t::write_some() {
    if (to_child < 0 || sent == pending.size()) {
        return;
    }
    ssize_t put = write(to_child, pending.data() + sent, pending.size() - sent);
    if (put > 0) {
        sent += static_cast<std::size_t>(put);
    } else if (errno != EAGAIN && errno != EINTR) {
        close_fd(to_child);
    }
    if (closing && all_sent()) {
        close_fd(to_child);
    }
}

void child_process_t::close_input() {
    if (on_terminal) {
        send("\x04"); // the terminal's end of file, at the start of a line
    } else if (all_sent()) {
        close_fd(to_child);
    } else {
        closing = true;
    }
}

void child_process_t::close_output() {
    close_fd(from_child);
}

void child_process_t::take(int& fd, std::string& text, std::size_t limit, bool is_output) {
    // More than any one write of the program's, so that a socket's message comes whole.
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        auto size = static_cast<std::size_t>(got);
        if (is_output) {
            text.append(buffer, size);
            if (keep_writes) {
                writes_to_output.emplace_back(buffer, size);
            }
            if (text.size() > limit) {
                past_limit = true;
                stop();
            }
        } else {
            text.append(buffer, std::min(size, limit - std::min(limit, text.size())));
            ++writes_to_errors;
        }
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        // A terminal whose program has ended answers EIO rather than end of file.
        close_fd(fd);
    }
}

void child_process_t::reap(bool wait) {
    if (reaped || pid <= 0) {
        return;
    }
    int how = 0;
    rusage usage{};
    pid_t got = 0;
    do {
        got = wait4(pid, &how, wait ? 0 : WNOHANG, &usage);
    } while (got < 0 && errno == EINTR);
    if (got == pid) {
        forget_program(pid);
        reaped = true;
        note_peak(usage.ru_maxrss);
        status = WIFEXITED(how) ? WEXITSTATUS(how) : -1;
        ending_signal = WIFSIGNALED(how) ? WTERMSIG(how) : 0;
        if (!starters.empty() && status > 128 && status < 128 + 65) {
            ending_signal = status - 128;
            status = -1;
        }
        close_fd(exit_fd);
        // What it left unread is counted now. The end of the terminal kept here then goes, so
        // that the terminal's output ends as the program's last holder of it does.
        int left = input_watch >= 0 ? unread_on(input_watch) : -1;
        if (left >= 0) {
            unread = left;
        }
        close_fd(input_watch);
    }
}

bool child_process_t::pump(clock::time_point deadline, const std::function<bool()>& done) {
    for (;;) {
        if (done()) {
            return true;
        }
        // Where poll tells the program's end, it is reaped then; elsewhere it is looked for.
        if (exit_fd < 0) {
            reap(false);
        }
        watch_limits();
        if (reaped && from_child < 0 && errors_from_child < 0 &&
            (to_child < 0 || sent == pending.size())) {
            // Ended, and all it wrote read: nothing more can come.
            return done();
        }
        int wait = millis_until(deadline);
        if (wait == 0) {
            return false;
        }
        // Without a pidfd, the program's end is looked for every few milliseconds, and its memory
        // and processes, where they are watched, every few dozen.
        int timeout = exit_fd >= 0 || reaped ? wait : std::min(wait, 5);
        if (!reaped && (watched.memory_bytes > 0 || watched.processes > 0)) {
            timeout = std::min(timeout, watch_period_ms);
        }
        if (serve(timeout, false) < 0) {
            return false;
        }
    }
}

int child_process_t::serve(int timeout, bool reads_only) {
    pollfd fds[4];
    nfds_t count = 0;
    for (int fd : {from_child, errors_from_child}) {
        if (fd >= 0) {
            fds[count++] = {fd, POLLIN, 0};
        }
    }
    if (!reads_only && to_child >= 0 && sent < pending.size()) {
        fds[count++] = {to_child, POLLOUT, 0};
    }
    if (!reads_only && exit_fd >= 0 && !reaped) {
        fds[count++] = {exit_fd, POLLIN, 0};
    }
    int ready = poll(fds, count, timeout);
    if (ready < 0) {
        return errno == EINTR ? 0 : -1;
    }
    for (nfds_t k = 0; k < count; ++k) {
        if (fds[k].revents == 0) {
            continue;
        }
        if (fds[k].fd == from_child) {
            take(from_child, out_text, output_limit, true);
        } else if (fds[k].fd == errors_from_child) {
            take(errors_from_child, errors_text, errors_limit, false);
        } else if (fds[k].fd == to_child) {
            write_some();
        } else {
            reap(true);
        }
    }
    return ready;
}

void child_process_t::take_what_has_come() {
    // A few rounds at most: a program that writes without end is not to hold the caller here.
    for (int round = 0; round < 16; ++round) {
        if (serve(0, true) <= 0) {
            return;
        }
    }
}

void child_process_t::watch_limits() {
#if defined(__linux__)
    bool memory = watched.memory_bytes > 0;
    if (reaped || pid <= 0 || (!memory && watched.processes <= 0) || clock::now() < next_watch) {
        return;
    }
    next_watch = clock::now() + std::chrono::milliseconds(watch_period_ms);
    census_t census = census_of(pid);
    past_memory = memory && census.resident_bytes > watched.memory_bytes;
    // In a box, its first process is the bwrap outside it, which is not the program's: counted
    // without it, the program's are those that the box's own bound counts, as told at its end.
    int outside = starters.empty() ? 0 : 1;
    past_processes = watched.processes > 0 && census.processes - outside > watched.processes;
    if (past_memory || past_processes) {
        stop();
    }
#endif
}

bool child_process_t::wait_for_end(clock::time_point deadline) {
    bool ended_in_time =
        pump(deadline, [this] { return reaped && from_child < 0 && errors_from_child < 0; });
    return ended_in_time || reaped;
}

activity_t child_process_t::activity() const {
    activity_t seen;
#if defined(__linux__)
    if (pid <= 0 || reaped) {
        return seen;
    }
    std::string self = "/proc/" + std::to_string(pid);
    // The program's own standard input, a pipe or the terminal, which a wrapper's child shares.
    std::string input = link_of(self + "/fd/0");
    if (input.empty() || first_line_of(self + "/syscall").empty()) {
        return seen; // not ours to look at
    }
    bool starting = !starters.empty();
    for (const std::string& process : processes_from(pid, 64)) {
        process_stat_t stat = stat_of(process);
        if (!stat.known) {
            continue;
        }
        // By the name of the file it runs: a starter may run another of its name, as a bwrap
        // of a test's runs the real one. Looked at only while none but starters has been seen.
        if (starting) {
            std::string runs = file_name(link_of("/proc/" + process + "/exe"));
            starting = std::any_of(starters.begin(), starters.end(), [&](const std::string& each) {
                return file_name(each) == runs;
            });
        }
        seen.cpu_seconds += stat.cpu_seconds;
        reader_t reader = thread_reading(process, stat, input, seen.running);
        if (!reader.task.empty()) {
            last_reader = reader.task;
            last_reader_process = process;
            last_reader_fd = reader.fd;
            seen.reading_input = true;
            seen.bytes_read += bytes_read_by(process);
        }
    }
    seen.running = seen.running || starting;
    seen.input_pending = input_pending();
    seen.known = true;
#endif
    return seen;
}

activity_t child_process_t::input_activity() const {
#if defined(__linux__)
    if (!last_reader.empty() && pid > 0 && !reaped) {
        std::string fd;
        if (in_a_read(last_reader, fd) && fd == last_reader_fd) {
            activity_t seen;
            seen.known = true;
            seen.reading_input = true;
            seen.bytes_read = bytes_read_by(last_reader_process);
            seen.input_pending = input_pending();
            return seen;
        }
    }
#endif
    return activity();
}

bool child_process_t::input_pending() const {
    int unread_now = 0;
#if defined(__linux__)
    if (input_watch >= 0) {
        unread_now = unread_on(input_watch);
    }
#endif
    return sent < pending.size() || unread_now > 0;
}

void child_process_t::send_signal(int number) {
    if (pid > 0 && !reaped) {
        kill(pid, number);
    }
}

void child_process_t::stop() {
    if (pid > 0 && !reaped) {
        // The whole group: whatever the program started goes with it.
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
        reap(true);
        reap_the_group();
    } else if (pid > 0 && kill(-pid, SIGKILL) == 0) {
        // The program has ended and been reaped: whatever took the signal, it started; but for
        // a wrapper such as bwrap, which ends as soon as its program has, while its own process
        // in the box is still on its way out (what the program left there ends with the box).
        group_outlived = starters.empty();
        reap_the_group();
    }
}

void child_process_t::reap_the_group() {
    // What of the group was handed to this process, the subreaper, as the parents above it went:
    // reaped once the signal to the group has ended it, so that it is not taken for what
    // programs left behind at the end of the run.
    for (;;) {
        rusage usage{};
        if (wait4(-pid, nullptr, 0, &usage) > 0) {
            note_peak(usage.ru_maxrss);
        } else if (errno != EINTR) {
            return;
        }
    }
}

void child_process_t::note_peak(long kib) {
    peak_kib = std::max(peak_kib, kib);
    // A program that ended between two looks at its memory may have held more at its peak, as
    // the system counts it for its largest process: bwrap's own process in the box, handed here
    // as bwrap ends, counts the program's.
    if (watched.memory_bytes > 0 && peak_kib * 1024LL > watched.memory_bytes) {
        past_memory = true;
    }
}
