#pragma once

#include <cstddef>
#include <string>

// The texts of the dialogue that many runs share, spelled once.
namespace text {

const std::string ask = "Enter number of required work (1 or 2):";
const std::string ready =
    "Object is ready to solving of first lab.\nObject is ready to solving of second lab.\n";
const std::string destroyed =
    "Object of solving second lab is destroyed.\nObject of solving first lab is destroyed.\n";
const std::string count = "Enter number of dots:";
const std::string wrong_count = "Enter number of dots:Number is wrong!\n";

// The pieces for i from 0 to n - 1, one after another.
template <class Piece> std::string each(int n, Piece piece) {
    std::string all;
    for (int i = 0; i < n; ++i) {
        all += piece(i);
    }
    return all;
}

// The coordinate prompts for dots 0 to n - 1: "X[0]:Y[0]:X[1]:Y[1]:..."
inline std::string prompts(int n) {
    return each(n,
                [](int i) { return "X[" + std::to_string(i) + "]:Y[" + std::to_string(i) + "]:"; });
}

// The most a run may print for an input of this many bytes. The fixed part holds any dialogue
// of 100 dots; only work 2's wrong-count lines repeat, once for each count read, and every count
// takes input.
inline std::size_t most_output(std::size_t input_bytes) {
    return 8192 + 60 * input_bytes;
}

inline bool starts_with(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

inline bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The lines a failed run writes to standard error.
const std::string input_ended = "dots: input ended before the dialogue did\n";
inline std::string not_a_number(const std::string& shown) {
    return "dots: not a number: \"" + shown + "\"\n";
}
inline std::string out_of_range(const std::string& shown) {
    return "dots: number out of range: \"" + shown + "\"\n";
}

inline std::string pair(int first, int second) {
    return "The pair is " + std::to_string(first) + " and " + std::to_string(second) + " points.\n";
}

} // namespace text
