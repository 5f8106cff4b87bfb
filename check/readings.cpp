#include "readings.h"

#include "console_input.h"
#include "exact_float.h"
#include "exact_integer.h"
#include "extended.h"
#include "number_reader.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// One entry as the console's whole input.
class entry_source_t : public input_source_t {
  public:
    explicit entry_source_t(const std::string& text) : text(text) {}
    long read(char* buffer, std::size_t size) override {
        std::size_t part = std::min(size, text.size() - given);
        std::memcpy(buffer, text.data() + given, part);
        given += part;
        return static_cast<long>(part);
    }

  private:
    std::string text;
    std::size_t given = 0;
};

double squared_distance(const std::vector<float>& x, const std::vector<float>& y, std::size_t i,
                        std::size_t j) {
    double dx = static_cast<double>(x[i]) - x[j];
    double dy = static_cast<double>(y[i]) - y[j];
    return dx * dx + dy * dy;
}

// The rounding error of a + b in double, exactly: 0 when the sum is exact.
double sum_error(double a, double b) {
    double sum = a + b;
    double b_part = sum - a;
    return (a - (sum - b_part)) + (b - b_part);
}

// Whether a pair's squared distance comes out exact in double, and so in every wider reading.
bool exact_everywhere(const std::vector<float>& x, const std::vector<float>& y, std::size_t i,
                      std::size_t j) {
    double dx = static_cast<double>(x[i]) - x[j];
    double dy = static_cast<double>(y[i]) - y[j];
    return sum_error(x[i], -static_cast<double>(x[j])) == 0 &&
           sum_error(y[i], -static_cast<double>(y[j])) == 0 && std::fma(dx, dx, -dx * dx) == 0 &&
           std::fma(dy, dy, -dy * dy) == 0 && sum_error(dx * dx, dy * dy) == 0;
}

} // namespace

template <class T> bool read_whole(const std::string& entry, T& value) {
    std::size_t from = entry.find_first_not_of(" \t");
    if (from == std::string::npos) {
        return false;
    }
    entry_source_t source(entry.substr(from, entry.find_last_not_of(" \t") + 1 - from));
    console_input_t input(&source);
    number_reader_t reader;
    return reader.read(input, value) == number_reader_t::result::read && input.next == input.end &&
           !input.more();
}

bool one_number_in(const std::string& entry, int& value) {
    return read_whole(entry, value);
}

bool one_number_in(const std::string& entry, float& value) {
    return read_whole(entry, value);
}

float as_dots_reads(const std::string& entry) {
    entry_source_t source(entry);
    console_input_t input(&source);
    number_reader_t reader;
    float value = 0;
    static_cast<void>(reader.read(input, value));
    return value;
}

