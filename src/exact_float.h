#pragma once

// Floats to and from decimals, worked out exactly in integers, so that every platform and every
// standard library reads and writes a float the same way.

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
