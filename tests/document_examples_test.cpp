// Every example that README.md, the teachers' guide and the manual page show, run as shown: each
// command by the shell on a terminal, each typed entry typed only once the screen shows all that
// comes before it, and the screen compared byte for byte, with the exit status 0 (an example that
// means to fail shows its status with echo). In README.md an example is a <pre> block with the
// typed text in <b>; in the manual page, an .EX block with the typed text in bold. In both, a line
// that starts with "$ " is a command, and typed text ends its line, as Enter ends an entry.
#include "dots_process.h"
#include "scratch_folder.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <vector>

namespace {

struct entry {
    std::size_t at; // where the screen shows it
    std::string text;
};

struct example {
    std::string where; // document:line of the command
    std::string command;
    std::string screen; // all that the terminal shows after the command line
    std::vector<entry> entries;
    std::string problem; // why the example cannot be run as it stands, if it cannot
};

// One line of an example as its document shows it, once the markup is read: what the terminal
// printed, then what was typed at its end.
struct shown_line {
    std::string printed;
    std::string typed;
    std::string problem;
};

// Gathers the lines of one document's examples into commands and their screens.
class example_list {
  public:
    explicit example_list(std::string document) : document(std::move(document)) {}

    void add(int line_number, const shown_line& line) {
        std::string where = document + ":" + std::to_string(line_number);
        if (line.printed.compare(0, 2, "$ ") == 0) {
            all.push_back({where, line.printed.substr(2) + line.typed, "", {}, line.problem});
            in_command = true;
            return;
        }
        if (!in_command) {
            all.push_back({where, "", "", {}, "an example must start with a \"$ \" command"});
            in_command = true;
        }
        example& last = all.back();
        if (!line.problem.empty() && last.problem.empty()) {
            last.problem = where + ": " + line.problem;
        }
        last.screen += line.printed;
        if (!line.typed.empty()) {
            last.entries.push_back({last.screen.size(), line.typed + "\n"});
        }
        last.screen += line.typed + "\n";
    }
    // A new example block begins: its first line must be a command.
    void start() {
        in_command = false;
    }

    std::vector<example> all;

  private:
    std::string document;
    bool in_command = false;
};

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A README line: HTML, with the typed text in <b>.
shown_line from_html(const std::string& line) {
    shown_line shown;
    std::size_t bold = line.find("<b>");
    std::string printed = line.substr(0, bold);
    std::string typed;
    if (bold != std::string::npos) {
        std::size_t end = line.find("</b>", bold);
        if (end == std::string::npos || end + 4 != line.size()) {
            shown.problem = "typed text must end its line";
        }
        typed = line.substr(bold + 3, end - bold - 3);
    }
    auto unescaped = [](const std::string& html) {
        std::string text;
        for (std::size_t i = 0; i < html.size(); ++i) {
            const char* const entities[][2] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
            bool replaced = false;
            for (const auto& entity : entities) {
                if (html.compare(i, std::strlen(entity[0]), entity[0]) == 0) {
                    text += entity[1];
                    i += std::strlen(entity[0]) - 1;
                    replaced = true;
                    break;
                }
            }
            if (!replaced) {
                text += html[i];
            }
        }
        return text;
    };
    shown.printed = unescaped(printed);
    shown.typed = unescaped(typed);
    return shown;
}

// A manual page line: roff, with the typed text in \fB...\fR.
shown_line from_roff(const std::string& line) {
    shown_line shown;
    std::string* text = &shown.printed;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            *text += line[i];
            continue;
        }
        std::string escape = line.substr(i + 1, 1);
        if (escape == "f") {
            escape = line.substr(i + 1, 2);
        } else if (escape == "(") {
            escape = line.substr(i + 1, 3);
        }
        const char* const characters[][2] = {{"-", "-"},   {"e", "\\"},   {"&", ""},
                                             {"(aq", "'"}, {"(dq", "\""}, {"(ti", "~"},
                                             {"(ha", "^"}, {"(rs", "\\"}, {"(ga", "`"}};
        bool known = false;
        for (const auto& character : characters) {
            if (escape == character[0]) {
                *text += character[1];
                known = true;
            }
        }
        if (escape == "fB" && text == &shown.printed) {
            text = &shown.typed;
        } else if ((escape == "fR" || escape == "fP") && text == &shown.typed) {
            if (i + 3 != line.size()) {
                shown.problem = "typed text must end its line";
            }
            text = &shown.printed;
        } else if (!known) {
            shown.problem = "the tests do not know the escape \\" + escape;
        }
        i += escape.size();
    }
    return shown;
}

