#pragma once

#include <cstdint>

// A decimal number as it is written, and the two ways of writing it, as std::to_chars writes a
// float: fixed, such as 1500, -0.25 or 0.005, and scientific, such as 1.5e+03 or 5e-03. The
// shortest decimal of a float and the picture's tick labels are written by this same code.
struct decimal_t {
    bool negative = false;
    // The digits as a whole number, with no 0 at its end; 0 for zero.
    std::uint64_t digits = 0;
    // The power of ten that the digits stand for: the value is digits times 10^exponent.
    int exponent = 0;
};

// units times 10^exponent, the zeros at the end of units taken into the exponent.
decimal_t decimal_of(long long units, int exponent);

// How many places from the units the first digit stands: 2 for 150, -3 for 0.005, 0 for zero.
int order_of(const decimal_t& number);

// How many digits `digits` has: 1 for 0 to 9.
int digit_count(std::uint64_t digits);

// floor(exponent * log10(2)), the order of 2^exponent, for exponents within a few thousand of 0:
// where a search through powers of ten can start, from a number's bits.
int order_of_power_of_two(int exponent);

// The most that write_fixed and write_scientific write: a sign, 20 digits and a point, or a sign,
// 20 digits, a point and an exponent of five characters, with room to spare.
constexpr int decimal_text_size = 32;

// Writes the number at `text` in fixed notation, as many zeros as its place needs, and returns
// the end of what it wrote: 1500, -0.25, 0.005. Its order lies within -20 and 20.
char* write_fixed(const decimal_t& number, char* text);

// Writes the number in scientific notation, with two digits of exponent at least, and returns
// the end: 1.5e+03, -2.5e-01, 5e-03, 3e+38.
char* write_scientific(const decimal_t& number, char* text);
