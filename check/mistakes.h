#pragma once

#include "cases.h"
#include "expected.h"
#include "readings.h"

#include <string>
#include <vector>

// The typical mistakes in the works, each a model of the dialogue that a program with it holds:
// worked out in this process as dots's own output is, on dots's console, with its number reader,
// its work-number prompt and its fixed texts, so that a model departs from dots only where its
// mistake does.

// Where a model's dialogue departs from dots's.
struct variant_t {
    // How work 2's pair is searched for; dots's way unless a mistake changes it.
    search_t search;
    bool zero_counted = false;
    bool no_cut = false;
    bool no_wrong_number = false;
    // Where the answer's indices, and the prompts' "X[i]:", count from.
    int answer_base = 0;
    int prompt_base = 0;
    bool pair_reversed = false;
    // Each number read as a whole line, as Python's int(input()) and Java's nextLine() do: a
    // line that is not one number, or the end of the input, ends the program there.
    bool one_a_line = false;
    // The final wait ended by any line, a blank one too, as a bare input() ends it.
    bool final_any_line = false;
    // The coordinates read as integers: "1.5" gives 1 and leaves ".5", which the next read fails.
    bool integer_coordinates = false;
};

struct mistake_t {
    // Its name as the report gives it, and a line for the learner.
    const char* name;
    const char* hint;
    // The forms it takes in a program, each as it changes a variant: most have one.
    std::vector<void (*)(variant_t&)> forms;
};

// Every mistake modelled, in the order the report names them.
const std::vector<mistake_t>& typical_mistakes();

// What a program with the variant writes for the case, as dots's own output is given; `open`
// where the mistake leaves the answer undefined, such as a pair never chosen.
struct modelled_t {
    bool open = false;
    expected_t expected;
    // How many entries it takes, where it ends before it has taken every one that dots does,
    // its output the same: npos where it takes them as dots does.
    std::size_t entries_taken = std::string::npos;
};

modelled_t model_of(const case_t& dialogue, const variant_t& variant);
