/*
 * Gives the built-in table of how a program's file is built and run, and lays a teacher's rows
 * over such a table. languages_from first gathers the rows in a list of its own and changes the
 * caller's table only once the whole text has been read, so a refused text leaves that table as it
 * was. Both commands of a row are split by words_of, which knows no quoting: a word cannot hold a
 * space.
 */
#include "languages.h"

#include <algorithm>

namespace {

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t start = text.find_first_not_of(' '); start != std::string::npos;
         start = text.find_first_not_of(' ', start)) {
        // The last word has no space after it: find then gives npos, which min brings back to the
        // text's size. In "cc  -O2" the words are taken from 0 to 2 and from 4 to 7.
        std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

} // namespace

std::vector<language_t> usual_languages() {
    return {
        {"dots.c", {"cc", "-std=c11", "-O2", "-o", "dots", "dots.c", "-lm"}, {"./dots"}},
        {"dots.cpp", {"c++", "-std=c++17", "-O2", "-o", "dots", "dots.cpp"}, {"./dots"}},
        {"dots.py", {}, {"python3", "dots.py"}},
        {"Dots.java", {"javac", "-d", ".", "Dots.java"}, {"java", "-cp", ".", "Dots"}},
        {"dots.rs", {"rustc", "-O", "-o", "dots", "dots.rs"}, {"./dots"}},
    };
}

bool languages_from(const std::string& text, std::vector<language_t>& languages, std::string& why) {
    std::vector<language_t> added;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::size_t first_tab = line.find('\t');
        // Without a first tab there is no second: npos is passed on, since npos + 1 would wrap to
        // 0 and search from the line's start.
        std::size_t second_tab =
            first_tab == std::string::npos ? first_tab : line.find('\t', first_tab + 1);
        language_t row;
        row.file = line.substr(0, first_tab);
        if (second_tab == std::string::npos || row.file.empty() ||
            row.file.find('/') != std::string::npos) {
            why = line;
            return false;
        }
        std::string build = line.substr(first_tab + 1, second_tab - first_tab - 1);
        // An empty column gives no words, and so counts as no build, just as "-" does.
        row.build = build == "-" ? std::vector<std::string>() : words_of(build);
        row.run = words_of(line.substr(second_tab + 1));
        if (row.run.empty()) {
            why = line;
            return false;
        }
        added.push_back(row);
    }
    // New rows are put in front one by one, so going backwards keeps the teacher's order: of new
    // rows A and B, B goes in first and A before it. Where the text has two rows for one file, the
    // earlier is applied last and stands.
    for (auto row = added.rbegin(); row != added.rend(); ++row) {
        auto same = std::find_if(languages.begin(), languages.end(),
                                 [&](const language_t& each) { return each.file == row->file; });
        if (same != languages.end()) {
            *same = *row;
        } else {
            languages.insert(languages.begin(), *row);
        }
    }
    return true;
}
