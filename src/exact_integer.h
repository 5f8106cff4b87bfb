#pragma once

#include <cstdint>

// A signed integer of up to 1280 bits, for the arithmetic that must be exact on every platform:
// the picture's positions, and the nearest float to a long decimal and back. No platform's
// floating point, x87's excess precision or a fused multiply-add, can then move a digit. It
// offers what those need.
//
// The capacity is not checked in a release build, where a breach would write past the digits.
// No input can take a value there; the largest each user makes, worked out from its inputs'
// bounds and tried by the tests at those bounds:
// - reading a decimal (nearest_float): at most 201 digits times 10^38, or divided by 10^246,
//   shifted by at most 149 bits, then times a 24-bit quotient: below 2^843;
// - writing a float's shortest decimal: a float times 2^152 and at most 10^46, or a power of ten
//   up to 10^39 times 2^152 and a candidate of 9 digits: below 2^320;
// - the picture: a float times 2^149 times 10^46, below 2^430, times a tick's number of steps,
//   or a frame's length times a quotient of positions, each of which a long long holds: below
//   2^500.
// In a debug or sanitizer build, and so under the fuzzer, every write of a digit checks first
// that it lies within the capacity, and stops the program if not.
class exact_integer_t {
  public:
    exact_integer_t() = default;
    exact_integer_t(long long value); // NOLINT(google-explicit-constructor): a number, as int is

    friend exact_integer_t operator+(const exact_integer_t& a, const exact_integer_t& b);
    friend exact_integer_t operator-(const exact_integer_t& a, const exact_integer_t& b);
    friend exact_integer_t operator*(const exact_integer_t& a, const exact_integer_t& b);
    friend bool operator<(const exact_integer_t& a, const exact_integer_t& b);
    friend bool operator==(const exact_integer_t& a, const exact_integer_t& b);

    // The same number without its sign.
    exact_integer_t absolute() const;
    // Times `factor`.
    exact_integer_t times(std::uint32_t factor) const;
    // Times 10 to the `exponent`, which is not negative.
    exact_integer_t times_power_of_ten(int exponent) const;
    // Times 2 to the `bits`.
    exact_integer_t shifted_left(int bits) const;
    // The largest integer not above this divided by `divisor`: so -7 / 2 is -4.
    exact_integer_t floor_divided(std::uint32_t divisor) const;
    // The same, divided by 10 to the `exponent`, which is not negative.
    exact_integer_t floor_divided_by_power_of_ten(int exponent) const;
    // The same, divided by 2 to the `bits`.
    exact_integer_t floor_shifted_right(int bits) const;
    // The whole number nearest to this divided by a positive `divisor`, halves rounded up, which
    // must lie within a long long's range.
    long long nearest_quotient(const exact_integer_t& divisor) const;

    bool negative() const {
        return sign;
    }
    bool is_zero() const {
        return size == 0;
    }
    // How many bits the magnitude has: 0 for 0, 1 for 1, 3 for -5.
    int bit_length() const;
    // The value, which must lie within a long long's range.
    long long to_long_long() const;

    // How many 32-bit digits it holds at most.
    static constexpr int capacity = 40;

  private:
    // The magnitude's 32-bit digits, the lowest first: `size` of them, none of them a zero on
    // top, so that 0 has none; and its sign, never set on 0.
    std::uint32_t digits[capacity] = {};
    int size = 0;
    bool sign = false;

    std::uint32_t digit(int i) const {
        return i < size ? digits[i] : 0;
    }
    // Takes `count` digits, then drops the zero digits on top, and the sign of a 0.
    void trim(int count);
    static int compare_magnitudes(const exact_integer_t& a, const exact_integer_t& b);
    // The magnitude of a, plus or minus that of b, which is then not the larger.
    static exact_integer_t add_magnitudes(const exact_integer_t& a, const exact_integer_t& b);
    static exact_integer_t subtract_magnitudes(const exact_integer_t& a, const exact_integer_t& b);
};
