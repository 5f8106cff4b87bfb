#pragma once

#include "child_process.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// dots-check run by the tests that hold it, to its end: its output, its errors and its status
// (-1 where a signal ended it).

struct checked {
    std::string output;
    std::string errors;
    int status;
};

// dots-check with these arguments, to its end; started by `launcher`, where one is given. Without
// a box unless `boxed`: a box costs a few milliseconds a dialogue, which the tables' tens of
// thousands of dialogues in each build's suite at once would take many times over; the box is
// held to its tests, in a table of hostile programs and in the rows and tests that ask for it.
inline checked check(const std::vector<std::string>& arguments,
                     std::chrono::seconds within = std::chrono::seconds(120),
                     const std::vector<std::string>& environment = {},
                     const std::vector<std::string>& launcher = {}, bool boxed = false) {
    child_options_t options;
    options.argv = launcher;
    options.argv.push_back(DOTS_CHECK_PATH);
    if (!boxed) {
        options.argv.emplace_back("--no-box");
    }
#ifdef DOTS_SANITIZED
    // The programs of this build start only with no limit on their memory: AddressSanitizer
    // reserves terabytes of address space.
    options.argv.insert(options.argv.end(), {"--memory", "0"});
#endif
    options.argv.insert(options.argv.end(), arguments.begin(), arguments.end());
    options.environment = environment;
    child_process_t child(options);
    child.close_input();
    EXPECT_TRUE(child.wait_for_end(child_process_t::clock::now() + within)) << "dots-check hung";
    return {child.output(), child.errors(), child.signal() != 0 ? -1 : child.exit_status()};
}
