#include "dots_process.h"

#include "dialogue_text.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {

// A program under test that stops reading must fail the test's write, not end the tests.
[[maybe_unused]] const bool ignoring_sigpipe = std::signal(SIGPIPE, SIG_IGN) != SIG_ERR;

// Far more than any run of dots may print; past it the run is stopped rather than read on.
constexpr std::size_t output_limit = 16 << 20;

// Gives an empty string when the file cannot be opened.
std::string file_text(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The words that run the program: the launcher's, if any, then the program and its arguments;
// or the shell on a command, with the program's folder first on PATH.
child_options_t child_options_for(const dots_options& options) {
    const char* chosen = options.native ? nullptr : std::getenv("DOTS_PROGRAM");
    std::string program = chosen ? chosen : DOTS_PATH;
    child_options_t child;
    if (!options.shell_command.empty()) {
        const char* path = std::getenv("PATH");
        std::string folder = program.substr(0, program.rfind('/'));
        // For a program at /b/dots the search path starts with /b, so a command that names dots
        // finds this build before an installed one.
        child.environment.push_back("PATH=" + folder + ":" + (path ? path : "/usr/bin:/bin"));
        child.argv = {"sh", "-c", options.shell_command};
    } else {
        const char* launcher =
            std::getenv(options.runs_folder.empty() ? "DOTS_LAUNCHER" : "DOTS_BATCH_LAUNCHER");
        if (launcher && !options.native) {
            // The launcher is split at whitespace alone, with no regard for quotes, so none of its
            // words may contain a space.
            std::istringstream split(launcher);
            for (std::string word; split >> word;) {
                child.argv.push_back(word);
            }
        }
        if (!options.runs_folder.empty()) {
            child.argv.push_back(options.runs_folder);
        }
        child.argv.push_back(program);
        child.argv.insert(child.argv.end(), options.arguments.begin(), options.arguments.end());
    }
    // A sanitizer's report must not pass for the program's own exit status 1.
    for (const char* setting :
         {"ASAN_OPTIONS=exitcode=86", "UBSAN_OPTIONS=exitcode=86:print_stacktrace=1"}) {
        // The name ends at the first '=', giving ASAN_OPTIONS although the value holds another
        // '='. A variable that is already set is left whole, exit code included.
        std::string name(setting, std::strchr(setting, '=') - setting);
        if (std::getenv(name.c_str()) == nullptr) {
            child.environment.emplace_back(setting);
        }
    }
    child.console =
        options.kind == console::terminal ? console_kind::terminal : console_kind::pipes;
    child.input_file = options.input_path ? options.input_path : "";
    child.output_file = options.output_path ? options.output_path : "";
    child.output_by_write = options.output_by_write;
    child.errors_by_write = options.errors_by_write;
    // As a person at a terminal sees them: the messages among the dialogue.
    child.errors_to_terminal = true;
    child.input_non_blocking = options.input_non_blocking;
    child.sigpipe_ignored = options.sigpipe_ignored;
    child.output_limit = output_limit;
    return child;
}

} // namespace

dots_process::dots_process(const dots_options& options)
    : crlf_line_ends(options.kind == console::terminal || std::getenv("DOTS_CRLF") != nullptr),
      child(child_options_for(options)) {
    if (!child.start_error().empty()) {
        throw std::runtime_error("cannot run dots: " + child.start_error());
    }
}

bool dots_process::send(const std::string& text, std::chrono::milliseconds timeout) {
    // Marked before sending, because the answer may arrive while the text is still being pumped
    // out; a later mark would count it as old.
    seen_at_last_entry = child.output().size();
    child.send(text);
    child.pump(clock::now() + timeout, [&] { return child.all_sent(); });
    return child.all_sent();
}

void dots_process::close_input() {
    child.close_input();
    child.pump(clock::now() + patience, [&] { return child.all_sent(); });
}

void dots_process::close_output() {
    child.close_output();
}

bool dots_process::wait_for(const std::string& tail, std::chrono::milliseconds timeout) {
    auto arrived = [&] {
        // The same prompt can come twice, as after a wrong work number, so the tail alone could
        // match the one already answered.
        return child.output().size() > seen_at_last_entry && text::ends_with(output(), tail);
    };
    return child.pump(clock::now() + timeout, arrived);
}

