#include "process_start.h"

#include "signals.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/syscall.h>
#endif

extern char** environ;

namespace {

#if !defined(__linux__)
void set_cloexec(int fd) {
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}
#endif

// Each descriptor is made close-on-exec as it is made, where the system can: other threads start
// programs meanwhile, and one started between pipe() and fcntl() would hold this case's input
// open, so that this case's program never saw its end.
bool make_pipe(int ends[2]) {
#if defined(__linux__)
    return pipe2(ends, O_CLOEXEC) == 0;
#else
    if (pipe(ends) != 0) {
        return false;
    }
    set_cloexec(ends[0]);
    set_cloexec(ends[1]);
    return true;
#endif
}

bool make_socket_pair(int ends[2]) {
#if defined(__linux__)
    return socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0;
#else
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0) {
        return false;
    }
    set_cloexec(ends[0]);
    set_cloexec(ends[1]);
    return true;
#endif
}

int open_terminal_master() {
#if defined(__linux__)
    return posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
#else
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0) {
        set_cloexec(master);
    }
    return master;
#endif
}

bool executable(const std::string& path, std::string& why) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(info.st_mode)) {
        why = std::strerror(EISDIR);
        return false;
    }
    if (access(path.c_str(), X_OK) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

// The environment the program gets: this one, each of `changes` in place of the same name.
std::vector<std::string> environment_with(const std::vector<std::string>& changes) {
    std::vector<std::string> all;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string kept = *entry;
        bool replaced = false;
        for (const std::string& change : changes) {
            std::string name = change.substr(0, change.find('=') + 1);
            replaced = replaced || kept.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            all.push_back(kept);
        }
    }
    all.insert(all.end(), changes.begin(), changes.end());
    return all;
}

// The name of the terminal whose master end is `master`. ptsname answers in one buffer for the
// whole process, and conversations are held on several threads at once: where there is no
// ptsname_r, a lock keeps one from starting its program on another's terminal.
std::string terminal_name(int master) {
#if defined(__linux__)
    char name[128];
    return ptsname_r(master, name, sizeof name) == 0 ? name : "";
#else
    static std::mutex one_at_a_time;
    std::lock_guard<std::mutex> lock(one_at_a_time);
    const char* name = ptsname(master);
    return name == nullptr ? "" : name;
#endif
}

} // namespace

std::string why_not_run(const std::string& path, int error) {
    std::string why = std::strerror(error);
    if (error != ENOENT) {
        return why;
    }
    std::ifstream script(path, std::ios::binary);
    std::string first;
    if (!std::getline(script, first) || first.compare(0, 2, "#!") != 0) {
        return why;
    }
    std::size_t start = first.find_first_not_of(" \t", 2);
    std::size_t end = first.find_first_of(" \t\r", start);
    if (start == std::string::npos) {
        return why;
    }
    return "its interpreter '" + first.substr(start, end - start) +
           "', named by its #! line: " + why;
}

