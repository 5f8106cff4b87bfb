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

// The most significant digits of a real that are kept. Which float is nearest to a text is
// settled by where the text lies among the halfway points between floats, and none of those
// has more than 113 significant digits: past that many, only whether one of the later digits
// is non-zero can move the text across one, and that is all that is kept of them.
constexpr int kept_digits = 200;

// Counts of digits and exponents stop at this: no input is long enough to reach it by digits,
// and an exponent far smaller already makes any value overflow or vanish.
constexpr long long count_limit = 1000000000000000000;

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

// The float nearest to 0.DIGITS x 10^exponent, where DIGITS starts with a non-zero digit.
// `text` has room for "0.", the digits, "e" and the exponent.
float nearest_float(char* text, int digits, long long exponent) {
    char* at = text + 2 + digits;
    *at++ = 'e';
    // Past 10^5 the exponent overflows or vanishes any value all the same.
    at = std::to_chars(at, text + kept_digits + 16, clamped(exponent, 100000)).ptr;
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
    bool too_large = false;
    for (; in != end && is_digit(*in); ++in) {
        typed.add(*in);
        any_digit = true;
        if (!too_large) {
            magnitude = magnitude * 10 + static_cast<unsigned>(*in - '0');
            too_large = magnitude > limit;
        }
    }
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

number_reader_t::iter_type number_reader_t::do_get(iter_type in, iter_type end, std::ios_base&,
                                                   std::ios_base::iostate& state,
                                                   float& value) const {
    typed_t typed;
    bool negative = take_sign(in, end, typed);
    // The significant digits go after "0." in `text`, so that the value is 0.DIGITS x 10^shift.
    char text[kept_digits + 16] = {'0', '.'};
    int kept = 0;
    bool dropped_non_zero = false;
    long long shift = 0;
    bool any_digit = false;
    bool point = false;
    for (; in != end; ++in) {
        char c = *in;
        if (c == '.' && !point) {
            typed.add(c);
            point = true;
            continue;
        }
        if (!is_digit(c)) {
            break;
        }
        typed.add(c);
        any_digit = true;
        if (kept == 0 && c == '0') {
            // A leading zero: after the point it makes the value ten times smaller.
            shift = point ? clamped(shift - 1, count_limit) : shift;
            continue;
        }
        if (!point) {
            shift = clamped(shift + 1, count_limit);
        }
        if (kept < kept_digits) {
            text[2 + kept++] = c;
        } else {
            dropped_non_zero = dropped_non_zero || c != '0';
        }
    }
    bool whole = any_digit;
    if (any_digit && in != end && (*in == 'e' || *in == 'E')) {
        typed.add(*in);
        ++in;
        bool negative_exponent = take_sign(in, end, typed);
        long long exponent = 0;
        bool exponent_digit = false;
        for (; in != end && is_digit(*in); ++in) {
            typed.add(*in);
            exponent_digit = true;
            exponent = exponent < count_limit / 10 ? exponent * 10 + (*in - '0') : count_limit;
        }
        whole = exponent_digit;
        shift += negative_exponent ? -exponent : exponent;
    }
    if (!whole) {
        value = 0;
        return not_a_number(in, end, typed, state);
    }
    state = in == end ? std::ios_base::eofbit : std::ios_base::goodbit;
    float magnitude = 0;
    if (kept > 0) {
        if (dropped_non_zero) {
            // Any non-zero digit past the kept ones only tells that the value lies above them.
            text[2 + kept++] = '1';
        }
        magnitude = nearest_float(text, kept, shift);
    }
    if (magnitude > FLT_MAX) {
        magnitude = FLT_MAX;
        state |= std::ios_base::failbit;
        note(fault::out_of_range, typed);
    }
    value = negative ? -magnitude : magnitude;
    return in;
}

void number_reader_t::note(fault kind, const typed_t& typed) const {
    if (first_fault == fault::none) {
        first_fault = kind;
        fault_text = typed;
    }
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
