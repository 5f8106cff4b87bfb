#include "exact_integer.h"

#if defined(DOTS_CHECKED)
#include <cstdio>
#include <cstdlib>
#endif

namespace {

// Where an operation is about to write `count` digits: within the capacity, as the bounds in the
// header promise. Checked only in the builds made to find faults, where a breach stops the program
// rather than write past the digits.
inline void check_room(int count) {
#if defined(DOTS_CHECKED)
    if (count > exact_integer_t::capacity) {
        // Reached only by the test that breaches it on purpose, in a process that then dies before
        // it can count the line. GCOVR_EXCL_START
        std::fprintf(stderr, "dots: an exact integer of %d digits, past its capacity of %d\n",
                     count, exact_integer_t::capacity);
        std::abort();
        // GCOVR_EXCL_STOP
    }
#else
    static_cast<void>(count);
#endif
}

// 10 to the `exponent`, from 0 to 8: what is left of a power of ten once it is taken nine places
// at a time, as a 32-bit digit holds them.
std::uint32_t small_power_of_ten(int exponent) {
    std::uint32_t power = 1;
    for (; exponent > 0; --exponent) {
        power *= 10;
    }
    return power;
}

} // namespace

exact_integer_t::exact_integer_t(long long value) : sign(value < 0) {
    // Taken apart as unsigned: a long long cannot negate its lowest value.
    unsigned long long rest =
        sign ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    for (; rest != 0; rest >>= 32) {
        digits[size++] = static_cast<std::uint32_t>(rest);
    }
}

void exact_integer_t::trim(int count) {
    size = count;
    while (size > 0 && digits[size - 1] == 0) {
        --size;
    }
    sign = sign && size > 0;
}

int exact_integer_t::compare_magnitudes(const exact_integer_t& a, const exact_integer_t& b) {
    if (a.size != b.size) {
        return a.size < b.size ? -1 : 1;
    }
    for (int i = a.size - 1; i >= 0; --i) {
        if (a.digits[i] != b.digits[i]) {
            return a.digits[i] < b.digits[i] ? -1 : 1;
        }
    }
    return 0;
}

