#pragma once

#include "console_input.h"
#include "quoted.h"

#include <cstddef>
#include <string>

// Reads the dialogue's numbers the same way on every platform, so that the same input gives the
// same dialogue everywhere, in bounded memory however long a number is.
//
// Before a number it skips exactly the white space of the "C" locale: space, tab, newline,
// vertical tab, form feed and carriage return. An integer is an optional sign and decimal
// digits, as many as follow; outside the 32-bit range the read fails and gives the nearer end
// of it. A real is an optional sign, digits with at most one point among them and, once a digit
// has been seen, an exponent: `e` or `E`, an optional sign and digits. It reads as the float
// nearest to the whole text, however long; past the largest float the read fails and gives the
// largest float of that sign. A text that stops short of a whole number, such as `-`, `.` or
// `1e+`, fails and gives 0. The first character that cannot continue a number stays in the
// input. An entry that is not a number is taken to its end, the next white space, to be shown:
// nothing reads after a failed read.
class number_reader_t {
  public:
    enum class result {
        read,     // the value is the number read
        failed,   // the entry is not a number, or out of range: the value is 0 or the nearer end
        no_entry, // the input ended before a number: the value is as it was
    };

    result read(console_input_t& in, int& value);
    result read(console_input_t& in, float& value);

    // Why a read failed, told to the user once the dialogue is over: the first entry that was not
    // a number or was out of range, escaped and cut short, or else that the input ended.
    std::string failure() const;

  private:
    // The first characters of a number as it was typed, kept in case it fails: as many as a
    // message shows, and one more to tell that there were more.
    struct typed_t {
        static constexpr std::size_t kept = quoted_length + 1;
        char text[kept] = {};
        std::size_t length = 0;

        void add(char c) {
            if (length < kept) {
                text[length++] = c;
            }
        }
        bool full() const {
            return length == kept;
        }
    };
    // The significant digits of a real as they are read, so that the value is 0.DIGITS x
    // 10^shift. Which float is nearest to a text is settled by where the text lies among the
    // halfway points between floats, and none of those has more than 113 significant digits:
    // past that many, only whether one of the later digits is non-zero can move the text across
    // one, and that is all that is kept of them.
    struct significand_t {
        static constexpr int kept_digits = 200;
        // Room for the digits, and a last one that stands for the dropped ones.
        char digits[kept_digits + 1];
        int kept = 0;
        bool dropped_non_zero = false;
        // Counted digit by digit, which no input can take past 2^62.
        long long shift = 0;
        // Every digit taken, leading zeros too.
        long long taken = 0;

        // The float nearest to it; called once, at the end.
        float to_float();
    };
    enum class fault { none, not_a_number, out_of_range };

    // Takes a sign if one comes next, and tells whether it was a minus.
    static bool take_sign(console_input_t& in, typed_t& typed);
    // Takes the digits that come next, before the point or after it.
    static void take_digits(console_input_t& in, typed_t& typed, significand_t& digits,
                            bool after_point);
    // Ends a read whose entry is not a number: takes the rest of it, up to white space and as
    // far as is kept, notes it and fails.
    result not_a_number(console_input_t& in, typed_t& typed);
    // Keeps why the read failed. Nothing reads after a failed read, so it is called at most once.
    void note(fault kind, const typed_t& typed);

    fault first_fault = fault::none;
    typed_t fault_text;
};
