#pragma once

#include <string>
#include <vector>

// How a class's submission is built and run, by the name of its program's file: a row of a
// table that the teachers' guide shows, and that a teacher's own table (--languages FILE) adds to
// or changes. Each command is words, run as they are, never by a shell; the build's, in a folder
// that holds a copy of the submission's files, makes what the run's command runs there.
struct language_t {
    std::string file;
    // Empty where the program runs as it was handed in, as a Python script does.
    std::vector<std::string> build;
    std::vector<std::string> run;
};

// The rows, in the order they are looked for: dots.c, dots.cpp, dots.py, Dots.java, dots.rs.
std::vector<language_t> usual_languages();

// A teacher's table, a row a line: the file, a tab, the build's command ("-" for none), a tab,
// the run's command, each command's words apart by spaces; "#" begins a comment line. Each row
// takes the place of the usual one of its file, or comes first where it is new. False, with the
// line that is not such a row in `why`, where the text is not such a table.
bool languages_from(const std::string& text, std::vector<language_t>& languages, std::string& why);
