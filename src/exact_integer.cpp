#include "exact_integer.h"

exact_integer_t::exact_integer_t(long long value) : sign(value < 0) {
    // Taken apart as unsigned: a long long cannot negate its lowest value.
    unsigned long long rest =
        sign ? 0 - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    for (; rest != 0; rest >>= 32) {
        magnitude.push_back(static_cast<std::uint32_t>(rest));
    }
}

void exact_integer_t::trim() {
    while (!magnitude.empty() && magnitude.back() == 0) {
        magnitude.pop_back();
    }
    sign = sign && !magnitude.empty();
}

int exact_integer_t::compare_magnitudes(const exact_integer_t& a, const exact_integer_t& b) {
    if (a.magnitude.size() != b.magnitude.size()) {
        return a.magnitude.size() < b.magnitude.size() ? -1 : 1;
    }
    for (std::size_t i = a.magnitude.size(); i-- > 0;) {
        if (a.magnitude[i] != b.magnitude[i]) {
            return a.magnitude[i] < b.magnitude[i] ? -1 : 1;
        }
    }
    return 0;
}

std::vector<std::uint32_t> exact_integer_t::add_magnitudes(const exact_integer_t& a,
                                                           const exact_integer_t& b) {
    std::vector<std::uint32_t> sum;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < a.magnitude.size() || i < b.magnitude.size() || carry != 0; ++i) {
        carry += i < a.magnitude.size() ? a.magnitude[i] : 0;
        carry += i < b.magnitude.size() ? b.magnitude[i] : 0;
        sum.push_back(static_cast<std::uint32_t>(carry));
        carry >>= 32;
    }
    return sum;
}

std::vector<std::uint32_t> exact_integer_t::subtract_magnitudes(const exact_integer_t& a,
                                                                const exact_integer_t& b) {
    std::vector<std::uint32_t> difference;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.magnitude.size(); ++i) {
        std::int64_t digit = static_cast<std::int64_t>(a.magnitude[i]) - borrow -
                             (i < b.magnitude.size() ? b.magnitude[i] : 0);
        borrow = digit < 0 ? 1 : 0;
        difference.push_back(static_cast<std::uint32_t>(digit + (borrow << 32)));
    }
    return difference;
}

exact_integer_t operator+(const exact_integer_t& a, const exact_integer_t& b) {
    exact_integer_t sum;
    if (a.sign == b.sign) {
        sum.magnitude = exact_integer_t::add_magnitudes(a, b);
        sum.sign = a.sign;
    } else if (exact_integer_t::compare_magnitudes(a, b) >= 0) {
        sum.magnitude = exact_integer_t::subtract_magnitudes(a, b);
        sum.sign = a.sign;
    } else {
        sum.magnitude = exact_integer_t::subtract_magnitudes(b, a);
        sum.sign = b.sign;
    }
    sum.trim();
    return sum;
}

exact_integer_t operator-(const exact_integer_t& a, const exact_integer_t& b) {
    exact_integer_t negated = b;
    negated.sign = !b.sign && !b.is_zero();
    return a + negated;
}

bool operator<(const exact_integer_t& a, const exact_integer_t& b) {
    if (a.sign != b.sign) {
        return a.sign;
    }
    int order = exact_integer_t::compare_magnitudes(a, b);
    return a.sign ? order > 0 : order < 0;
}

bool operator==(const exact_integer_t& a, const exact_integer_t& b) {
    return a.sign == b.sign && a.magnitude == b.magnitude;
}

exact_integer_t exact_integer_t::times(std::uint32_t factor) const {
    exact_integer_t product;
    std::uint64_t carry = 0;
    for (std::uint32_t digit : magnitude) {
        carry += static_cast<std::uint64_t>(digit) * factor;
        product.magnitude.push_back(static_cast<std::uint32_t>(carry));
        carry >>= 32;
    }
    product.magnitude.push_back(static_cast<std::uint32_t>(carry));
    product.sign = sign;
    product.trim();
    return product;
}

exact_integer_t exact_integer_t::shifted_left(int bits) const {
    exact_integer_t shifted;
    shifted.magnitude.assign(static_cast<std::size_t>(bits / 32), 0);
    int within = bits % 32;
    std::uint32_t carried = 0;
    for (std::uint32_t digit : magnitude) {
        shifted.magnitude.push_back(within == 0 ? digit : digit << within | carried);
        carried = within == 0 ? 0 : digit >> (32 - within);
    }
    shifted.magnitude.push_back(carried);
    shifted.sign = sign;
    shifted.trim();
    return shifted;
}

exact_integer_t exact_integer_t::floor_divided(std::uint32_t divisor) const {
    exact_integer_t quotient;
    quotient.magnitude.resize(magnitude.size());
    std::uint64_t rest = 0;
    for (std::size_t i = magnitude.size(); i-- > 0;) {
        rest = rest << 32 | magnitude[i];
        quotient.magnitude[i] = static_cast<std::uint32_t>(rest / divisor);
        rest %= divisor;
    }
    quotient.sign = sign;
    quotient.trim();
    // Division took the magnitude toward 0; below 0 the floor is one further down.
    return sign && rest != 0 ? quotient - 1 : quotient;
}

exact_integer_t exact_integer_t::floor_shifted_right(int bits) const {
    exact_integer_t quotient;
    auto whole = static_cast<std::size_t>(bits / 32);
    int within = bits % 32;
    bool remainder = false;
    for (std::size_t i = 0; i < magnitude.size(); ++i) {
        std::uint32_t lost = i < whole ? magnitude[i]
                             : i == whole && within != 0
                                 ? magnitude[i] & ((std::uint32_t{1} << within) - 1)
                                 : 0;
        remainder = remainder || lost != 0;
        if (i >= whole) {
            std::uint32_t above = i + 1 < magnitude.size() ? magnitude[i + 1] : 0;
            quotient.magnitude.push_back(
                within == 0 ? magnitude[i] : magnitude[i] >> within | above << (32 - within));
        }
    }
    quotient.sign = sign;
    quotient.trim();
    return sign && remainder ? quotient - 1 : quotient;
}

exact_integer_t operator*(const exact_integer_t& a, const exact_integer_t& b) {
    exact_integer_t product;
    product.magnitude.assign(a.magnitude.size() + b.magnitude.size(), 0);
    for (std::size_t i = 0; i < a.magnitude.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.magnitude.size(); ++j) {
            carry += static_cast<std::uint64_t>(a.magnitude[i]) * b.magnitude[j] +
                     product.magnitude[i + j];
            product.magnitude[i + j] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        product.magnitude[i + b.magnitude.size()] = static_cast<std::uint32_t>(carry);
    }
    product.sign = a.sign != b.sign;
    product.trim();
    return product;
}

int exact_integer_t::bit_length() const {
    if (magnitude.empty()) {
        return 0;
    }
    int bits = 32 * static_cast<int>(magnitude.size() - 1);
    for (std::uint32_t top = magnitude.back(); top != 0; top >>= 1) {
        ++bits;
    }
    return bits;
}

long long exact_integer_t::to_long_long() const {
    unsigned long long value = 0;
    for (std::size_t i = magnitude.size(); i-- > 0;) {
        value = value << 32 | magnitude[i];
    }
    // Negated as unsigned, then taken back: the lowest long long has no positive counterpart.
    return sign ? static_cast<long long>(0 - value) : static_cast<long long>(value);
}
