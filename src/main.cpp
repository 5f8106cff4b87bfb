#include "console.h"
#include "first_lab.h"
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
    "Usage: dots [--help | --version | --]\n"
    "Hold a dialogue about up to 100 dots in the plane: ask on standard output, and\n"
    "read the answers, whitespace-separated decimal numbers, from standard input.\n"
    "Work 1 lists and counts the dots whose coordinates add up to more than zero;\n"
    "work 2 names the two dots that lie farthest apart.\n"
    "After the answer, dots waits without a prompt for one more entry, then ends.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --         end the options; nothing may follow it\n"
    "\n"
    "Exit status:\n"
    "  0  every number before the final one was read, and all output was written\n"
    "  1  the input ended early or could not be read, an entry was not a number or\n"
    "     was out of range, or the output could not be written\n"
    "  2  an argument it does not take\n"
    "\n"
    "Full documentation: man dots\n";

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

int refuse(const std::string& argument) {
    return fail("dots: unrecognized argument " + quoted(argument, '\'') +
                    "\nTry 'dots --help' for more information.\n",
                2);
}

// The first argument settles the run, as the GNU tools do with an option that ends it.
int answer_argument(const std::string& argument) {
    if (argument == "--help") {
        console << usage;
    } else if (argument == "--version") {
        console << version;
    } else {
        return refuse(argument);
    }
    console.flush();
    if (!console.write_failure().empty()) {
        return fail("dots: " + console.write_failure() + "\n", 1);
    }
    return 0;
}

// The whole dialogue on standard input and output; returns the exit status.
int hold_dialogue() {
    // Why the run failed, if it did: told on standard error once the dialogue is over.
    std::string failure;
    // The works live in a block of their own so that their destroyed lines are written before
    // the exit status is settled: a line that could not be written must make the run fail.
    {
        int work = ask_work_number(3);
        first_lab_t first_lab;
        second_lab_t second_lab;

        switch (work) {
        case 1:
            first_lab.read_dots();
            first_lab.count_dots();
            first_lab.show_result();
            break;
        case 2:
            second_lab.read_dots();
            second_lab.find_pair();
            second_lab.show_result();
            break;
        default:
            console << "Wrong number!" << end_line;
            break;
        }

        // The console is never cleared, so it is still failed now if any read so far failed.
        // The final read only keeps the console open; how it ends does not matter.
        failure = console.read_failure();
        console >> work;
    }
    console.flush();
    if (!console.write_failure().empty()) {
        // It is the line written, whatever else failed: the input fails once the output has.
        failure = console.write_failure();
    }
    if (failure.empty()) {
        return 0;
    }
    return fail("dots: " + failure + "\n", 1);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "--") != 0) {
        return answer_argument(argv[1]);
    }
    // "--" ends the options, as it does for the tools that follow getopt, and dots takes nothing
    // but options.
    if (argc > 2) {
        return refuse(argv[2]);
    }
    return hold_dialogue();
}
