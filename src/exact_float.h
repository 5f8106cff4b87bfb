#pragma once

#include <cstdint>

// Floats to and from decimals, worked out exactly in integers.
//
// These are the program's own rather than the library's, std::from_chars and std::to_chars,
// for two reasons. The answer must be the same everywhere, and it was not the library's to
// give: libc++ has no std::from_chars for a float, so that build read numbers with the C
// library's strtof, and the macOS, Windows and WebAssembly builds each with another C library
// behind them. And in the page, the library's conversions are Ryu's tables and two parsers:
// with them gone, and the console's reads made direct in the same change, dots.wasm went from
// 47 KB gzipped to 28.

// A float as its sign, significand and power of two, read from its bits: the value is
// significand times 2^exponent, the significand below 2^24, and below 2^23 only for a subnormal.
struct binary_float_t {
    bool negative;
    std::uint32_t significand;
    int exponent;
};
binary_float_t binary_of(float value);

// The float nearest to the decimal number DIGITS times 10^exponent, where DIGITS are the
// `count` decimal digits at `digits`, at most 201 of them, ties to even: infinity where that is
// past the largest float, 0 where it is below half the smallest.
float nearest_float(const char* digits, int count, long long exponent);

// The room that shortest_decimal needs, and more.
constexpr int shortest_decimal_size = 24;

// Writes the shortest decimal that reads back as the finite `value` at `text`, as
// std::to_chars(text, end, value) writes it: the fewest significant digits, the nearest of
// those, then fixed or scientific notation, whichever is shorter: 0.1, -5, 16777216, 3e+38.
// Returns the end of what it wrote.
char* shortest_decimal(float value, char* text);
