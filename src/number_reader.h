#pragma once

#include <istream>
#include <locale>

// Reads the dialogue's numbers the same way with every standard library, so that the same
// input gives the same dialogue everywhere. Standard libraries differ here: some read
// hexadecimal, "inf" or "nan" into a float, and most keep every digit of a number in memory.
//
// An integer is an optional sign and decimal digits, as many as follow; outside the 32-bit
// range the read fails and gives the nearer end of it. A real is an optional sign, digits with
// at most one point among them and, once a digit has been seen, an exponent: `e` or `E`, an
// optional sign and digits. It reads as the float nearest to the whole text, however long;
// past the largest float the read fails and gives the largest float of that sign. A text that
// stops short of a whole number, such as `-`, `.` or `1e+`, fails and gives 0. The first
// character that cannot continue a number stays in the input.
class number_reader_t : public std::num_get<char> {
  protected:
    // The dialogue reads int and float; a stream reads an int through its long.
    iter_type do_get(iter_type in, iter_type end, std::ios_base& stream,
                     std::ios_base::iostate& state, long& value) const override;
    iter_type do_get(iter_type in, iter_type end, std::ios_base& stream,
                     std::ios_base::iostate& state, float& value) const override;
};

// Makes `in` read its numbers with a number_reader_t, skipping before each exactly the white
// space of the "C" locale: space, tab, newline, vertical tab, form feed and carriage return.
void use_number_reader(std::istream& in);
