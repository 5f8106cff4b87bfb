#include "number_reader.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <system_error>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Exactly the "C" locale's white space, whatever the library's table says of the other bytes.
const char white_space[] = " \t\n\v\f\r";

bool is_white_space(int c) {
    for (const char* s = white_space; *s != '\0'; ++s) {
        if (c == static_cast<unsigned char>(*s)) {
            return true;
        }
    }
    return false;
}

// An exponent stops growing at this: one far smaller already makes any value overflow or
// vanish, and with it the digits' own power of ten, which no input can take past 2^62, stays
// far from the ends of a long long.
constexpr long long exponent_limit = 1000000000000000000;

long long clamped(long long value, long long limit) {
    return value > limit ? limit : value < -limit ? -limit : value;
}

// What the stream skips before a number: those six, and nothing else.
class white_space_t : public std::ctype<char> {
  public:
    white_space_t() : std::ctype<char>(table()) {}

  private:
    static const mask* table() {
        static mask entries[table_size];
        const mask* classic = classic_table();
        for (std::size_t c = 0; c < table_size; ++c) {
            entries[c] = static_cast<mask>(classic[c] & ~space);
        }
        for (const char* s = white_space; *s != '\0'; ++s) {
            auto c = static_cast<unsigned char>(*s);
            entries[c] = static_cast<mask>(entries[c] | space);
        }
        return entries;
    }
};

} // namespace

bool number_reader_t::take_sign(iter_type& in, iter_type end, typed_t& typed) {
    if (in == end || (*in != '+' && *in != '-')) {
        return false;
    }
    bool negative = *in == '-';
    typed.add(*in);
    ++in;
    return negative;
}

number_reader_t::iter_type number_reader_t::not_a_number(iter_type in, iter_type end,
                                                         typed_t& typed,
                                                         std::ios_base::iostate& state) const {
    while (!typed.full() && in != end && !is_white_space(*in)) {
        typed.add(*in);
        ++in;
    }
    state = std::ios_base::failbit | (in == end ? std::ios_base::eofbit : std::ios_base::goodbit);
    note(fault::not_a_number, typed);
    return in;
}

number_reader_t::iter_type number_reader_t::do_get(iter_type in, iter_type end, std::ios_base&,
                                                   std::ios_base::iostate& state,
                                                   long& value) const {
    typed_t typed;
    bool negative = take_sign(in, end, typed);
    // The dialogue's integers are 32-bit wherever long is wider, so the range is int's; the
    // digits past the point where it is left are still taken, but not kept.
    const unsigned long long limit = negative ? 1ull + INT_MAX : INT_MAX;
    unsigned long long magnitude = 0;
    bool any_digit = false;
    for (; in != end; ++in) {
        char c = *in;
        if (!is_digit(c)) {
            break;
        }
        typed.add(c);
        any_digit = true;
        // Once past the limit, the magnitude stays where it left it.
        magnitude = magnitude > limit ? magnitude : magnitude * 10 + static_cast<unsigned>(c - '0');
    }
    bool too_large = magnitude > limit;
    if (!any_digit) {
        value = 0;
        return not_a_number(in, end, typed, state);
    }
    state = in == end ? std::ios_base::eofbit : std::ios_base::goodbit;
    if (too_large) {
        value = negative ? INT_MIN : INT_MAX;
        state |= std::ios_base::failbit;
        note(fault::out_of_range, typed);
    } else {
        // Negated as a long long: where long has 32 bits, it cannot hold the magnitude of INT_MIN.
        auto magnitude_as_signed = static_cast<long long>(magnitude);
        value = static_cast<long>(negative ? -magnitude_as_signed : magnitude_as_signed);
    }
    return in;
}

