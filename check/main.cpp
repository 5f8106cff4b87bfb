// dots-check: holds the dialogues of dots with another program, prompt by prompt, and tells
// exactly where it differs from dots.
#include "cases.h"
#include "child_process.h"
#include "class_run.h"
#include "process_start.h"
#include "run.h"
#include "signals.h"

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Printed whole by --help. The defaults in brackets and the group names are written out by hand:
// nothing ties them to request_t, to the table of options or to all_groups, so a change in one of
// those has to be made here too.
const char usage[] =
    "Usage: dots-check [OPTION]... [--] PROGRAM [ARGUMENT]...\n"
    "Hold the dialogues of dots with PROGRAM, prompt by prompt, over pipes and on a\n"
    "terminal, and tell where what it writes differs from what dots writes.\n"
    "\n"
    "  --group NAME     only the cases of this group: dialogue, wrong-numbers,\n"
    "                   precision, exact-best, significand, ended-input or\n"
    "                   not-a-number; may be repeated\n"
    "  --skip NAME      leave out the cases of this group; may be repeated\n"
    "  --case NAME      only this case, with both whole transcripts\n"
    "  --entry TEXT     hold a dialogue of these entries alone, one an --entry, in\n"
    "                   the group named (dialogue); as --case, with its transcripts\n"
    "  --input-ends     end that dialogue's input after its entries\n"
    "  --list           list each case's name, group and entries, and run nothing\n"
    "  --save DIR       write each case's entries and dots's output to DIR, as\n"
    "                   NAME.in and NAME.ans; PROGRAM may then be left out\n"
    "  --seed N         the seed of the generated cases (20261217)\n"
    "  --cases N        how many cases to generate (200)\n"
    "  --console KIND   terminal, pipes or both (both)\n"
    "  --wait SECONDS   how long a prompt may take to come (10)\n"
    "  --timeout SECONDS  how long PROGRAM may take to end after its last entry (2)\n"
    "  --memory SIZE    the most memory PROGRAM may take, such as 256M, or 0 for no\n"
    "                   limit (512M)\n"
    "  --max-output SIZE  the most PROGRAM may write to standard output (1M)\n"
    "  --disk SIZE      the most PROGRAM may write to files, all together (64M)\n"
    "  --processes N    the most processes and threads PROGRAM may have at once (64)\n"
    "  --no-box         run PROGRAM without a box, with the limits alone\n"
    "  --jobs N         how many cases to hold at once (the processors)\n"
    "  --crlf           take \\r\\n for \\n, as a program built for Windows writes\n"
    "  --all            show every failure in full, not the first of each group\n"
    "  --tap            write TAP version 13 on standard output\n"
    "  --junit FILE     write JUnit's XML to FILE too\n"
    "  --gradescope FILE  write Gradescope's results.json to FILE too\n"
    "  --summary FILE   add the run's row to the CSV table in FILE, a header first\n"
    "                   where the file is new\n"
    "  --points GROUP=N,...  give each group named N points: results.json then\n"
    "                   holds a test a group, scored by its cases passed\n"
    "  --hidden GROUP   keep the group's tests in results.json from students until\n"
    "                   the scores are published; may be repeated\n"
    "  --visibility WHEN  until when instead: hidden, after_due_date or\n"
    "                   after_published (after_published)\n"
    "  --page URL       give each failing case the link that replays it in the\n"
    "                   page of dots at URL\n"
    "  --class DIR      grade each folder in DIR as a submission, built by its\n"
    "                   program's file, with no PROGRAM: a report in each, and\n"
    "                   DIR/class.csv and class.html; again, only what changed\n"
    "  --only NAME      grade that submission of the class alone, into its folder\n"
    "  --merge          write the class's table and page of what its folders hold\n"
    "  --languages FILE  rows of FILE added to the table of how a submission is\n"
    "                   built and run\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0  every case passed\n"
    "  1  a case failed\n"
    "  2  a usage error, or PROGRAM cannot be run at all\n"
    "\n"
    "Each run of PROGRAM is held in a box of its own, made by bubblewrap (bwrap),\n"
    "where it sees no other process, no network and no file it may change but its\n"
    "own. Full documentation: man dots-check\n";

