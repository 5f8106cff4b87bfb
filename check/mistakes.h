#pragma once

#include "cases.h"
#include "expected.h"

#include <string>
#include <vector>

// The typical mistakes in the works, each a model of the dialogue that a program with it holds:
// worked out in this process as dots's own output is, on dots's console, with its number reader,
// its work-number prompt and its fixed texts, so that a model departs from dots only where its
// mistake does.

// Where a model's dialogue departs from dots's.
struct variant_t {
    enum class distance_t {
        // dots's: squared distances with a 64-bit significand.
        extended,
        in_double,
        // The running best held as an integer, truncated.
        integer_best,
        // |dx| + |dy|.
        manhattan,
    };

    distance_t distance = distance_t::extended;
    bool zero_counted = false;
    bool no_cut = false;
    bool no_wrong_number = false;
    // Where the answer's indices, and the prompts' "X[i]:", count from.
    int answer_base = 0;
    int prompt_base = 0;
    bool pair_reversed = false;
    bool later_pair = false;
    bool first_dot_skipped = false;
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
};

modelled_t model_of(const case_t& dialogue, const variant_t& variant);
