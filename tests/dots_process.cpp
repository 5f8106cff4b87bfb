#include "dots_process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// More than any run of dots may print; past it the run is stopped rather than read on.
constexpr std::size_t output_limit = 16 << 20;

void set_nonblocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

int millis_until(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

dots_process::dots_process(const char* output_path) {
    // A program that stops reading must show up as a failed write here, not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2] = {-1, -1};
    if (pipe2(in, O_CLOEXEC) != 0 || (!output_path && pipe2(out, O_CLOEXEC) != 0)) {
        throw std::runtime_error("cannot make pipes");
    }
    pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid == 0) {
        // An ignored SIGPIPE would survive exec; the program must see the usual one.
        std::signal(SIGPIPE, SIG_DFL);
        int out_fd = output_path ? open(output_path, O_WRONLY) : out[1];
        if (out_fd < 0 || dup2(in[0], 0) < 0 || dup2(out_fd, 1) < 0) {
            _exit(126);
        }
        execl(DOTS_PATH, "dots", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    to_child = in[1];
    set_nonblocking(to_child);
    if (!output_path) {
        close(out[1]);
        from_child = out[0];
        set_nonblocking(from_child);
    }
}

dots_process::~dots_process() {
    close_input();
    if (from_child >= 0) {
        close(from_child);
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

template <class Done> bool dots_process::pump(clock::time_point deadline, Done done) {
    for (;;) {
        if (done()) {
            return true;
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (from_child >= 0) {
            fds[count++] = {from_child, POLLIN, 0};
        }
        if (to_child >= 0 && !pending.empty()) {
            fds[count++] = {to_child, POLLOUT, 0};
        }
        int wait = millis_until(deadline);
        if (count == 0 || wait == 0) {
            return false;
        }
        if (poll(fds, count, wait) < 0 && errno != EINTR) {
            return false;
        }
        for (nfds_t k = 0; k < count; ++k) {
            if (fds[k].revents == 0) {
                continue;
            }
            if (fds[k].fd == from_child) {
                char buffer[4096];
                ssize_t got = read(from_child, buffer, sizeof buffer);
                if (got > 0) {
                    out_text.append(buffer, static_cast<std::size_t>(got));
                    if (out_text.size() > output_limit) {
                        kill(pid, SIGKILL);
                    }
                } else if (got == 0 || errno != EAGAIN) {
                    close(from_child);
                    from_child = -1;
                }
            } else {
                ssize_t put = write(to_child, pending.data(), pending.size());
                if (put > 0) {
                    pending.erase(0, static_cast<std::size_t>(put));
                } else if (errno != EAGAIN) {
                    pending.clear();
                    close_input();
                }
            }
        }
    }
}

bool dots_process::send(const std::string& text, std::chrono::milliseconds timeout) {
    pending += text;
    return pump(clock::now() + timeout, [&] { return pending.empty() || to_child < 0; }) &&
           pending.empty();
}

void dots_process::close_input() {
    if (to_child >= 0) {
        close(to_child);
        to_child = -1;
    }
}

bool dots_process::wait_for(const std::string& tail, std::chrono::milliseconds timeout) {
    auto ends_with_tail = [&] {
        return out_text.size() >= tail.size() &&
               out_text.compare(out_text.size() - tail.size(), tail.size(), tail) == 0;
    };
    return pump(clock::now() + timeout, ends_with_tail);
}

void dots_process::drain(std::chrono::milliseconds quiet) {
    pump(clock::now() + quiet, [] { return false; });
}

int dots_process::finish(std::chrono::milliseconds timeout) {
    auto deadline = clock::now() + timeout;
    pump(deadline, [&] { return from_child < 0; });
    int status = 0;
    for (;;) {
        pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (clock::now() >= deadline) {
            return -1; // the destructor kills it
        }
        std::this_thread::sleep_for(1ms);
    }
}

dots_run run_dots(const std::string& input, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    dots_process dots;
    dots.send(input, timeout);
    dots.close_input();
    int status = dots.finish(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
    return {dots.output(), status};
}
