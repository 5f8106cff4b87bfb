#include "dots_process.h"

#include "dialogue_text.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Far more than any run of dots may print; past it the run is stopped rather than read on.
constexpr std::size_t output_limit = 16 << 20;

// Each \r\n line end as \n.
std::string without_crlf(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            lines += text[i];
        }
    }
    return lines;
}

std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void set_nonblocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

int millis_until(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Runs in the child: the launcher's words, if any, then the program and its arguments; or the
// shell on a command, with the program's folder first on PATH.
[[noreturn]] void exec_dots(const dots_options& options) {
    const char* chosen = options.native ? nullptr : std::getenv("DOTS_PROGRAM");
    std::string program = chosen ? chosen : DOTS_PATH;
    std::vector<std::string> words;
    if (!options.shell_command.empty()) {
        const char* path = std::getenv("PATH");
        std::string folder = program.substr(0, program.rfind('/'));
        setenv("PATH", (folder + ":" + (path ? path : "/usr/bin:/bin")).c_str(), 1);
        words = {"sh", "-c", options.shell_command};
    } else {
        const char* launcher =
            std::getenv(options.runs_folder.empty() ? "DOTS_LAUNCHER" : "DOTS_BATCH_LAUNCHER");
        if (launcher && !options.native) {
            std::istringstream split(launcher);
            for (std::string word; split >> word;) {
                words.push_back(word);
            }
        }
        if (!options.runs_folder.empty()) {
            words.push_back(options.runs_folder);
        }
        words.push_back(program);
        words.insert(words.end(), options.arguments.begin(), options.arguments.end());
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // A sanitizer's report must not pass for the program's own exit status 1.
    setenv("ASAN_OPTIONS", "exitcode=86", 0);
    setenv("UBSAN_OPTIONS", "exitcode=86:print_stacktrace=1", 0);
    execvp(argv[0], argv.data());
    _exit(127);
}

} // namespace

dots_process::dots_process(const dots_options& options)
    : on_terminal(options.kind == console::terminal),
      crlf_line_ends(on_terminal || std::getenv("DOTS_CRLF") != nullptr) {
    // A program that stops reading must show up here as a failed write, not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    int master = -1;
    if (on_terminal) {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
            throw std::runtime_error("cannot open a pseudo-terminal");
        }
    } else if ((!options.input_path && pipe2(in, O_CLOEXEC) != 0) ||
               (!options.output_path &&
                (options.output_by_write
                     ? socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, out) != 0
                     : pipe2(out, O_CLOEXEC) != 0)) ||
               (options.errors_by_write
                    ? socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, err) != 0
                    : pipe2(err, O_CLOEXEC) != 0)) {
        throw std::runtime_error("cannot make pipes");
    }
    pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid == 0) {
        // An ignored SIGPIPE survives exec, so the program sees the usual one unless asked.
        std::signal(SIGPIPE, options.sigpipe_ignored ? SIG_IGN : SIG_DFL);
        if (on_terminal) {
            // A session of its own, with the terminal as its controlling one, as a shell gives.
            int slave = -1;
            if (setsid() < 0 || (slave = open(ptsname(master), O_RDWR)) < 0 ||
                ioctl(slave, TIOCSCTTY, 0) < 0) {
                _exit(126);
            }
            in[0] = slave;
            out[1] = slave;
            err[1] = slave;
        } else {
            if (options.output_path) {
                out[1] = open(options.output_path, O_WRONLY);
            }
            if (options.input_path) {
                in[0] = open(options.input_path, O_RDONLY);
            }
        }
        if (in[0] < 0 || out[1] < 0 || dup2(in[0], 0) < 0 || dup2(out[1], 1) < 0 ||
            dup2(err[1], 2) < 0) {
            _exit(126);
        }
        if (options.input_non_blocking) {
            set_nonblocking(0);
        }
        exec_dots(options);
    }
    if (on_terminal) {
        to_child = master;
        from_child = fcntl(master, F_DUPFD_CLOEXEC, 0);
    } else {
        if (!options.input_path) {
            close(in[0]);
            to_child = in[1];
        }
        close(err[1]);
        errors_from_child = err[0];
        set_nonblocking(errors_from_child);
        if (!options.output_path) {
            close(out[1]);
            from_child = out[0];
        }
    }
    if (to_child >= 0) {
        set_nonblocking(to_child);
    }
    if (from_child >= 0) {
        set_nonblocking(from_child);
    }
}

dots_process::~dots_process() {
    close_fd(to_child);
    close_fd(from_child);
    close_fd(errors_from_child);
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

void dots_process::close_fd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

void dots_process::take(int& fd, std::string& text) {
    // More than any one write of the program's, so that a socket's message comes whole.
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > output_limit) {
            kill(pid, SIGKILL);
        }
    } else if (got == 0 || errno != EAGAIN) {
        // A terminal whose program has ended answers EIO rather than end of file.
        close_fd(fd);
    }
}

