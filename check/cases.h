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
