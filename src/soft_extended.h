#pragma once

#include <climits>
#include <cstdint>

// x87 extended precision in software, for platforms whose long double is another format: a
// 64-bit significand, and every result rounded to nearest with ties to even, as x87 rounds.
// The exponent is an int, so that nothing computed from floats overflows or underflows, as it
// does not on x87 either. It holds finite values only, and offers what the pair finder needs.
class soft_extended_t {
  public:
    soft_extended_t() = default;
    // Exactly the float's value.
    explicit soft_extended_t(float value);

    friend soft_extended_t operator+(const soft_extended_t& a, const soft_extended_t& b);
    friend soft_extended_t operator-(const soft_extended_t& a, const soft_extended_t& b);
    friend soft_extended_t operator*(const soft_extended_t& a, const soft_extended_t& b);
    friend bool operator>(const soft_extended_t& a, const soft_extended_t& b);

    // The value is -1 if negative, else 1, times significand times 2 to the exponent. The
    // significand has its top bit set, or is 0 for a zero, whose exponent is INT_MIN.
    bool negative() const {
        return sign;
    }
    std::uint64_t significand() const {
        return bits;
    }
    int exponent() const {
        return power;
    }

  private:
    // A zero's exponent: below every other, so that magnitudes compare by exponent first.
    static constexpr int zero_power = INT_MIN;

    soft_extended_t(bool negative, std::uint64_t significand, int exponent)
        : sign(negative), bits(significand), power(exponent) {}
    static soft_extended_t sum(const soft_extended_t& a, const soft_extended_t& b, bool b_negative);
    static soft_extended_t rounded(bool negative, std::uint64_t high, std::uint64_t low,
                                   bool sticky, int exponent);

    bool sign = false;
    std::uint64_t bits = 0;
    int power = zero_power;
};