namespace {

std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) {
        pointers.push_back(word.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Where the child stands between fork and exec: only calls that are safe in a child of a process
// with threads, and no memory taken. On failure it tells the parent why through `report`.
struct child_setup_t {
    const child_options_t* options;
    const char* path;
    char* const* argv;
    char* const* envp;
    const char* terminal;
    int in;
    int out;
    int err;
    int report;
    // What becomes its descriptor 3, or -1.
    int third;

    // Tells the parent why on `told_on`: the report, wherever it is now.
    [[noreturn]] static void fail(int told_on) {
        int why = errno;
        ssize_t told = write(told_on, &why, sizeof why);
        static_cast<void>(told);
        _exit(127);
    }

    [[noreturn]] void run() const {
        static_cast<void>(std::signal(SIGPIPE, options->sigpipe_ignored ? SIG_IGN : SIG_DFL));
        // The signals that dots-check's own thread waits for are blocked in the others, and a
        // program would inherit that.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // A session and process group of its own, so that a stop reaches all it started, and, on
        // a terminal, that terminal as its controlling one, as a shell gives.
        if (setsid() < 0) {
            fail(report);
        }
        int in_fd = in;
        int out_fd = out;
        if (terminal != nullptr) {
            int slave = open(terminal, O_RDWR);
            if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) < 0) {
                fail(report);
            }
            in_fd = slave;
            out_fd = slave;
        }
        if (dup2(in_fd, 0) < 0 || dup2(out_fd, 1) < 0 || dup2(err < 0 ? out_fd : err, 2) < 0) {
            fail(report);
        }
        // The report is moved out of the way of descriptor 3 first, where it is there; both ends
        // are made close-on-exec as they are made, and a dup2 onto itself would keep that.
        int told_on = report;
        int first_closed = 3;
        if (third >= 0) {
            if (told_on == 3 && (told_on = fcntl(report, F_DUPFD_CLOEXEC, 4)) < 0) {
                fail(report);
            }
            if ((third == 3 ? fcntl(3, F_SETFD, 0) : dup2(third, 3)) < 0) {
                fail(told_on);
            }
            first_closed = 4;
        }
        // The program starts with 0, 1 and 2 alone (and 3, where it is given one): not the
        // terminal's own descriptor, now that they are it, nor what dots-check's caller left open
        // to it. The report stays to tell a failed exec, and closes on a good one.
        close_all_but(first_closed, told_on);
        if (!options->folder.empty() && chdir(options->folder.c_str()) != 0) {
            fail(told_on);
        }
        if (options->input_non_blocking) {
            static_cast<void>(set_nonblocking(0));
        }
        limit(RLIMIT_CPU, static_cast<rlim_t>(options->limits.cpu_seconds));
        limit(RLIMIT_FSIZE, static_cast<rlim_t>(options->limits.file_bytes));
        if (options->limits.no_core) {
            rlimit none = {0, 0};
            setrlimit(RLIMIT_CORE, &none);
        }
        execve(path, argv, envp);
        fail(told_on);
    }

    // Starts the child, which sets up its descriptors, session and limits and starts the
    // program, all by calls to the system, with no memory taken: on Linux it can do so in this
    // process's memory, sparing the copy of its page tables, which costs more than a dialogue
    // on a virtual machine. Elsewhere, a fork.
    pid_t start() const {
#if defined(__linux__)
        // What vfork's child may do is what run() does, with the parent waiting: calls to the
        // system, then execve or _exit. NOLINTNEXTLINE(clang-analyzer-security.insecureAPI.vfork)
        pid_t child = vfork();
#else
        pid_t child = fork();
#endif
        if (child == 0) {
            run(); // NOLINT(clang-analyzer-unix.Vfork): see above
        }
        return child;
    }

    static void close_all_but(int first, int kept) {
#if defined(__linux__) && defined(SYS_close_range)
        // The two ranges around the one kept; a kernel older than close_range takes the loop.
        auto close_range = [](int from, int to) {
            return from > to || syscall(SYS_close_range, static_cast<unsigned>(from),
                                        static_cast<unsigned>(to), 0U) == 0;
        };
        if (close_range(first, kept - 1) &&
            close_range(std::max(first, kept + 1), std::numeric_limits<int>::max())) {
            return;
        }
#endif
        long most = sysconf(_SC_OPEN_MAX);
        for (int fd = first; fd < most; ++fd) {
            if (fd != kept) {
                close(fd);
            }
        }
    }

    static void limit(int resource, rlim_t most) {
        if (most > 0) {
            rlimit bound = {most, most};
            setrlimit(resource, &bound);
        }
    }
};

// A pipe, or a socket pair where each write is to come as one message.
struct channel_t {
    descriptor_t reading;
    descriptor_t writing;
};

channel_t channel(bool by_write) {
    int ends[2] = {-1, -1};
    if (!(by_write ? make_socket_pair(ends) : make_pipe(ends))) {
        throw system_failure("cannot make pipes");
    }
    return {descriptor_t(ends[0]), descriptor_t(ends[1])};
}

void errors_apart(const child_options_t& options, ends_t& ends) {
    channel_t errors = channel(options.errors_by_write);
    ends.errors = std::move(errors.writing);
    ends.errors_from_child = std::move(errors.reading);
}

// A file of the caller's opened for the program, or the reason it cannot be.
descriptor_t opened(const std::string& path, int flags) {
    descriptor_t file(open(path.c_str(), flags | O_CLOEXEC));
    if (!file) {
        throw system_failure("cannot open " + path);
    }
    return file;
}

} // namespace

bool set_nonblocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