// Does not return, so callers go on below it without an else, sure that their value passed the
// test. std::exit does not unwind the stack: the locals of read_arguments and main are not
// destroyed.
[[noreturn]] void refuse(const std::string& problem) {
    std::cerr << "dots-check: " << problem << "\nTry 'dots-check --help' for more information.\n";
    std::exit(2);
}

// Whether `text` is a whole number, all of it, that a long long holds; if so, it is `value`.
bool whole_number(const std::string& text, long long& value) {
    // errno is cleared because strtoll sets it on overflow but never resets it. An empty text
    // needs its own test, since `end` would then stand at the closing null as after a full read;
    // "12x" stops at the x and is refused. `value` is written to even where the answer is false.
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0;
}

// A whole number of at least `least`, as an option's value.
long long number_of(const std::string& option, const std::string& text, long long least) {
    long long value = 0;
    // The bound is compared only when the text was read as a number, so a half-read value such as
    // the 12 of "12x" is not judged.
    if (!whole_number(text, value) || value < least) {
        refuse("option '" + option + "' takes a whole number of at least " + std::to_string(least) +
               ", not '" + text + "'");
    }
    return value;
}

// Takes what strtod reads, above 0 and up to 3600, an hour. The test is written !(value > 0) and
// not value <= 0 so that "nan" is refused too, as no comparison with it holds; "inf" fails the
// upper bound.
double seconds_of(const std::string& option, const std::string& text) {
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(value > 0) || value > 3600) {
        refuse("option '" + option + "' takes seconds, such as 1.5, not '" + text + "'");
    }
    return value;
}

// A size in bytes, with K, M, G or T after it, in either case, for 2^10, 2^20, 2^30 or 2^40, of
// at least `least` bytes.
long long size_of(const std::string& option, const std::string& text, long long least) {
    std::string digits = text;
    long long unit = 1;
    const std::pair<char, long long> units[] = {
        {'K', 1LL << 10}, {'M', 1LL << 20}, {'G', 1LL << 30}, {'T', 1LL << 40}};
    for (const auto& [suffix, value] : units) {
        // In ASCII a small letter stands 32 after its capital, so 'M' + 32 is 'm'. In "256M" the
        // suffix is taken off, which leaves "256" and a unit of 2^20.
        if (!digits.empty() && (digits.back() == suffix || digits.back() == suffix + 32)) {
            digits.pop_back();
            unit = value;
        }
    }
    long long count = 0;
    // The upper bound is divided by the unit instead of the count being multiplied, so the product
    // returned below cannot overflow. With G the most is 2^40 / 2^30 = 1024, and 1025G is refused.
    if (!whole_number(digits, count) || count < least || count > (1LL << 40) / unit) {
        refuse("option '" + option + "' takes a size from " + std::to_string(least) +
               " up to 1T, such as 256M, not '" + text + "'");
    }
    return count * unit;
}

// The group of that name, as an option's value.
group_t group_of(const std::string& name) {
    // This starting value is never returned: either group_named sets the group or refuse ends the
    // process.
    group_t group{};
    if (!group_named(name, group)) {
        refuse("no group '" + name + "': " + group_names());
    }
    return group;
}

// Every option, and what it does with its value: one table, which the reading of the arguments
// takes alone, so that an option is either here, whole, or refused.
struct option_t {
    // With its dashes, as it is typed. It is compared whole with the argument up to its first "=",
    // so a shortened name is not known.
    const char* name;
    // Decides whether the reader takes a value, from after the "=" or from the next argument, or
    // refuses one that was given.
    bool takes_a_value;
    // A plain function pointer, so the lambdas in the table must capture nothing: all they change
    // goes through `request`. An option without a value is handed an empty string.
    void (*apply)(request_t& request, const std::string& value);
};

