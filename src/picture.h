#pragma once

#include <string>
#include <vector>

// What the picture of a run shows: the dots the work held, as the floats it holds, which of them
// its answer names, and the answer line as the dialogue printed it. The works and the driver
// fill it in; a picture_file_t (picture_file.h) draws it.
struct picture_t {
    enum class kind { no_work, dot_counter, pair_finder };
    struct dot_t {
        float x;
        float y;
        // Counted by work 1, or one of the pair that work 2 chose.
        bool named;
    };

    kind work = kind::no_work;
    std::vector<dot_t> dots;
    // The answer line as printed, without its line end.
    std::string answer;
    // Why the input failed, as the line on standard error tells it; empty if it did not.
    std::string input_failure;
};