std::runtime_error system_failure(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

ends_t terminal_ends(const child_options_t& options) {
    ends_t ends;
    descriptor_t master(open_terminal_master());
    if (master && grantpt(master.get()) == 0 && unlockpt(master.get()) == 0) {
        ends.terminal = terminal_name(master.get());
    }
    if (ends.terminal.empty()) {
        throw system_failure("cannot open a pseudo-terminal");
    }
    ends.input_watch = descriptor_t(open(ends.terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ends.from_child = descriptor_t(fcntl(master.get(), F_DUPFD_CLOEXEC, 0));
    if (!ends.input_watch || !ends.from_child) {
        throw system_failure("cannot open a pseudo-terminal");
    }
    // A terminal left echoing would make every case differ with no reason given.
    termios settings{};
    if (tcgetattr(ends.input_watch.get(), &settings) != 0) {
        throw system_failure("cannot set up a pseudo-terminal");
    }
    if (options.plain_terminal) {
        settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    }
    if (tcsetattr(ends.input_watch.get(), TCSANOW, &settings) != 0) {
        throw system_failure("cannot set up a pseudo-terminal");
    }
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    ioctl(ends.input_watch.get(), TIOCSWINSZ, &size);
    ends.to_child = std::move(master);
    if (!options.errors_to_terminal) {
        errors_apart(options, ends);
    }
    return ends;
}

ends_t pipe_ends(const child_options_t& options) {
    ends_t ends;
    if (options.input_file.empty()) {
        channel_t input = channel(false);
        ends.input = std::move(input.reading);
        ends.to_child = std::move(input.writing);
    } else {
        ends.input = opened(options.input_file, O_RDONLY);
    }
    if (options.output_file.empty()) {
        channel_t output = channel(options.output_by_write);
        ends.from_child = std::move(output.reading);
        ends.output = std::move(output.writing);
    } else {
        ends.output = opened(options.output_file, O_WRONLY);
    }
    errors_apart(options, ends);
    return ends;
}

pid_t start_program(const child_options_t& options, const std::string& path, const ends_t& ends,
                    int& exec_error) {
    channel_t report = channel(false);
    // What the program is to find on descriptor 3, whole in the pipe before it starts: a few
    // arguments, well within what a pipe holds.
    channel_t third;
    if (!options.descriptor_3_text.empty()) {
        third = channel(false);
        const std::string& text = options.descriptor_3_text;
        if (write(third.writing.get(), text.data(), text.size()) !=
            static_cast<ssize_t>(text.size())) {
            throw system_failure("cannot give the program its arguments");
        }
        third.writing.reset();
    }
    std::vector<std::string> words = options.argv;
    std::vector<char*> argv = pointers_to(words);
    std::vector<std::string> environment = environment_with(options.environment);
    std::vector<char*> envp = pointers_to(environment);
    child_setup_t setup{&options,
                        path.c_str(),
                        argv.data(),
                        envp.data(),
                        ends.terminal.empty() ? nullptr : ends.terminal.c_str(),
                        ends.input.get(),
                        ends.output.get(),
                        ends.errors.get(),
                        report.writing.get(),
                        third.reading ? third.reading.get() : -1};
    pid_t pid = start_registered([&setup] { return setup.start(); });
    if (pid < 0) {
        throw system_failure("cannot start a process");
    }
    // The program runs once its end of the report closes on exec; an errno there says it did not.
    report.writing.reset();
    exec_error = 0;
    ssize_t told = 0;
    do {
        told = read(report.reading.get(), &exec_error, sizeof exec_error);
    } while (told < 0 && errno == EINTR);
    if (told != static_cast<ssize_t>(sizeof exec_error)) {
        exec_error = 0;
    }
    return pid;
}

std::string program_path(const std::string& name, std::string& why) {
    if (name.empty()) {
        why = std::strerror(ENOENT);
        return "";
    }
    if (name.find('/') != std::string::npos) {
        return executable(name, why) ? name : "";
    }
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/local/bin:/bin:/usr/bin";
    why = std::strerror(ENOENT);
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        end = end == std::string::npos ? folders.size() : end;
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        std::string reason;
        if (executable(candidate, reason)) {
            why.clear();
            return candidate;
        }
        // As execvp: a file found but not runnable is the reason, if nothing later runs.
        if (errno != ENOENT && errno != ENOTDIR) {
            why = reason;
        }
        start = end + 1;
    }
    return "";
}

void run_limited_to(int processes, char* argv[]) {
    rlimit bound = {static_cast<rlim_t>(processes), static_cast<rlim_t>(processes)};
    if (processes > 0) {
        setrlimit(RLIMIT_NPROC, &bound);
    }
    execve(argv[0], argv, environ);
    std::string told = "dots-check: cannot run: " + why_not_run(argv[0], errno) + "\n";
    ssize_t written = write(2, told.data(), told.size());
    static_cast<void>(written);
    _exit(127);
}