exact_integer_t exact_integer_t::add_magnitudes(const exact_integer_t& a,
                                                const exact_integer_t& b) {
    exact_integer_t sum;
    int count = a.size > b.size ? a.size : b.size;
    check_room(count + 1);
    std::uint64_t carry = 0;
    for (int i = 0; i < count; ++i) {
        carry += static_cast<std::uint64_t>(a.digit(i)) + b.digit(i);
        sum.digits[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    sum.digits[count] = static_cast<std::uint32_t>(carry);
    sum.trim(count + 1);
    return sum;
}

exact_integer_t exact_integer_t::subtract_magnitudes(const exact_integer_t& a,
                                                     const exact_integer_t& b) {
    exact_integer_t difference;
    std::int64_t borrow = 0;
    for (int i = 0; i < a.size; ++i) {
        std::int64_t place = static_cast<std::int64_t>(a.digits[i]) - borrow - b.digit(i);
        borrow = place < 0 ? 1 : 0;
        difference.digits[i] = static_cast<std::uint32_t>(place + (borrow << 32));
    }
    difference.trim(a.size);
    return difference;
}

exact_integer_t operator+(const exact_integer_t& a, const exact_integer_t& b) {
    exact_integer_t sum;
    bool a_larger = exact_integer_t::compare_magnitudes(a, b) >= 0;
    if (a.sign == b.sign) {
        sum = exact_integer_t::add_magnitudes(a, b);
    } else {
        sum = a_larger ? exact_integer_t::subtract_magnitudes(a, b)
                       : exact_integer_t::subtract_magnitudes(b, a);
    }
    sum.sign = (a.sign == b.sign || a_larger ? a.sign : b.sign) && sum.size > 0;
    return sum;
}

exact_integer_t operator-(const exact_integer_t& a, const exact_integer_t& b) {
    exact_integer_t negated = b;
    // A 0 so signed is no matter: a sum never keeps the sign of a 0.
    negated.sign = !b.sign;
    return a + negated;
}

exact_integer_t operator*(const exact_integer_t& a, const exact_integer_t& b) {
    exact_integer_t product;
    check_room(a.size + b.size);
    for (int i = 0; i < a.size; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < b.size; ++j) {
            carry += static_cast<std::uint64_t>(a.digits[i]) * b.digits[j] + product.digits[i + j];
            product.digits[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product.digits[i + b.size] = static_cast<std::uint32_t>(carry);
    }
    product.sign = a.sign != b.sign;
    product.trim(a.size + b.size);
    return product;
}

bool operator<(const exact_integer_t& a, const exact_integer_t& b) {
    if (a.sign != b.sign) {
        return a.sign;
    }
    int order = exact_integer_t::compare_magnitudes(a, b);
    return a.sign ? order > 0 : order < 0;
}

bool operator==(const exact_integer_t& a, const exact_integer_t& b) {
    return a.sign == b.sign && exact_integer_t::compare_magnitudes(a, b) == 0;
}

exact_integer_t exact_integer_t::absolute() const {
    exact_integer_t magnitude = *this;
    magnitude.sign = false;
    return magnitude;
}

exact_integer_t exact_integer_t::times(std::uint32_t factor) const {
    exact_integer_t product;
    check_room(size + 1);
    std::uint64_t carry = 0;
    for (int i = 0; i < size; ++i) {
        carry += static_cast<std::uint64_t>(digits[i]) * factor;
        product.digits[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    product.digits[size] = static_cast<std::uint32_t>(carry);
    product.sign = sign;
    product.trim(size + 1);
    return product;
}

exact_integer_t exact_integer_t::times_power_of_ten(int exponent) const {
    exact_integer_t product = *this;
    for (; exponent >= 9; exponent -= 9) {
        product = product.times(1000000000);
    }
    return product.times(small_power_of_ten(exponent));
}

exact_integer_t exact_integer_t::shifted_left(int bits) const {
    exact_integer_t shifted;
    int whole = bits / 32;
    int within = bits % 32;
    check_room(whole + size + 1);
    std::uint32_t carried = 0;
    for (int i = 0; i < size; ++i) {
        shifted.digits[whole + i] = within == 0 ? digits[i] : digits[i] << within | carried;
        carried = within == 0 ? 0 : digits[i] >> (32 - within);
    }
    shifted.digits[whole + size] = carried;
    shifted.sign = sign;
    shifted.trim(whole + size + 1);
    return shifted;
}

exact_integer_t exact_integer_t::floor_divided(std::uint32_t divisor) const {
    exact_integer_t quotient;
    std::uint64_t rest = 0;
    for (int i = size - 1; i >= 0; --i) {
        rest = rest << 32 | digits[i];
        quotient.digits[i] = static_cast<std::uint32_t>(rest / divisor);
        rest %= divisor;
    }
    quotient.sign = sign;
    quotient.trim(size);
    // Division took the magnitude toward 0; below 0 the floor is one further down.
    return sign && rest != 0 ? quotient - 1 : quotient;
}

long long exact_integer_t::nearest_quotient(const exact_integer_t& divisor) const {
    // The floor of (2a + b) / 2b, found a bit at a time, as no divisor of a digit's size serves.
    exact_integer_t twice = divisor + divisor;
    exact_integer_t numerator = *this + *this + divisor;
    exact_integer_t magnitude = numerator.absolute();
    long long quotient = 0;
    for (int bit = 62; bit >= 0; --bit) {
        long long tried = quotient + (1LL << bit);
        if (!(magnitude < twice * exact_integer_t(tried))) {
            quotient = tried;
        }
    }
    // Below 0 the floor is one further down than the magnitude's, unless it divides exactly.
    if (numerator.negative()) {
        return twice * exact_integer_t(quotient) == magnitude ? -quotient : -quotient - 1;
    }
    return quotient;
}

exact_integer_t exact_integer_t::floor_divided_by_power_of_ten(int exponent) const {
    // Nine places at a time, which a 32-bit divisor holds: floors taken one after another give
    // the floor of the whole quotient.
    exact_integer_t quotient = *this;
    for (; exponent >= 9; exponent -= 9) {
        quotient = quotient.floor_divided(1000000000);
    }
    return quotient.floor_divided(small_power_of_ten(exponent));
}

exact_integer_t exact_integer_t::floor_shifted_right(int bits) const {
    exact_integer_t quotient;
    int whole = bits / 32;
    int within = bits % 32;
    bool remainder = false;
    for (int i = 0; i < size; ++i) {
        std::uint32_t lost = i < whole                   ? digits[i]
                             : i == whole && within != 0 ? digits[i] & ((1u << within) - 1)
                                                         : 0;
        remainder = remainder || lost != 0;
        if (i >= whole) {
            quotient.digits[i - whole] =
                within == 0 ? digits[i] : digits[i] >> within | digit(i + 1) << (32 - within);
        }
    }
    quotient.sign = sign;
    quotient.trim(size > whole ? size - whole : 0);
    return sign && remainder ? quotient - 1 : quotient;
}

int exact_integer_t::bit_length() const {
    if (size == 0) {
        return 0;
    }
    int bits = 32 * (size - 1);
    for (std::uint32_t top = digits[size - 1]; top != 0; top >>= 1) {
        ++bits;
    }
    return bits;
}

long long exact_integer_t::to_long_long() const {
    unsigned long long value = static_cast<unsigned long long>(digit(1)) << 32 | digit(0);
    // Negated as unsigned, then taken back: the lowest long long has no positive counterpart.
    return sign ? static_cast<long long>(0 - value) : static_cast<long long>(value);
}
