#pragma once

#include "groups.h"

#include <string>
#include <vector>

// The dialogues that dots-check holds with a program: each a case of entries, typed one after
// another, each once the program has shown what dots shows before it waits for that entry.

// The name of a case of given entries (--entry), which is replayed by them.
constexpr char given_name[] = "given";

struct case_t {
    std::string name;
    group_t group;
    // Each entry as typed, without its line end; an empty one is a blank line.
    std::vector<std::string> entries;
    // Whether the input ends after the entries, as in ended-input and not-a-number.
    bool input_ends = false;
};

// The cases named after what they try: every example of the works' description, and the input
// ending and failing at each point of two of them.
std::vector<case_t> fixed_cases();

// `count` cases from `seed`: both works, counts from 0 to past 100, coordinates of every scale
// and length, integers and reals; wrong numbers, near ties, and input that ends or fails.
std::vector<case_t> generated_cases(unsigned seed, int count);
