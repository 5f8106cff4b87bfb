#include "console.h"
#include "dialogue.h"
#include "picture_file.h"
#include "quoted.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char usage[] =
    "Usage: dots [--plot=FILE] [--echo] [--help | --version] [--]\n"
    "Hold a dialogue about up to 100 dots in the plane: ask on standard output, and\n"
    "read the answers, whitespace-separated decimal numbers, from standard input.\n"
    "Work 1 lists and counts the dots whose coordinates add up to more than zero;\n"
    "work 2 names the two dots that lie farthest apart.\n"
    "After the answer, dots waits without a prompt for one more entry, then ends.\n"
    "\n"
    "      --plot=FILE  also draw the dots and the answer into FILE, as SVG, once the\n"
    "                   answer is known; --plot FILE says the same\n"
    "      --echo       write each entry after its prompt, as a terminal shows what is\n"
    "                   typed, so that a run fed by a pipe reads as a typed one\n"
    "      --help       show this help and exit\n"
    "      --version    show the version and exit\n"
    "      --           end the options; nothing may follow it\n"
    "\n"
    "Exit status:\n"
    "  0  every number before the final one was read, and all output was written\n"
    "  1  the input ended early or could not be read, an entry was not a number or\n"
    "     was out of range, or the output or the picture could not be written\n"
    "  2  an argument it does not take\n"
    "\n"
    "Full documentation: man dots (before it is installed: man -l build/dots.1)\n";

const char version[] = "dots " DOTS_VERSION "\n"
                       "Copyright (c) " DOTS_RELEASE_YEAR " The dots developers\n"
                       "MIT licence: free to use, copy, change and share, with no warranty.\n";

// Writes to standard error in one write, so that the lines cannot interleave with another
// program's on a terminal or in a log that both write to: C's standard error is unbuffered, and
// this is one call.
int fail(const std::string& lines, int status) {
    // Should standard error fail too, there is nowhere left to tell it.
    static_cast<void>(std::fwrite(lines.data(), 1, lines.size(), stderr));
    return status;
}

std::string refusal(const std::string& problem) {
    return "dots: " + problem + "\nTry 'dots --help' for more information.\n";
}

// What the arguments ask for, read as the tools that follow getopt read theirs: options in any
// order, "--plot FILE" or "--plot=FILE", "--echo", and "--" to end them. --help and --version win
// over anything else, the first of them if both come; anything else is refused.
struct request_t {
    enum class kind { dialogue, help, version, refused };
    kind what = kind::dialogue;
    // The file that --plot names, if one does.
    bool plot = false;
    std::string plot_path;
    bool echo = false;
    // What standard error is told when the arguments are refused.
    std::string problem;
};

request_t read_arguments(int argc, char* argv[]) {
    request_t request;
    std::string refused;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--") {
            // dots takes nothing but options.
            if (i + 1 < argc && refused.empty()) {
                refused = refusal("unrecognized argument " + quoted(argv[i + 1], '\''));
            }
            break;
        }
        if (argument == "--help" || argument == "--version") {
            request.what = argument == "--help" ? request_t::kind::help : request_t::kind::version;
            return request;
        }
        if (argument == "--plot" && i + 1 == argc) {
            refused = refused.empty() ? refusal("option '--plot' requires an argument") : refused;
        } else if (argument == "--plot") {
            // As getopt takes it, the argument after --plot is its file, whatever it looks like.
            request.plot = true;
            request.plot_path = argv[++i];
        } else if (argument.compare(0, 7, "--plot=") == 0) {
            request.plot = true;
            request.plot_path = argument.substr(7);
        } else if (argument == "--echo") {
            request.echo = true;
        } else if (refused.empty()) {
            refused = refusal("unrecognized argument " + quoted(argument, '\''));
        }
    }
    if (!refused.empty()) {
        request.what = request_t::kind::refused;
        request.problem = refused;
    }
    return request;
}

int answer(const char* text) {
    console << text;
    console.flush();
    if (!console.write_failure().empty()) {
        return fail("dots: " + console.write_failure() + "\n", 1);
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    request_t request = read_arguments(argc, argv);
    switch (request.what) {
    case request_t::kind::refused:
        return fail(request.problem, 2);
    case request_t::kind::help:
        return answer(usage);
    case request_t::kind::version:
        return answer(version);
    case request_t::kind::dialogue:
        break;
    }
    // Opened before the first prompt: nobody should type 200 numbers to learn that the picture
    // cannot be saved.
    picture_file_t plot;
    if (request.plot && !plot.open(request.plot_path)) {
        return fail("dots: " + plot.error() + "\n", 1);
    }
    console.echo(request.echo);
    dialogue_end_t end = hold_dialogue(request.plot ? &plot : nullptr);
    return end.errors.empty() ? end.status : fail(end.errors, end.status);
}
