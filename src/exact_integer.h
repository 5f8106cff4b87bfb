#pragma once

#include <cstdint>
#include <vector>

// A signed integer of any size, for the picture's arithmetic: each float, each tick and each
// position is worked out exactly in integers, so that no platform's floating point, x87's
// excess precision or a fused multiply-add, can move a digit of the picture. It offers what the
// picture needs, and the values stay small: a few hundred bits.
class exact_integer_t {
  public:
    exact_integer_t() = default;
    exact_integer_t(long long value); // NOLINT(google-explicit-constructor): a number, as int is

    friend exact_integer_t operator+(const exact_integer_t& a, const exact_integer_t& b);
    friend exact_integer_t operator-(const exact_integer_t& a, const exact_integer_t& b);
    friend exact_integer_t operator*(const exact_integer_t& a, const exact_integer_t& b);
    friend bool operator<(const exact_integer_t& a, const exact_integer_t& b);
    friend bool operator==(const exact_integer_t& a, const exact_integer_t& b);

    // Times `factor`.
    exact_integer_t times(std::uint32_t factor) const;
    // Times 2 to the `bits`.
    exact_integer_t shifted_left(int bits) const;
    // The largest integer not above this divided by `divisor`: so -7 / 2 is -4.
    exact_integer_t floor_divided(std::uint32_t divisor) const;
    // The same, divided by 2 to the `bits`.
    exact_integer_t floor_shifted_right(int bits) const;
    // How many bits the magnitude has: 0 for 0, 1 for 1, 3 for -5.
    int bit_length() const;

    bool negative() const {
        return sign;
    }
    bool is_zero() const {
        return magnitude.empty();
    }
    // The value, which must lie within a long long's range.
    long long to_long_long() const;

  private:
    // The magnitude's 32-bit digits, the lowest first, with no zero digit on top, so that 0 has
    // none; and its sign, never set on 0.
    std::vector<std::uint32_t> magnitude;
    bool sign = false;

    // Drops the zero digits on top, and the sign of a 0.
    void trim();
    static int compare_magnitudes(const exact_integer_t& a, const exact_integer_t& b);
    static std::vector<std::uint32_t> add_magnitudes(const exact_integer_t& a,
                                                     const exact_integer_t& b);
    // The magnitude of a less that of b, which is not the larger.
    static std::vector<std::uint32_t> subtract_magnitudes(const exact_integer_t& a,
                                                          const exact_integer_t& b);
};
