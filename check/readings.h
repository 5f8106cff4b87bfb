#pragma once

#include <string>
#include <vector>

// How else the works' text can be read for work 2's answer, beside dots's own squared distances
// with a 64-bit significand, compared against the best pair's own: exactly, in double or in
// float, and with the running best held as a 32-bit integer, truncated, as the text has it.
// The cases outside work 2's groups of near ties are those where every careful reading gives
// dots's answer.

// A coordinate as dots reads it, by dots's own reader.
float as_dots_reads(const std::string& entry);

// Whether the entry is one number of the type, whole, as dots reads it, with blanks around it
// at most: a line that Python's int() or float() takes as a number.
bool one_number_in(const std::string& entry, int& value);
bool one_number_in(const std::string& entry, float& value);

// What squared distances are formed and compared in.
enum class arithmetic_t {
    // dots's: a 64-bit significand, as x87's extended precision.
    extended,
    // Exactly, as Python's fractions or Java's BigDecimal do.
    exact,
    in_double,
    // Each difference, square and sum rounded to single precision, as C's float d does.
    in_float,
};

// How a program searches work 2's dots for the farthest pair.
struct search_t {
    arithmetic_t arithmetic = arithmetic_t::extended;
    // The running best held as a 32-bit integer, truncated, as the works' text has it, where
    // dots holds the best pair's squared distance whole.
    bool integer_best = false;
    // A tie won by the later pair.
    bool later_pair = false;
    // |dx| + |dy|, in double, whatever the arithmetic.
    bool manhattan = false;
    // The pairs with dot 0 never tried.
    bool first_dot_skipped = false;
};

// The pair taken, or -1 and -1 where none was; `open` where the search has no defined answer:
// an integer best past what 32 bits hold.
struct pair_found_t {
    int first = -1;
    int second = -1;
    bool open = false;
};

pair_found_t farthest_pair(const std::vector<float>& x, const std::vector<float>& y,
                           const search_t& search);

// Whether every reading gives one answer on these dots: exact squared distances, with a 64-bit
// significand, in double, and by a running best in 32 bits, which every squared distance fits.
bool every_reading_agrees(const std::vector<float>& x, const std::vector<float>& y);
