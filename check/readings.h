#pragma once

#include <string>
#include <vector>

// How else the works' text can be read for work 2's answer, beside dots's own squared distances
// with a 64-bit significand: in double, and with the running best held as a 32-bit integer,
// truncated, as the text has it. The cases outside the precision group are those where every
// reading gives dots's answer.

// A coordinate as dots reads it, by dots's own reader.
float as_dots_reads(const std::string& entry);

// Work 2's answer as "i j", by squared distances in double, and by an integer best (capped at
// INT_MAX, where the text leaves a 32-bit best undefined).
std::string farthest_pair_in_double(const std::vector<float>& x, const std::vector<float>& y);
std::string farthest_pair_by_an_integer_best(const std::vector<float>& x,
                                             const std::vector<float>& y);

// Whether every reading gives one answer on these dots: exact squared distances, with a 64-bit
// significand, in double, and by a running best in 32 bits, which every squared distance fits.
bool every_reading_agrees(const std::vector<float>& x, const std::vector<float>& y);
