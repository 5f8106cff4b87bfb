#include "console.h"
#include "first_lab.h"
#include "picture.h"
#include "quoted.h"
#include "second_lab.h"

#include <cstdio>
#include <cstring>
#include <string>

// Asks for the work number until it is 1 or 2, at most `attempts` times, and returns the value
// read last. A failed read counts as an attempt too, so ended input cannot keep it asking.
int ask_work_number(int attempts) {
    int value = 0;
    do {
        console << "Enter number of required work (1 or 2):";
        // A read that fails on ended input leaves its target as it was.
        value = 0;
        console >> value;
        --attempts;
        if (value == 1 || value == 2) {
            return value;
        }
    } while (attempts > 0);
    return value;
}

namespace {

const char usage[] =
    "Usage: dots [--plot=FILE] [--help | --version] [--]\n"
    "Hold a dialogue about up to 100 dots in the plane: ask on standard output, and\n"
    "read the answers, whitespace-separated decimal numbers, from standard input.\n"
    "Work 1 lists and counts the dots whose coordinates add up to more than zero;\n"
    "work 2 names the two dots that lie farthest apart.\n"
    "After the answer, dots waits without a prompt for one more entry, then ends.\n"
    "\n"
    "      --plot=FILE  also draw the dots and the answer into FILE, as SVG, once the\n"
    "                   answer is known; --plot FILE says the same\n"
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

const char wrong_number[] = "Wrong number!";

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
// order, "--plot FILE" or "--plot=FILE", and "--" to end them. --help and --version win over
// anything else, the first of them if both come; anything else is refused.
struct request_t {
    enum class kind { dialogue, help, version, refused };
    kind what = kind::dialogue;
    // The file that --plot names, if one does.
    bool plot = false;
    std::string plot_path;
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

// The whole dialogue on standard input and output, and its picture into `plot` if there is one;
// returns the exit status.
int hold_dialogue(picture_file_t* plot) {
    // Why the run failed, if it did: told on standard error once the dialogue is over.
    std::string failure;
    std::string picture_failure;
    // The works live in a block of their own so that their destroyed lines are written before
    // the exit status is settled: a line that could not be written must make the run fail.
    {
        int work = ask_work_number(3);
        first_lab_t first_lab;
        second_lab_t second_lab;
        picture_t picture;

        switch (work) {
        case 1:
            first_lab.read_dots();
            first_lab.count_dots();
            first_lab.show_result();
            first_lab.show_in(picture);
            break;
        case 2:
            second_lab.read_dots();
            second_lab.find_pair();
            second_lab.show_result();
            second_lab.show_in(picture);
            break;
        default:
            console << wrong_number << end_line;
            picture.answer = wrong_number;
            break;
        }

        // The console is never cleared, so it is still failed now if any read so far failed.
        failure = console.read_failure();
        // The answer is known and shown: the picture is made now, before the final wait, so that
        // it can be opened while the program waits.
        if (plot != nullptr) {
            picture.input_failure = failure;
            if (!plot->write(picture)) {
                picture_failure = "dots: " + plot->error() + "\n";
            }
        }
        // The final read only keeps the console open; how it ends does not matter.
        console >> work;
    }
    console.flush();
    if (!console.write_failure().empty()) {
        // It is the line written, whatever else failed: the input fails once the output has.
        failure = console.write_failure();
    }
    std::string lines = (failure.empty() ? "" : "dots: " + failure + "\n") + picture_failure;
    return lines.empty() ? 0 : fail(lines, 1);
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
    if (!request.plot) {
        return hold_dialogue(nullptr);
    }
    // Opened before the first prompt: nobody should type 200 numbers to learn that the picture
    // cannot be saved.
    picture_file_t plot;
    if (!plot.open(request.plot_path)) {
        return fail("dots: " + plot.error() + "\n", 1);
    }
    return hold_dialogue(&plot);
}