// A new option needs a row here and its lines in `usage`. "--", --help and --version have no row,
// as read_arguments deals with them before it looks here.
constexpr option_t options[] = {
    {"--group", true,
     [](request_t& request, const std::string& value) {
         // Adds to the list, so that repeating the option names several groups.
         request.groups.push_back(group_of(value));
     }},
    {"--skip", true,
     [](request_t& request, const std::string& value) {
         request.skipped.push_back(group_of(value));
     }},
    {"--case", true,
     [](request_t& request, const std::string& value) {
         // One case is held with its two whole transcripts: a second would be lost.
         if (!request.only_case.empty() && value != request.only_case) {
             // The same name given twice is let through, as nothing is lost by it; only a
             // different second name is refused.
             refuse("option '--case' is given once: '" + request.only_case + "' or '" + value +
                    "'");
         }
         request.only_case = value;
     }},
    {"--entry", true,
     [](request_t& request, const std::string& value) { request.entries.push_back(value); }},
    {"--input-ends", false,
     [](request_t& request, const std::string&) { request.input_ends = true; }},
    {"--list", false, [](request_t& request, const std::string&) { request.list = true; }},
    {"--save", true, [](request_t& request, const std::string& value) { request.save = value; }},
    {"--seed", true,
     [](request_t& request, const std::string& value) {
         // Keeps the low 32 bits of the number, so larger seeds wrap round: 4294967297, which is
         // 2^32 + 1, gives the same run as 1.
         request.seed = static_cast<unsigned>(number_of("--seed", value, 0) & 0xffffffff);
     }},
    {"--cases", true,
     [](request_t& request, const std::string& value) {
         // More than 100000 is lowered to that without a word. The bound is applied before the
         // cast, so a number too large for an int is not cut to some other one.
         request.generated = static_cast<int>(std::min(number_of("--cases", value, 0), 100000LL));
     }},
    {"--console", true,
     [](request_t& request, const std::string& value) {
         if (value != "terminal" && value != "pipes" && value != "both") {
             refuse("option '--console' takes terminal, pipes or both, not '" + value + "'");
         }
         // The order of the list counts: hold_all lays out each case's outcomes in it, so with
         // both, the one over pipes comes before the one on a terminal.
         request.consoles = value == "both"
                                ? std::vector{console_kind::pipes, console_kind::terminal}
                            : value == "pipes" ? std::vector{console_kind::pipes}
                                               : std::vector{console_kind::terminal};
     }},
    {"--wait", true,
     [](request_t& request, const std::string& value) {
         request.settings.wait = seconds_of("--wait", value);
     }},
    {"--timeout", true,
     [](request_t& request, const std::string& value) {
         request.settings.timeout = seconds_of("--timeout", value);
     }},
    // 0 for none.
    {"--memory", true,
     [](request_t& request, const std::string& value) {
         // The least is 0 here, unlike for --max-output, because 0 is a value of its own that
         // stands for no limit.
         request.settings.memory = size_of("--memory", value, 0);
     }},
    {"--disk", true,
     [](request_t& request, const std::string& value) {
         request.disk = size_of("--disk", value, 1LL << 20);
     }},
    {"--processes", true,
     [](request_t& request, const std::string& value) {
         // Bounded before the cast to int, as for --cases; 0 is refused, since PROGRAM itself is a
         // process.
         request.settings.processes =
             static_cast<int>(std::min(number_of("--processes", value, 1), 100000LL));
     }},
    {"--no-box", false, [](request_t& request, const std::string&) { request.box = false; }},
    {"--max-output", true,
     [](request_t& request, const std::string& value) {
         request.settings.max_output = static_cast<std::size_t>(size_of("--max-output", value, 1));
     }},
    {"--jobs", true,
     [](request_t& request, const std::string& value) {
         // This is the most that may be asked for, not what is surely used: hold_all lowers it
         // further to what the limit on open files allows.
         request.jobs = static_cast<int>(std::min(number_of("--jobs", value, 1), 256LL));
     }},
    {"--crlf", false, [](request_t& request, const std::string&) { request.settings.crlf = true; }},
    {"--all", false, [](request_t& request, const std::string&) { request.all = true; }},
    {"--tap", false, [](request_t& request, const std::string&) { request.tap = true; }},
    {"--junit", true, [](request_t& request, const std::string& value) { request.junit = value; }},
    {"--gradescope", true,
     [](request_t& request, const std::string& value) { request.gradescope = value; }},
    {"--summary", true,
     [](request_t& request, const std::string& value) { request.summary = value; }},
    {"--points", true,
     [](request_t& request, const std::string& value) {
         // A later --points replaces an earlier one whole, where --group and --hidden add to what
         // was given before.
         request.points.clear();
         // The bound is <= so that an empty piece at the end is still looked at: "dialogue=5,"
         // leaves start at the text's size, and the empty piece there has no "=" and is refused.
         // After a last piece that is whole, start is one past the size and the loop ends.
         for (std::size_t start = 0; start <= value.size();) {
             std::size_t end = std::min(value.find(',', start), value.size());
             std::string each = value.substr(start, end - start);
             std::size_t equals = each.find('=');
             long long points = 0;
             // The "=" is tested first, because equals + 1 would wrap to 0 where none was found.
             // The number is read before its range is tested, so one too large for a long long is
             // refused here as well.
             if (equals == std::string::npos || !whole_number(each.substr(equals + 1), points) ||
                 points < 0 || points > 1000000) {
                 refuse("option '--points' takes GROUP=N,..., N a whole number of points, not '" +
                        each + "'");
             }
             // A name that is no group ends the run inside group_of, with the list of those there
             // are.
             request.points.emplace_back(group_of(each.substr(0, equals)), points);
             start = end + 1;
         }
     }},
    {"--hidden", true,
     [](request_t& request, const std::string& value) {
         request.hidden.push_back(group_of(value));
     }},
    {"--visibility", true,
     [](request_t& request, const std::string& value) {
         // These words are checked here so that a mistyped one stops the run before any case is
         // held.
         if (value != "hidden" && value != "after_due_date" && value != "after_published") {
             refuse("option '--visibility' takes hidden, after_due_date or after_published, "
                    "not '" +
                    value + "'");
         }
         request.visibility = value;
     }},
    {"--page", true, [](request_t& request, const std::string& value) { request.page = value; }},
    {"--class", true,
     [](request_t& request, const std::string& value) { request.class_folder = value; }},
    {"--only", true, [](request_t& request, const std::string& value) { request.only = value; }},
    {"--merge", false, [](request_t& request, const std::string&) { request.merge = true; }},
    {"--languages", true,
     [](request_t& request, const std::string& value) { request.languages = value; }},
};

