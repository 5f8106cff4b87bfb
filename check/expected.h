#pragma once

#include "cases.h"
#include "dialogue.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What dots writes for a case, worked out in this process by the same code that dots runs (the
// dialogue's library), on a console of its own: its whole output, and how much of it comes
// before dots waits for each entry.
struct expected_t {
    std::string output;
    // How much of the output dots has written when it waits for each entry it reads, in order:
    // as many as the entries it reads, which may be fewer than the case has.
    std::vector<std::size_t> waits;
    // Whether dots went on to read the end of the input, and how much it had written then.
    bool reads_the_end = false;
    std::size_t end_wait = 0;
    // How much of the output a program must match: all of it, or, where the input ends or fails,
    // what comes before the read that meets it.
    std::size_t to_match = 0;
    int status = 0;
    std::string errors;
};

// Holds the dialogue of `entries`, and the end of the input after them if `input_ends`, on a
// console of dots's own library. The dialogue's console is one: from several threads, each call
// waits for the others.
expected_t expected_for(const case_t& dialogue);

// The same for another dialogue held on that console by `hold`, such as a model of a mistake.
expected_t expected_of(const case_t& dialogue, const std::function<dialogue_end_t()>& hold);

// The dialogue as a terminal shows it, each entry after its prompt: dots --echo's output.
std::string transcript_for(const case_t& dialogue);

// What dots writes in each case, in their order.
std::vector<expected_t> expected_for_each(const std::vector<case_t>& cases);
