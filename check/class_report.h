#pragma once

#include "class_results.h"

#include <string>
#include <vector>

// The class's table and page, from its submissions' results in the order of their folders'
// names: pure functions of them, so that a class graded on one machine and one merged from many
// give the same.

// Each submission's value of `alike`: submissions that fail the same way, two or more with one
// key, share a number, counted from 1 in the order they first come; the others none.
std::vector<std::string> alike_values(const std::vector<submission_t>& submissions);

// class.csv: a header, then a row a submission: its name, the dialogues passed and failed, each
// group's cases passed of those held, the mistakes named, `alike`, the seconds taken, and why it
// was not graded, where it was not.
std::string class_table(const std::vector<submission_t>& submissions);

// class.html: one page, with no script and nothing from another host: a picture of how many
// submissions each mistake names and of each group's share of submissions that pass it; the
// submissions that fail alike, together, with their smallest dialogue and its link; and a row a
// submission, linking its report.
std::string class_page(const std::vector<submission_t>& submissions, const std::string& title);