// The digits come in three stretches, each taken by a loop of its own, as short as it can be,
// since a number may be as long as you like: the leading zeros, which only move the point when
// they follow it; the significant digits that are kept; and those past them, which move the
// point when they precede it, and of which only whether any is not 0 counts.
number_reader_t::iter_type number_reader_t::take_digits(iter_type in, iter_type end, typed_t& typed,
                                                        significand_t& digits, bool after_point) {
    long long zeros = 0;
    if (digits.kept == 0) {
        for (; in != end; ++in) {
            char c = *in;
            if (c != '0') {
                break;
            }
            typed.add(c);
            ++zeros;
        }
        digits.shift -= after_point ? zeros : 0;
    }
    long long significant = 0;
    for (; in != end; ++in) {
        char c = *in;
        if (!is_digit(c) || digits.kept == significand_t::kept_digits) {
            break;
        }
        typed.add(c);
        digits.text[2 + digits.kept++] = c;
        ++significant;
    }
    // typed_t keeps fewer characters than there are kept digits, so past them it is full.
    bool dropped_non_zero = false;
    for (; in != end; ++in) {
        char c = *in;
        if (!is_digit(c)) {
            break;
        }
        dropped_non_zero = dropped_non_zero || c != '0';
        ++significant;
    }
    digits.dropped_non_zero = digits.dropped_non_zero || dropped_non_zero;
    digits.shift += after_point ? 0 : significant;
    digits.taken += zeros + significant;
    return in;
}

number_reader_t::iter_type number_reader_t::do_get(iter_type in, iter_type end, std::ios_base&,
                                                   std::ios_base::iostate& state,
                                                   float& value) const {
    typed_t typed;
    bool negative = take_sign(in, end, typed);
    significand_t digits;
    in = take_digits(in, end, typed, digits, false);
    if (in != end && *in == '.') {
        typed.add('.');
        in = take_digits(++in, end, typed, digits, true);
    }
    // An exponent may follow only digits.
    bool whole = digits.taken > 0;
    if (whole && in != end && (*in == 'e' || *in == 'E')) {
        typed.add(*in);
        ++in;
        bool negative_exponent = take_sign(in, end, typed);
        long long exponent = 0;
        bool exponent_digit = false;
        for (; in != end; ++in) {
            char c = *in;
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
        return not_a_number(in, end, typed, state);
    }
    state = in == end ? std::ios_base::eofbit : std::ios_base::goodbit;
    float magnitude = digits.nearest_float();
    if (magnitude > FLT_MAX) {
        magnitude = FLT_MAX;
        state |= std::ios_base::failbit;
        note(fault::out_of_range, typed);
    }
    value = negative ? -magnitude : magnitude;
    return in;
}

float number_reader_t::significand_t::nearest_float() {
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
        long digits = 0;
        for (int i = 0; i < kept; ++i) {
            digits = digits * 10 + (text[2 + i] - '0');
        }
        double scale = powers_of_ten[power < 0 ? -power : power];
        auto exact = static_cast<double>(digits);
        return static_cast<float>(power < 0 ? exact / scale : exact * scale);
    }
    if (dropped_non_zero) {
        // Any non-zero digit past the kept ones only tells that the value lies above them.
        text[2 + kept++] = '1';
    }
    char* at = text + 2 + kept;
    *at++ = 'e';
    // Past 10^5 the exponent overflows or vanishes any value all the same.
    at = std::to_chars(at, text + sizeof text, clamped(shift, 100000)).ptr;
    *at = '\0';
#if defined(__cpp_lib_to_chars)
    // Out of range, from_chars leaves the value alone; strtof then tells overflow from underflow.
    float value = 0;
    if (std::from_chars(text, at, value).ec == std::errc()) {
        return value;
    }
#endif
    // The program never leaves the "C" locale, so the point is '.'. Over- and underflow set
    // errno, but nothing reads once a write has failed, so its reason is not lost.
    return std::strtof(text, nullptr);
}

void number_reader_t::note(fault kind, const typed_t& typed) const {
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

const number_reader_t& use_number_reader(std::istream& in) {
    // The locale owns both facets and deletes them with itself.
    auto* reader = new number_reader_t;
    in.imbue(std::locale(std::locale(in.getloc(), new white_space_t), reader));
    return *reader;
}
