// dots-check --class on a class of its own making: a submission of each language, a folder with a
// space in its name, one that does not build and one with no program, two that fail alike and one
// that follows the works' text to the letter. Then the class graded again, with nothing changed
// and with one submission changed, and graded apart with --only and merged.
#include "dots_check_run.h"
#include "process_start.h"
#include "scratch_folder.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// dots-check with few generated cases: the fixed ones tell every mistake the class has.
checked dots_check(std::vector<std::string> arguments, bool boxed = false) {
    arguments.insert(arguments.begin(), {"--cases", "20"});
    return check(arguments, 600s, {}, {}, boxed);
}

std::string text_of(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string source(const std::string& name) {
    return text_of(fs::path(DOTS_SOURCE_DIR) / "tests" / "checker" / name);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

bool can_run(const std::string& program) {
    std::string why;
    return !program_path(program, why).empty();
}

// class.csv as rows by their first field, each row's fields by the header's names.
std::map<std::string, std::map<std::string, std::string>> table_of(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row(1);
    bool quoted = false;
    for (std::size_t k = 0; k < csv.size(); ++k) {
        char c = csv[k];
        if (quoted && c == '"' && k + 1 < csv.size() && csv[k + 1] == '"') {
            row.back() += '"';
            ++k;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == ',') {
            row.emplace_back();
        } else if (!quoted && c == '\n') {
            rows.push_back(row);
            row.assign(1, "");
        } else {
            row.back() += c;
        }
    }
    std::map<std::string, std::map<std::string, std::string>> table;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        for (std::size_t f = 0; f < rows[0].size() && f < rows[r].size(); ++f) {
            table[rows[r][0]][rows[0][f]] = rows[r][f];
        }
    }
    return table;
}

// The table but for the seconds, which each grading takes anew.
std::string without_seconds(const std::string& csv) {
    std::string kept;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        std::size_t last = line.rfind(',');
        std::size_t seconds = line.rfind(',', last - 1);
        kept += line.substr(0, seconds) + line.substr(last) + "\n";
    }
    return kept;
}

// A small class: one that passes, one that does not build, and two that fail alike, the second
// with a line more than the first, where no mistake names what they do.
void small_class(const fs::path& folder) {
    std::string correct = source("dots_in_c.c");
    std::string commas =
        replaced(correct, "printf(\"%d \", i + BASE);", "printf(\"%d, \", i + BASE);");
    write(folder / "alice" / "dots.c", correct);
    write(folder / "dave" / "dots.c", "int main(void) { return 0 }\n");
    write(folder / "frank" / "dots.c", commas);
    write(folder / "gina" / "dots.c", "/* mine */\n" + commas);
}