// The examples of a document: its lines between a `begin` and an `end` line, each read by
// `read`, which gives nothing for a comment.
template <class Read>
std::vector<example> examples_in(const std::string& document, const std::string& begin,
                                 const std::string& end, Read read) {
    example_list examples(document);
    std::vector<std::string> lines = lines_of(DOTS_SOURCE_DIR "/" + document);
    bool inside = false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k] == begin || lines[k] == end) {
            inside = lines[k] == begin;
            examples.start();
        } else if (std::optional<shown_line> line = inside ? read(lines[k]) : std::nullopt) {
            examples.add(static_cast<int>(k + 1), *line);
        }
    }
    return examples.all;
}

std::vector<example> examples_in_readme() {
    return examples_in("README.md", "<pre>", "</pre>",
                       [](const std::string& line) { return std::optional(from_html(line)); });
}

std::vector<example> examples_in_teachers_guide() {
    return examples_in("doc/teachers.md", "<pre>", "</pre>",
                       [](const std::string& line) { return std::optional(from_html(line)); });
}

std::vector<example> examples_in_manual() {
    return examples_in("man/dots.1.in", ".EX", ".EE",
                       [](const std::string& line) -> std::optional<shown_line> {
                           if (line.compare(0, 3, ".\\\"") == 0) {
                               return std::nullopt;
                           }
                           if (line.compare(0, 1, ".") == 0) {
                               return shown_line{"", "", "a request inside an example"};
                           }
                           return from_roff(line);
                       });
}

std::vector<example> all_examples() {
    std::vector<example> all = examples_in_readme();
    std::vector<example> guide = examples_in_teachers_guide();
    std::vector<example> manual = examples_in_manual();
    all.insert(all.end(), guide.begin(), guide.end());
    all.insert(all.end(), manual.begin(), manual.end());
    return all;
}

void PrintTo(const example& row, std::ostream* os) {
    *os << row.where << ": $ " << row.command;
}

// A renamed marker would leave a document's examples untried without a word.
TEST(document_examples, each_document_shows_some) {
    EXPECT_FALSE(examples_in_readme().empty());
    EXPECT_FALSE(examples_in_teachers_guide().empty());
    EXPECT_FALSE(examples_in_manual().empty());
}

class document_example : public testing::TestWithParam<example> {};

TEST_P(document_example, runs_as_shown) {
    const example& shown = GetParam();
    ASSERT_EQ(shown.problem, "");
#ifdef DOTS_SANITIZED
    if (shown.command.compare(0, 11, "dots-check ") == 0) {
        GTEST_SKIP() << "dots built with AddressSanitizer starts under no limit on its memory";
    }
#endif
#ifdef DOTS_COVERAGE
    if (shown.command.compare(0, 11, "dots-check ") == 0) {
        GTEST_SKIP() << "dots built for coverage writes its counts to the build's folder, which "
                        "its box keeps read-only, and says so on its standard error";
    }
#endif
    // In a folder of its own, where what it writes (the README's dots.svg) meets no other run.
    scratch_folder folder;
    dots_options options;
    options.kind = console::terminal;
    options.shell_command = std::string("cd ") + folder.path_name() + " && " + shown.command;
    dots_process run(options);
    for (const entry& typed : shown.entries) {
        ASSERT_TRUE(run.wait_for_exactly(shown.screen.substr(0, typed.at)))
            << "before typing \"" << typed.text << "\" the screen shows:\n"
            << run.output();
        ASSERT_TRUE(run.send(typed.text));
    }
    EXPECT_EQ(run.finish(), 0);
    EXPECT_EQ(run.output(), shown.screen);
}