template <class Done> bool dots_process::pump(clock::time_point deadline, Done done) {
    for (;;) {
        if (done()) {
            return true;
        }
        pollfd fds[3];
        nfds_t count = 0;
        if (from_child >= 0) {
            fds[count++] = {from_child, POLLIN, 0};
        }
        if (errors_from_child >= 0) {
            fds[count++] = {errors_from_child, POLLIN, 0};
        }
        if (to_child >= 0 && sent < pending.size()) {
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
                std::size_t before = out_text.size();
                take(from_child, out_text);
                if (out_text.size() > before) {
                    writes_to_output.push_back(out_text.substr(before));
                }
            } else if (fds[k].fd == errors_from_child) {
                std::size_t before = errors_text.size();
                take(errors_from_child, errors_text);
                writes_to_errors += errors_text.size() > before ? 1 : 0;
            } else {
                ssize_t put = write(to_child, pending.data() + sent, pending.size() - sent);
                if (put > 0) {
                    sent += static_cast<std::size_t>(put);
                } else if (errno != EAGAIN) {
                    close_fd(to_child);
                }
            }
        }
    }
}

bool dots_process::send(const std::string& text, std::chrono::milliseconds timeout) {
    seen_at_last_entry = out_text.size();
    pending.erase(0, sent);
    sent = 0;
    pending += text;
    return pump(clock::now() + timeout, [&] { return sent == pending.size() || to_child < 0; }) &&
           sent == pending.size();
}

void dots_process::close_input() {
    if (on_terminal) {
        send("\x04"); // the terminal's end of file, at the start of a line
    } else {
        close_fd(to_child);
    }
}

void dots_process::close_output() {
    close_fd(from_child);
}

bool dots_process::wait_for(const std::string& tail, std::chrono::milliseconds timeout) {
    auto arrived = [&] {
        return out_text.size() > seen_at_last_entry && text::ends_with(output(), tail);
    };
    return pump(clock::now() + timeout, arrived);
}

bool dots_process::wait_for_exactly(const std::string& text, std::chrono::milliseconds timeout) {
    pump(clock::now() + timeout, [&] { return output().size() >= text.size(); });
    return output() == text;
}

void dots_process::drain(std::chrono::milliseconds quiet) {
    pump(clock::now() + quiet, [] { return false; });
}

bool dots_process::wait_for_lines(std::size_t count, std::chrono::milliseconds timeout) {
    auto enough = [&] {
        return static_cast<std::size_t>(std::count(out_text.begin(), out_text.end(), '\n')) >=
               count;
    };
    return pump(clock::now() + timeout, enough);
}

int dots_process::finish(std::chrono::milliseconds timeout) {
    auto deadline = clock::now() + timeout;
    pump(deadline, [&] { return from_child < 0 && errors_from_child < 0; });
    int status = 0;
    for (;;) {
        rusage usage{};
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            pid = -1;
            peak_kib = usage.ru_maxrss;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (clock::now() >= deadline) {
            return -1; // the destructor kills it
        }
        std::this_thread::sleep_for(1ms);
    }
}

std::string dots_process::output() const {
    return shown(out_text);
}

std::string dots_process::errors() const {
    return shown(errors_text);
}

std::string dots_process::shown(const std::string& text) const {
    return crlf_line_ends ? without_crlf(text) : text;
}

dots_run run_dots(const std::string& input, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    dots_process dots;
    dots.send(input, timeout);
    dots.close_input();
    int status = dots.finish(std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()));
    return {dots.output(), dots.errors(), status, dots.peak_memory_kib()};
}

std::vector<dots_run> run_dots_all(const std::vector<std::string>& inputs,
                                   std::chrono::milliseconds each) {
    std::vector<dots_run> runs;
    if (std::getenv("DOTS_BATCH_LAUNCHER") == nullptr) {
        for (const std::string& input : inputs) {
            runs.push_back(run_dots(input, each));
            if (runs.back().status == -1) {
                break;
            }
        }
        return runs;
    }
    char folder[] = "/tmp/dots_runs_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("cannot make a folder for the runs");
    }
    auto path = [&](std::size_t k, const char* kind) {
        return std::string(folder) + "/" + std::to_string(k) + kind;
    };
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        std::ofstream(path(k, ".in"), std::ios::binary) << inputs[k];
    }
    dots_options options;
    options.runs_folder = folder;
    {
        dots_process launcher(options);
        launcher.close_input();
        // Each run tells its status on a line of its own as it ends.
        bool crlf = std::getenv("DOTS_CRLF") != nullptr;
        std::size_t told = 0;
        while (runs.size() < inputs.size() && launcher.wait_for_lines(runs.size() + 1, each)) {
            std::string statuses = launcher.output();
            std::size_t end = statuses.find('\n', told);
            int status = std::stoi(statuses.substr(told, end - told));
            told = end + 1;
            std::string out = file_text(path(runs.size(), ".out"));
            std::string errors = file_text(path(runs.size(), ".err"));
            runs.push_back(
                {crlf ? without_crlf(out) : out, crlf ? without_crlf(errors) : errors, status, 0});
        }
        if (runs.size() < inputs.size()) {
            runs.push_back({file_text(path(runs.size(), ".out")), "", -1, 0});
        }
    }
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        for (const char* kind : {".in", ".out", ".err"}) {
            std::remove(path(k, kind).c_str());
        }
    }
    rmdir(folder);
    return runs;
}
