#include "number_reader.h"

#include "exact_float.h"

#include <cfloat>
#include <climits>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Exactly the "C" locale's white space: space, and tab to carriage return.
bool is_white_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether a byte is there to look at, asking for more when all that came is taken. The loops
// below test it before every byte, and it costs a comparison but once a buffer.
bool has_byte(console_input_t& in) {
    return in.next != in.end || in.more();
}

// An exponent stops growing at this: one far smaller already makes any value overflow or
// vanish, and with it the digits' own power of ten, which no input can take past 2^62, stays
// far from the ends of a long long.
constexpr long long exponent_limit = 1000000000000000000;

// Takes the white space before an entry, and tells whether an entry follows. It runs through
// what has come on a pointer of its own, which the compiler keeps in a register, since white
// space may run as long as you like.
bool skip_white_space(console_input_t& in) {
    do {
        const char* at = in.next;
        while (at != in.end && is_white_space(*at)) {
            ++at;
        }
        in.next = at;
        if (at != in.end) {
            return true;
        }
    } while (in.more());
    return false;
}

} // namespace

bool number_reader_t::take_sign(console_input_t& in, typed_t& typed) {
    if (!has_byte(in) || (*in.next != '+' && *in.next != '-')) {
        return false;
    }
    bool negative = *in.next == '-';
    typed.add(*in.next++);
    return negative;
}

number_reader_t::result number_reader_t::not_a_number(console_input_t& in, typed_t& typed) {
    while (!typed.full() && has_byte(in) && !is_white_space(*in.next)) {
        typed.add(*in.next++);
    }
    note(fault::not_a_number, typed);
    return result::failed;
}

number_reader_t::result number_reader_t::read(console_input_t& in, int& value) {
    if (!skip_white_space(in)) {
        return result::no_entry;
    }
    typed_t typed;
    bool negative = take_sign(in, typed);
    // The digits past the point where the range is left are still taken, but not kept.
    const unsigned long long limit = negative ? 1ull + INT_MAX : INT_MAX;
    unsigned long long magnitude = 0;
    bool any_digit = false;
    for (; has_byte(in); ++in.next) {
        char c = *in.next;
        if (!is_digit(c)) {
            break;
        }
        typed.add(c);
        any_digit = true;
        // Once past the limit, the magnitude stays where it left it.
        magnitude = magnitude > limit ? magnitude : magnitude * 10 + static_cast<unsigned>(c - '0');
    }
    if (!any_digit) {
        value = 0;
        return not_a_number(in, typed);
    }
    if (magnitude > limit) {
        value = negative ? INT_MIN : INT_MAX;
        note(fault::out_of_range, typed);
        return result::failed;
    }
    // Negated as a long long: int cannot hold the magnitude of INT_MIN.
    auto magnitude_as_signed = static_cast<long long>(magnitude);
    value = static_cast<int>(negative ? -magnitude_as_signed : magnitude_as_signed);
    return result::read;
}

// The digits come in three stretches, each taken by a loop of its own, as short as it can be,
// since a number may be as long as you like: the leading zeros, which only move the point when
// they follow it; the significant digits that are kept; and those past them, which move the
// point when they precede it, and of which only whether any is not 0 counts.
void number_reader_t::take_digits(console_input_t& in, typed_t& typed, significand_t& digits,
                                  bool after_point) {
    long long zeros = 0;
    if (digits.kept == 0) {
        for (; has_byte(in) && *in.next == '0'; ++in.next) {
            typed.add('0');
            ++zeros;
        }
        digits.shift -= after_point ? zeros : 0;
    }
    long long significant = 0;
    for (; digits.kept < significand_t::kept_digits && has_byte(in); ++in.next) {
        char c = *in.next;
        if (!is_digit(c)) {
            break;
        }
        typed.add(c);
        digits.digits[digits.kept++] = c;
        ++significant;
    }
    // typed_t keeps fewer characters than there are kept digits, so past them it is full.
    bool dropped_non_zero = false;
    for (; has_byte(in); ++in.next) {
        char c = *in.next;
        if (!is_digit(c)) {
            break;
        }
        dropped_non_zero = dropped_non_zero || c != '0';
        ++significant;
    }
    digits.dropped_non_zero = digits.dropped_non_zero || dropped_non_zero;
    digits.shift += after_point ? 0 : significant;
    digits.taken += zeros + significant;
}

number_reader_t::result number_reader_t::read(console_input_t& in, float& value) {
    if (!skip_white_space(in)) {
        return result::no_entry;
    }
    typed_t typed;
    bool negative = take_sign(in, typed);
    significand_t digits;
    take_digits(in, typed, digits, false);
    if (has_byte(in) && *in.next == '.') {
        typed.add(*in.next++);
        take_digits(in, typed, digits, true);
    }
    // An exponent may follow only digits.
    bool whole = digits.taken > 0;
    if (whole && has_byte(in) && (*in.next == 'e' || *in.next == 'E')) {
        typed.add(*in.next++);
        bool negative_exponent = take_sign(in, typed);
        long long exponent = 0;
        bool exponent_digit = false;
        for (; has_byte(in); ++in.next) {
            char c = *in.next;
            if (!is_digit(c)) {
                break;
            }
            typed.add(c);
            exponent_digit = true;
            exponent = exponent < exponent_limit / 10 ? exponent * 10 + (c - '0') : exponent_limit;
        }
        whole = exponent_digit;
        digits.shift += negative_exponent ? -exponent : exponent;
    }
    if (!whole) {
        value = 0;
        return not_a_number(in, typed);
    }
    float magnitude = digits.to_float();
    result got = result::read;
    if (magnitude > FLT_MAX) {
        magnitude = FLT_MAX;
        note(fault::out_of_range, typed);
        got = result::failed;
    }
    value = negative ? -magnitude : magnitude;
    return got;
}

float number_reader_t::significand_t::to_float() {
    if (kept == 0) {
        return 0;
    }
    // Most entries are short, such as -734.37: at most 7 digits, and a power of ten of at most
    // 10^10 to multiply or divide them by. Both are exact in a float, so one multiplication or
    // division in double gives the nearest float: a double has more than twice a float's
    // precision and two bits more, so rounding the result to double first, even to x87's
    // extended precision and then double, never changes how it rounds to float (Clinger's fast
    // path, with Figueroa's bound on double rounding).
    long long power = shift - kept;
    if (kept <= 7 && power >= -10 && power <= 10) {
        const double powers_of_ten[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
        long number = 0;
        for (int i = 0; i < kept; ++i) {
            number = number * 10 + (digits[i] - '0');
        }
        double scale = powers_of_ten[power < 0 ? -power : power];
        auto exact = static_cast<double>(number);
        return static_cast<float>(power < 0 ? exact / scale : exact * scale);
    }
    if (dropped_non_zero) {
        // Any non-zero digit past the kept ones only tells that the value lies above them.
        digits[kept++] = '1';
    }
    return nearest_float(digits, kept, shift - kept);
}

void number_reader_t::note(fault kind, const typed_t& typed) {
    first_fault = kind;
    fault_text = typed;
}

std::string number_reader_t::failure() const {
    if (first_fault == fault::none) {
        return "input ended before the dialogue did";
    }
    return std::string(first_fault == fault::not_a_number ? "not a number: "
                                                          : "number out of range: ") +
           quoted(std::string(fault_text.text, fault_text.length), '"');
}