// Text of a roff line with its fonts dropped.
std::string roff_text(const std::string& line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            text += line[i];
        } else if (line[i + 1] == 'f') {
            i += 2; // \fB, \fI, \fR, \fP
        } else if (line[i + 1] == '&') {
            ++i; // \&, which takes no room
        } else {
            text += line[i + 1] == 'e' ? '\\' : line[i + 1]; // \-, "\ ", \e
            ++i;
        }
    }
    return text;
}

// The manual's synopsis as man shows it: each line of the section a word or more, the words of
// a request such as .RB put together, as its fonts alternate, and a quoted word kept whole.
std::string manual_synopsis(const std::string& page) {
    std::string synopsis;
    bool inside = false;
    for (const std::string& line : lines_of(DOTS_SOURCE_DIR "/man/" + page)) {
        if (line.compare(0, 4, ".SH ") == 0) {
            inside = line == ".SH SYNOPSIS";
            continue;
        }
        if (!inside) {
            continue;
        }
        std::string words = line;
        bool together = false;
        if (line[0] == '.') {
            std::size_t space = line.find(' ');
            together = space == 3; // .RB, .BR, .IR, .RI, .BI, .IB, not .B or .I
            words = space == std::string::npos ? "" : line.substr(space + 1);
        }
        std::string text;
        bool quoted = false;
        for (char c : words) {
            if (c == '"') {
                quoted = !quoted;
            } else if (c != ' ' || quoted || !together) {
                text += c;
            }
        }
        synopsis += (synopsis.empty() ? "" : " ") + roff_text(text);
    }
    return synopsis;
}

// --help and the manual give the same usage, for dots and for dots-check.
TEST(document_examples, usage_is_the_manuals_synopsis) {
    dots_options options;
    options.arguments = {"--help"};
    dots_process dots(options);
    ASSERT_EQ(dots.finish(), 0);
    std::string usage = dots.output().substr(0, dots.output().find('\n'));
    EXPECT_EQ(usage, "Usage: " + manual_synopsis("dots.1.in"));

    child_options_t check;
    check.argv = {DOTS_CHECK_PATH, "--help"};
    child_process_t help(check);
    ASSERT_TRUE(help.wait_for_end(child_process_t::clock::now() + patience));
    std::string check_usage = help.output().substr(0, help.output().find('\n'));
    EXPECT_EQ(check_usage, "Usage: " + manual_synopsis("dots-check.1.in"));
}

// The picture that the README shows is the program's own, for the README's first dialogue: one
// that a change to the picture would leave behind is remade with
//   printf '1\n3\n1 2\n-5 1\n3 -1\n0\n' | build/dots --plot doc/work_1.svg
TEST(document_examples, readme_picture_is_the_programs_own) {
    scratch_folder folder;
    std::string path = folder.file("work_1.svg");
    dots_options options;
    options.arguments = {"--plot", path};
    dots_process dots(options);
    dots.send("1\n3\n1 2\n-5 1\n3 -1\n0\n");
    dots.close_input();
    EXPECT_EQ(dots.finish(), 0);
    auto contents = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    std::string made = contents(path);
    EXPECT_FALSE(made.empty());
    EXPECT_EQ(made, contents(DOTS_SOURCE_DIR "/doc/work_1.svg"));
    bool shown = false;
    for (const std::string& line : lines_of(DOTS_SOURCE_DIR "/README.md")) {
        shown = shown || line.find("](doc/work_1.svg)") != std::string::npos;
    }
    EXPECT_TRUE(shown) << "README.md shows no doc/work_1.svg";
}

INSTANTIATE_TEST_SUITE_P(shown, document_example, testing::ValuesIn(all_examples()),
                         [](const testing::TestParamInfo<example>& info) {
                             std::string name = info.param.where;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

} // namespace
