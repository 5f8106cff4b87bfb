#pragma once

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

inline std::string pair(int first, int second) {
    return "The pair is " + std::to_string(first) + " and " + std::to_string(second) + " points.\n";
}

} // namespace text