namespace {

// Each arithmetic's squared distance of a pair, its order, and the whole part of one, which a
// 32-bit integer holds below 2^31.
struct in_double_t {
    using value_t = double;
    static value_t distance(float xi, float xj, float yi, float yj) {
        double dx = static_cast<double>(xi) - xj;
        double dy = static_cast<double>(yi) - yj;
        return dx * dx + dy * dy;
    }
    static bool greater(value_t a, value_t b) {
        return a > b;
    }
    static bool fits_32_bits(value_t d) {
        return d < 2147483648.0;
    }
    static value_t whole(value_t d) {
        return std::trunc(d);
    }
};

// Each step rounded to float through double, which is wide enough that rounding twice gives
// what a float's own step does, even where the platform computes in more than double.
struct in_float_t : in_double_t {
    static float rounded(double value) {
        return static_cast<float>(value);
    }
    static value_t distance(float xi, float xj, float yi, float yj) {
        float dx = rounded(static_cast<double>(xi) - xj);
        float dy = rounded(static_cast<double>(yi) - yj);
        return rounded(static_cast<double>(rounded(static_cast<double>(dx) * dx)) +
                       rounded(static_cast<double>(dy) * dy));
    }
};

struct in_extended_t {
    using value_t = extended;
    static value_t distance(float xi, float xj, float yi, float yj) {
        extended dx = extended(xi) - extended(xj);
        extended dy = extended(yi) - extended(yj);
        return dx * dx + dy * dy;
    }
    static bool greater(const value_t& a, const value_t& b) {
        return a > b;
    }
    // A whole number below 2^31, exactly: its two halves are floats.
    static value_t of(long long whole) {
        return extended(static_cast<float>(whole >> 16)) * extended(65536.0f) +
               extended(static_cast<float>(whole & 0xffff));
    }
    static bool fits_32_bits(const value_t& d) {
        return of(1LL << 31) > d;
    }
    // By halves, as the software form has no truncation of its own.
    static value_t whole(const value_t& d) {
        long long low = 0;
        for (long long step = 1LL << 30; step > 0; step /= 2) {
            if (!(of(low + step) > d)) {
                low += step;
            }
        }
        return of(low);
    }
};

// Exactly, in whole 2^-298ths: every float is a whole number of 2^-149ths.
struct exact_t {
    using value_t = exact_integer_t;
    static value_t scaled(float value) {
        binary_float_t bits = binary_of(value);
        value_t whole = value_t(bits.significand).shifted_left(bits.exponent + 149);
        return bits.negative ? value_t(0) - whole : whole;
    }
    static value_t distance(float xi, float xj, float yi, float yj) {
        value_t dx = scaled(xi) - scaled(xj);
        value_t dy = scaled(yi) - scaled(yj);
        return dx * dx + dy * dy;
    }
    static bool greater(const value_t& a, const value_t& b) {
        return b < a;
    }
    static bool fits_32_bits(const value_t& d) {
        return d < value_t(1).shifted_left(31 + 298);
    }
    static value_t whole(const value_t& d) {
        return d.floor_shifted_right(298).shifted_left(298);
    }
};

template <class arithmetic>
pair_found_t search_in(const std::vector<float>& x, const std::vector<float>& y,
                       const search_t& search) {
    using value_t = typename arithmetic::value_t;
    pair_found_t found;
    value_t best{};
    bool any = false;
    for (std::size_t i = search.first_dot_skipped ? 1 : 0; i < x.size(); ++i) {
        for (std::size_t j = i + 1; j < x.size(); ++j) {
            value_t d = arithmetic::distance(x[i], x[j], y[i], y[j]);
            bool taken = !any || (search.later_pair ? !arithmetic::greater(best, d)
                                                    : arithmetic::greater(d, best));
            if (!taken) {
                continue;
            }
            if (search.integer_best && !arithmetic::fits_32_bits(d)) {
                found.open = true;
            }
            best = search.integer_best ? arithmetic::whole(d) : d;
            any = true;
            found.first = static_cast<int>(i);
            found.second = static_cast<int>(j);
        }
    }
    return found;
}

struct manhattan_t : in_double_t {
    static value_t distance(float xi, float xj, float yi, float yj) {
        return std::fabs(static_cast<double>(xi) - xj) + std::fabs(static_cast<double>(yi) - yj);
    }
};

} // namespace

pair_found_t farthest_pair(const std::vector<float>& x, const std::vector<float>& y,
                           const search_t& search) {
    if (search.manhattan) {
        return search_in<manhattan_t>(x, y, search);
    }
    switch (search.arithmetic) {
    case arithmetic_t::extended:
        return search_in<in_extended_t>(x, y, search);
    case arithmetic_t::exact:
        return search_in<exact_t>(x, y, search);
    case arithmetic_t::in_double:
        return search_in<in_double_t>(x, y, search);
    case arithmetic_t::in_float:
        return search_in<in_float_t>(x, y, search);
    }
    return {};
}

// A double's squared distance is within a relative 2^-50 of the exact one, and one with a 64-bit
// significand within 2^-61 (as dots's pair finder works out): where two values differ by a
// relative 2^-40, every reading orders them alike. Each comparison, of a pair with the best so
// far and, for the integer best, with that best truncated, is then either that far apart or
// exact in every reading; and the integer best's answer is dots's.
bool every_reading_agrees(const std::vector<float>& x, const std::vector<float>& y) {
    const double margin = 0x1p-40;
    auto apart = [&](double a, double b) { return std::fabs(a - b) > std::fabs(b) * margin; };
    double best = -1;
    // Whether the best's value is exact in every reading, as that of no pair yet is.
    bool best_exact = true;
    double whole_best = -1;
    for (std::size_t i = 0; i < x.size(); ++i) {
        for (std::size_t j = i + 1; j < x.size(); ++j) {
            double d = squared_distance(x, y, i, j);
            bool exact = exact_everywhere(x, y, i, j);
            if (d >= 2147483647.0 * (1 - margin)) {
                return false;
            }
            // A whole best is always exact.
            if (!apart(d, best) && !(exact && best_exact)) {
                return false;
            }
            if (!apart(d, whole_best) && !exact) {
                return false;
            }
            if (d > best) {
                best = d;
                best_exact = exact;
            }
            if (d > whole_best) {
                // Truncated: where d lies within rounding of a whole number, readings differ.
                if (!exact && !apart(d, std::round(d))) {
                    return false;
                }
                whole_best = std::trunc(d);
            }
        }
    }
    search_t integer_best;
    integer_best.integer_best = true;
    search_t in_double;
    in_double.arithmetic = arithmetic_t::in_double;
    pair_found_t a = farthest_pair(x, y, integer_best);
    pair_found_t b = farthest_pair(x, y, in_double);
    return a.first == b.first && a.second == b.second;
}
