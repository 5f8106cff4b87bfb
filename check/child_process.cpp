#include "child_process.h"
#include "proc_watch.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <limits>
#include <mutex>
#include <poll.h>
#include <sched.h>
#include <set>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#if defined(__linux__)
#include <dirent.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

extern char** environ;

namespace {

bool set_nonblocking(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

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

// How often the memory and the processes of a program are looked at, where they are watched: a
// program that takes memory as fast as it can has taken a few hundred megabytes more by the next
// look, and a look costs a few microseconds a process.
constexpr int watch_period_ms = 20;

int millis_until(child_process_t::clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - child_process_t::clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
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

std::runtime_error system_failure(const std::string& what) {
    return std::runtime_error(what + ": " + std::strerror(errno));
}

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

void errors_apart(const child_options_t& options, ends_t& ends) {
    channel_t errors = channel(options.errors_by_write);
    ends.errors = std::move(errors.writing);
    ends.errors_from_child = std::move(errors.reading);
}

// A pseudo-terminal, set up before the program starts, on an end kept here.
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

// Pipes, or the files named, for the program's input and output, and a pipe for its errors.
ends_t pipe_ends(const child_options_t& options) {
    ends_t ends;
    if (options.input_file.empty()) {
        channel_t input = channel(false);
        ends.input = std::move(input.reading);
        ends.to_child = std::move(input.writing);
    } else {
        ends.input = descriptor_t(open(options.input_file.c_str(), O_RDONLY | O_CLOEXEC));
        if (!ends.input) {
            throw system_failure("cannot open " + options.input_file);
        }
    }
    if (options.output_file.empty()) {
        channel_t output = channel(options.output_by_write);
        ends.from_child = std::move(output.reading);
        ends.output = std::move(output.writing);
    } else {
        ends.output = descriptor_t(open(options.output_file.c_str(), O_WRONLY | O_CLOEXEC));
        if (!ends.output) {
            throw system_failure("cannot open " + options.output_file);
        }
    }
    errors_apart(options, ends);
    return ends;
}

// Starts the program on its ends, and registers it to be ended with the run. Its pid, and the
// errno of an exec that failed, or 0.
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
    pid_t pid = -1;
    {
        std::lock_guard<std::mutex> lock(programs_lock);
        pid = ending ? -1 : setup.start();
        if (pid < 0) {
            throw system_failure("cannot start a process");
        }
        running_programs.insert(pid);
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

} // namespace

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

namespace {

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

} // namespace

namespace {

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
        {
            std::lock_guard<std::mutex> lock(programs_lock);
            running_programs.erase(pid);
        }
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
        int left = 0;
        if (input_watch >= 0) {
            // What was written to a terminal reaches its input queue by the kernel's own work, a
            // moment later, and the count holds only what has arrived; a poll of the terminal
            // waits for that work.
            pollfd arrived = {input_watch, POLLIN, 0};
            static_cast<void>(poll(&arrived, 1, 0));
        }
        if (input_watch >= 0 && ioctl(input_watch, FIONREAD, &left) == 0) {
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
    past_processes = watched.processes > 0 && census.processes > watched.processes;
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
    // On a terminal what was written reaches the program's input by the kernel's own work, a
    // moment later, which a poll of the terminal waits for; then the count tells what it has
    // not read.
    int unread_now = 0;
#if defined(__linux__)
    if (input_watch >= 0) {
        pollfd arrived = {input_watch, POLLIN, 0};
        static_cast<void>(poll(&arrived, 1, 0));
        static_cast<void>(ioctl(input_watch, FIONREAD, &unread_now));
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