TEST(class_of_submissions, is_graded_a_row_a_folder_each_saying_why_where_not_graded) {
    scratch_folder scratch;
    fs::path folder = scratch.file("class");
    small_class(folder);
    write(folder / "bob smith" / "dots.cpp",
          "#define IN_DOUBLE\n#define LATER_PAIR\n" + source("dots_in_cpp.cpp"));
    write(folder / "jack" / "dots.cpp", "#define INTEGER_BEST\n" + source("dots_in_cpp.cpp"));
    fs::create_directories(folder / "erin");
    write(folder / "erin" / "notes.txt", "I ran out of time.\n");
    // A link to a file of the teacher's is no program of the student's: it is not built, nor
    // shown in a report.
    write(scratch.file("teacher/dots.c"), source("dots_in_c.c"));
    fs::create_directories(folder / "mallory");
    fs::create_symlink(scratch.file("teacher/dots.c"), folder / "mallory" / "dots.c");
    std::string python = std::string(DOTS_PYTHON);
    bool java = can_run("javac") && can_run("java");
    bool rust = can_run("rustc");
    if (!python.empty()) {
        write(
            folder / "carol" / "dots.py",
            replaced(source("dots.py"), "MISTAKES = set(sys.argv[1:])", "MISTAKES = {\"exact\"}"));
    }
    if (java) {
        write(folder / "joe" / "Dots.java", source("Dots.java"));
    }
    if (rust) {
        write(folder / "ruth" / "dots.rs", source("dots.rs"));
    }

    checked graded = dots_check({"--class", folder.string()}, true);
    EXPECT_EQ(graded.status, 1) << graded.errors;
    auto table = table_of(text_of(folder / "class.csv"));
    EXPECT_EQ(table["alice"]["failed"], "0");
    EXPECT_EQ(table["alice"]["alike"], "");
    EXPECT_EQ(table["bob smith"]["mistakes"], "double later-pair");
    EXPECT_EQ(table["dave"]["not graded"], "does not build: cc -std=c11 -O2 -o dots dots.c -lm");
    EXPECT_NE(text_of(folder / "dave" / "dots-check" / "report.txt").find("error"),
              std::string::npos);
    EXPECT_EQ(table["erin"]["not graded"], "no program: none of its files is one the table names");
    EXPECT_EQ(table["erin"]["passed"], "");
    EXPECT_EQ(table["mallory"]["not graded"],
              "no program: none of its files is one the table names");
    // Two that fail alike share a value, which no other has.
    EXPECT_NE(table["frank"]["alike"], "");
    EXPECT_EQ(table["frank"]["alike"], table["gina"]["alike"]);
    EXPECT_EQ(table["frank"]["mistakes"], "");
    for (auto& [name, row] : table) {
        if (name != "frank" && name != "gina") {
            EXPECT_EQ(row["alike"], "") << name;
        }
    }
    // The works' truncated best is short in exact-best alone.
    for (const char* group :
         {"dialogue", "wrong-numbers", "precision", "significand", "ended-input", "not-a-number"}) {
        std::string score = table["jack"][group];
        EXPECT_EQ(score.substr(0, score.find(" of ")), score.substr(score.find(" of ") + 4))
            << group;
    }
    EXPECT_EQ(table["jack"]["mistakes"], "integer-best");
    EXPECT_NE(table["jack"]["exact-best"].substr(0, 2), table["jack"]["exact-best"].substr(5, 2));
    if (!python.empty()) {
        // Exact arithmetic is no mistake: only the 64-bit significand's ties tell it.
        EXPECT_EQ(table["carol"]["mistakes"], "");
        EXPECT_EQ(table["carol"]["alike"], "");
        EXPECT_NE(table["carol"]["failed"], "0");
    }
    if (java) {
        EXPECT_EQ(table["joe"]["mistakes"], "double");
    }
    if (rust) {
        EXPECT_EQ(table["ruth"]["mistakes"], "double later-pair");
    }
    std::string page = text_of(folder / "class.html");
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find("bob%20smith/dots-check/report.txt"), std::string::npos);
    EXPECT_NE(page.find("2 submissions fail this way"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(class_of_submissions, is_graded_again_only_where_a_submission_changed) {
    scratch_folder scratch;
    fs::path folder = scratch.file("class");
    small_class(folder);
    std::vector<std::string> arguments = {"--group", "dialogue", "--class", folder.string()};
    EXPECT_EQ(dots_check(arguments).status, 1);
    std::string first = text_of(folder / "class.csv");
    std::map<std::string, fs::file_time_type> graded;
    for (const char* name : {"alice", "dave", "frank", "gina"}) {
        graded[name] = fs::last_write_time(folder / name / "dots-check" / "results");
    }
    EXPECT_EQ(dots_check(arguments).status, 1);
    EXPECT_EQ(text_of(folder / "class.csv"), first);
    write(folder / "gina" / "dots.c", "/* mine, mended */\n" + source("dots_in_c.c"));
    EXPECT_EQ(dots_check(arguments).status, 1);
    for (const char* name : {"alice", "dave", "frank", "gina"}) {
        bool again = fs::last_write_time(folder / name / "dots-check" / "results") != graded[name];
        EXPECT_EQ(again, std::string(name) == "gina") << name;
    }
    auto table = table_of(text_of(folder / "class.csv"));
    EXPECT_EQ(table["gina"]["failed"], "0");
    EXPECT_EQ(table["frank"]["alike"], "");
    // Other options are another grading.
    EXPECT_EQ(dots_check({"--group", "wrong-numbers", "--class", folder.string()}).status, 1);
    EXPECT_NE(fs::last_write_time(folder / "alice" / "dots-check" / "results"), graded["alice"]);
}

TEST(class_of_submissions, graded_apart_and_merged_gives_the_same_table) {
    scratch_folder scratch;
    fs::path whole = scratch.file("whole");
    fs::path apart = scratch.file("apart");
    small_class(whole);
    small_class(apart);
    EXPECT_EQ(dots_check({"--group", "dialogue", "--class", whole.string()}).status, 1);
    for (const char* name : {"alice", "dave", "frank", "gina"}) {
        checked one =
            dots_check({"--group", "dialogue", "--class", apart.string(), "--only", name});
        EXPECT_EQ(one.status, std::string(name) == "alice" ? 0 : 1) << name << one.errors;
        EXPECT_FALSE(fs::exists(apart / "class.csv"));
    }
    EXPECT_EQ(dots_check({"--class", apart.string(), "--merge"}).status, 1);
    EXPECT_EQ(without_seconds(text_of(apart / "class.csv")),
              without_seconds(text_of(whole / "class.csv")));
}

TEST(class_of_submissions, stopped_by_a_signal_keeps_only_what_it_graded_whole) {
    scratch_folder scratch;
    fs::path folder = scratch.file("class");
    small_class(folder);
    // Last by name, a program that waits for ever without a prompt: held when the signal comes.
    write(folder / "zed" / "dots.c", "#include <unistd.h>\nint main(void) { pause(); }\n");
    child_options_t options;
    options.argv = {DOTS_CHECK_PATH, "--no-box", "--wait",  "60",
                    "--group",       "dialogue", "--class", folder.string()};
    child_process_t child(options);
    child.close_input();
    auto until = child_process_t::clock::now() + 120s;
    while (!fs::exists(folder / "gina" / "dots-check" / "results") &&
           child_process_t::clock::now() < until) {
        child.pump(child_process_t::clock::now() + 50ms, [] { return false; });
    }
    child.send_signal(SIGINT);
    EXPECT_TRUE(child.wait_for_end(child_process_t::clock::now() + 60s));
    EXPECT_EQ(child.signal(), SIGINT);
    EXPECT_TRUE(fs::exists(folder / "alice" / "dots-check" / "results"));
    EXPECT_FALSE(fs::exists(folder / "zed" / "dots-check" / "results"));
    EXPECT_FALSE(fs::exists(folder / "class.csv"));
}

} // namespace