bool dots_process::wait_for_exactly(const std::string& text, std::chrono::milliseconds timeout) {
    // Stops on length, so a wrong screen that is long enough fails at once rather than at the
    // deadline; the comparison below decides.
    child.pump(clock::now() + timeout, [&] { return output().size() >= text.size(); });
    return output() == text;
}

void dots_process::drain(std::chrono::milliseconds quiet) {
    // The condition never holds and the deadline is fixed at the start, so new output does not
    // prolong the wait.
    child.pump(clock::now() + quiet, [] { return false; });
}

bool dots_process::wait_for_lines(std::size_t count, std::chrono::milliseconds timeout) {
    auto enough = [&] {
        const std::string& out = child.output();
        return static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n')) >= count;
    };
    return child.pump(clock::now() + timeout, enough);
}

// Gives -1 for a run stopped at the deadline, and 128 plus the signal for one that a signal ended,
// as a shell does: signal 11 gives 139.
int dots_process::finish(std::chrono::milliseconds timeout) {
    if (!child.wait_for_end(clock::now() + timeout)) {
        child.stop();
        return -1;
    }
    return child.signal() != 0 ? 128 + child.signal() : child.exit_status();
}

std::string dots_process::output() const {
    return shown(child.output());
}

std::string dots_process::errors() const {
    return shown(child.errors());
}

std::string dots_process::shown(const std::string& text) const {
    return crlf_line_ends ? without_crlf(text) : text;
}

dots_run run_dots(const std::string& input, const dots_options& options,
                  std::chrono::milliseconds timeout) {
    auto once = [&] {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        dots_process dots(options);
        dots.send(input, timeout);
        dots.close_input();
        int status = dots.finish(std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now()));
        return dots_run{dots.output(), dots.errors(), status, dots.peak_memory_kib()};
    };
    dots_run run = once();
    // dots writes on every run, so a run under a launcher that ends with no byte on either
    // stream is the launcher's: Wine, now and then among many runs at once, has ended one so,
    // with status 1. Such a run is made once more, and said so; dots itself, which gives the
    // same input the same run, is not let off by it.
    if (run.output.empty() && run.errors.empty() && run.status != -1 && !options.native &&
        std::getenv("DOTS_LAUNCHER") != nullptr) {
        std::fprintf(stderr, "note: the launcher gave a run no output at all: it is run again\n");
        run = once();
    }
    return run;
}

dots_run run_dots(const std::string& input, std::chrono::milliseconds timeout) {
    return run_dots(input, dots_options{}, timeout);
}

// Results keep the order of the inputs and stop after the first run that times out, whose status
// is -1, so there may be fewer results than inputs. Batch runs report a peak memory of 0.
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
    // A writable array, since mkdtemp replaces the X's in place.
    char folder[] = "/tmp/dots_runs_XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        throw std::runtime_error("cannot make a folder for the runs");
    }
    auto path = [&](std::size_t k, const char* kind) {
        return std::string(folder) + "/" + std::to_string(k) + kind;
    };
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        // The temporary stream closes at the end of the statement, so each input is completely
        // written before the launcher starts.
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
        // The time limit starts afresh for each status line, so it bounds one run and not the
        // batch.
        while (runs.size() < inputs.size() && launcher.wait_for_lines(runs.size() + 1, each)) {
            std::string statuses = launcher.output();
            std::size_t end = statuses.find('\n', told);
            int status = std::stoi(statuses.substr(told, end - told));
            // With "0\n1\n", the first status ends at 1 and the next search starts at 2.
            told = end + 1;
            std::string out = file_text(path(runs.size(), ".out"));
            std::string errors = file_text(path(runs.size(), ".err"));
            runs.push_back(
                {crlf ? without_crlf(out) : out, crlf ? without_crlf(errors) : errors, status, 0});
        }
        // The first run without a status line is the one that hung; what it had printed is kept
        // for the failure message.
        if (runs.size() < inputs.size()) {
            runs.push_back({file_text(path(runs.size(), ".out")), "", -1, 0});
        }
    }
    // rmdir removes only an empty folder, so every possible file goes first; for runs that never
    // started, remove merely fails.
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        for (const char* kind : {".in", ".out", ".err"}) {
            std::remove(path(k, kind).c_str());
        }
    }
    rmdir(folder);
    return runs;
}
