/*
 * Brings decimals into one normal form and writes them as text into the caller's buffer.
 * decimal_of moves trailing zeros into the exponent; both writers put the sign first, lay the
 * digits out in a local array, then copy them around the point. They add no terminating null, so
 * the returned end is the only measure of the text's length.
 */
#include "decimal.h"

#include <charconv>
#include <cstring>

namespace {

// Writes the digits of `number` at `text`, as one whole number, and returns the end.
char* write_digits(std::uint64_t number, char* text) {
    // std::to_chars writes integers the same way with every library; only its floats differ.
    return std::to_chars(text, text + 20, number).ptr;
}

char* write_sign(const decimal_t& number, char* text) {
    if (number.negative) {
        *text++ = '-';
    }
    return text;
}

} // namespace

decimal_t decimal_of(long long units, int exponent) {
    // Taken apart as unsigned: a long long cannot negate its lowest value.
    auto digits = static_cast<std::uint64_t>(units);
    digits = units < 0 ? 0 - digits : digits;
    // 1500 with exponent 0 becomes 15 with exponent 2. Zero is tested for first, as it would
    // divide by ten forever.
    for (; digits != 0 && digits % 10 == 0; digits /= 10) {
        ++exponent;
    }
    return {units < 0, digits, digits == 0 ? 0 : exponent};
}

int digit_count(std::uint64_t digits) {
    int count = 1;
    for (; digits >= 10; digits /= 10) {
        ++count;
    }
    return count;
}

int order_of(const decimal_t& number) {
    return number.digits == 0 ? 0 : digit_count(number.digits) - 1 + number.exponent;
}

int order_of_power_of_two(int exponent) {
    // log10(2) is 0.30102999...; rounded down, as C++ does not round a negative quotient.
    long long scaled = static_cast<long long>(exponent) * 30103;
    // Adding 99999 rounds the negated quotient up: for exponent -1, 130102 / 100000 is 1, giving
    // -1 where plain division would give 0.
    return static_cast<int>(scaled >= 0 ? scaled / 100000 : -((-scaled + 99999) / 100000));
}

char* write_fixed(const decimal_t& number, char* text) {
    text = write_sign(number, text);
    // Exactly enough for the largest 64-bit value, 18446744073709551615.
    char digits[20] = {};
    auto count = static_cast<int>(write_digits(number.digits, digits) - digits);
    // 15 with exponent -1 gives 1, so 1.5; 5 with exponent -3 gives -2, so two zeros follow the
    // point: 0.005.
    int before_point = count + number.exponent;
    if (number.exponent >= 0) {
        std::memcpy(text, digits, static_cast<std::size_t>(count));
        text += count;
        std::memset(text, '0', static_cast<std::size_t>(number.exponent));
        return text + number.exponent;
    }
    if (before_point > 0) {
        std::memcpy(text, digits, static_cast<std::size_t>(before_point));
        text += before_point;
    } else {
        *text++ = '0';
    }
    *text++ = '.';
    if (before_point < 0) {
        std::memset(text, '0', static_cast<std::size_t>(-before_point));
        text += -before_point;
    }
    int after_point = before_point > 0 ? count - before_point : count;
    std::memcpy(text, digits + (count - after_point), static_cast<std::size_t>(after_point));
    return text + after_point;
}

char* write_scientific(const decimal_t& number, char* text) {
    text = write_sign(number, text);
    char digits[20] = {};
    auto count = static_cast<int>(write_digits(number.digits, digits) - digits);
    *text++ = digits[0];
    if (count > 1) {
        *text++ = '.';
        std::memcpy(text, digits + 1, static_cast<std::size_t>(count - 1));
        text += count - 1;
    }
    int order = order_of(number);
    *text++ = 'e';
    *text++ = order < 0 ? '-' : '+';
    int magnitude = order < 0 ? -order : order;
    // std::to_chars does not pad, so an order of 3 gets its leading 0 here: e+03.
    if (magnitude < 10) {
        *text++ = '0';
    }
    return write_digits(static_cast<std::uint64_t>(magnitude), text);
}