// Options first, as the tools that start another program read theirs: the first argument that is
// not an option, or the one after "--", is PROGRAM, and the rest are its own.
request_t read_arguments(int argc, char* argv[]) {
    // `i` outlives the first loop: wherever that stops, the second takes the rest as PROGRAM and
    // its arguments.
    request_t request;
    int i = 1;
    for (; i < argc; ++i) {
        std::string argument = argv[i];
        // Steps over the "--" itself, so that a program whose name begins with a dash can be given
        // after it.
        if (argument == "--") {
            ++i;
            break;
        }
        // Acted on as soon as it is met: the options before it have been applied, and may have
        // been refused, while those after it are not read. The flush is tested so that help which
        // could not be written, as to a full disk, ends with 1.
        if (argument == "--help" || argument == "--version") {
            std::cout << (argument == "--help" ? usage : "dots-check " DOTS_VERSION "\n");
            std::exit(std::cout.flush() ? 0 : 1);
        }
        // A lone "-" is not caught here; it falls through to the next test and is taken as
        // PROGRAM.
        if (argument.size() > 1 && argument[0] == '-' && argument[1] != '-') {
            // No short options: "-j4" is a mistyped option, not a program of that name.
            refuse("unrecognized option '" + argument + "'");
        }
        // Whatever does not begin with two dashes is PROGRAM. Reading stops there, so that a later
        // "--all", say, goes to the program and not to dots-check.
        if (argument.compare(0, 2, "--") != 0) {
            break;
        }
        // Without an "=" find gives npos, and substr then takes the whole argument.
        std::string option = argument.substr(0, argument.find('='));
        bool given_a_value = argument.find('=') != std::string::npos;
        const option_t* known = nullptr;
        for (const option_t& each : options) {
            // No row's name comes twice, so going on after a match cannot change what was found.
            known = option == each.name ? &each : known;
        }
        if (known == nullptr) {
            refuse("unrecognized option '" + argument + "'");
        } else if (!known->takes_a_value) {
            if (given_a_value) {
                refuse("option '" + option + "' takes no value");
            }
            known->apply(request, "");
        } else if (given_a_value) {
            // Only the first "=" parts name and value: "--points=dialogue=5" hands on
            // "dialogue=5". With nothing after it, as in "--save=", the value is empty, which for
            // a text option is the same as not giving it.
            known->apply(request, argument.substr(argument.find('=') + 1));
        } else if (i + 1 < argc) {
            // The next argument is taken whatever it looks like, so that "--entry -5" works; by
            // the same rule "--save --list" saves to a folder named --list. The ++i keeps the loop
            // from reading the value again as an option.
            known->apply(request, argv[++i]);
        } else {
            refuse("option '" + option + "' requires an argument");
        }
    }
    for (; i < argc; ++i) {
        request.program.emplace_back(argv[i]);
    }
    // The options are held against each other only now that all have been read, so their order on
    // the command line does not matter. Where both --merge and --only lack their --class, --merge
    // is the one named.
    if (request.class_folder.empty() && (!request.only.empty() || request.merge)) {
        refuse(std::string("option '") + (request.merge ? "--merge" : "--only") +
               "' grades a class: --class DIR names it");
    }
    if (!request.class_folder.empty() && !request.program.empty()) {
        refuse("--class DIR finds each submission's program: no PROGRAM is given with it");
    }
    // These ask for a single run's output or cases, while a class has a run for each submission.
    // one_case stands for --case and --entry together, as the message lists them.
    if (!request.class_folder.empty() &&
        (request.list || !request.save.empty() || one_case(request) || !request.summary.empty() ||
         !request.junit.empty() || !request.gradescope.empty())) {
        refuse("--class DIR writes each folder's report and the class's table: not with --list, "
               "--save, --case, --entry, --summary, --junit or --gradescope");
    }
    return request;
}

} // namespace

// Three steps in a fixed order: the start within a box, which must come before the options are
// read because --in-box is not among them; the signal handling, set up before any program is
// started; then one run or a whole class, whose status becomes the exit status.
int main(int argc, char* argv[]) {
    // Within a program's box, dots-check starts it: --in-box PROCESSES -- PROGRAM [ARGUMENT]...
    if (argc > 4 && std::string(argv[1]) == "--in-box" && std::string(argv[3]) == "--") {
        // In "--in-box 64 -- ./dots 3" the limit is 64 and argv + 4 begins at "./dots". That list
        // ends with a null pointer, as argv itself does, and argc > 4 makes sure that it holds at
        // least a program.
        run_limited_to(static_cast<int>(std::strtol(argv[2], nullptr, 10)), argv + 4);
    }
    end_programs_on_signals();
    request_t request = read_arguments(argc, argv);
    // The status is kept rather than returned at once, so that end_as_signalled has its turn after
    // the run or the class has come back and before main returns.
    int status = request.class_folder.empty() ? run_checks(request) : grade_class(request);
    end_as_signalled();
    return status;
}
