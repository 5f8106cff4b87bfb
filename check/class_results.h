#pragma once

#include "records.h"

#include <string>
#include <vector>

// A class's submission as its folder's results keep it, and as the class's table and page show
// it: what `--class` writes in each folder and `--merge` reads back.
struct submission_t {
    // The folder's name, and why it was not graded, where it was not: "no program", or "does not
    // build".
    std::string name;
    std::string not_graded;
    // The program's file that was found, such as "dots.c", and what its files, the options and
    // dots-check's version come to: where that is as it was, the results are taken as they are.
    std::string program;
    std::string fingerprint;
    std::size_t passed = 0;
    std::size_t failed = 0;
    // Each group's cases passed of those held, "P of T", in the order of all_groups; empty where
    // the group was not held.
    std::vector<std::string> groups;
    std::vector<std::string> mistakes;
    // What its failure comes to, where it failed and no mistake names it: its verdicts and its
    // smallest failing dialogues; submissions of the same key fail alike.
    std::string alike_key;
    // Each failing group's smallest dialogue, as "GROUP: ENTRIES", and its link to the page where
    // --page names one.
    std::vector<std::string> smallest;
    std::vector<std::string> links;
    double seconds = 0;
    // The report for people, which goes into the folder beside the results.
    std::string report;
};

// A text's FNV-1a over 64 bits, as sixteen hexadecimal digits: enough to tell failures, and
// files, apart, and the same on every machine.
std::string digest_of(const std::string& text);

// What a run of one program found, for its submission; each smallest dialogue with its link to
// the page at `page`, where that is given.
void find_results(const run_t& run, const std::vector<outcome_t>& outcomes, double seconds,
                  const std::string& page, submission_t& into);

// The results as their file holds them, a field a line, and read back: false where the text is
// not such a file.
std::string results_text(const submission_t& submission);
bool results_from(const std::string& text, submission_t& submission);
