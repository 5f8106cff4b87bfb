#include "readings.h"

#include "console_input.h"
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

float as_dots_reads(const std::string& entry) {
    entry_source_t source(entry);
    console_input_t input(&source);
    number_reader_t reader;
    float value = 0;
    static_cast<void>(reader.read(input, value));
    return value;
}

std::string farthest_pair_in_double(const std::vector<float>& x, const std::vector<float>& y) {
    std::string pair = "0 1";
    double best = -1;
    for (std::size_t i = 0; i < x.size(); ++i) {
        for (std::size_t j = i + 1; j < x.size(); ++j) {
            if (squared_distance(x, y, i, j) > best) {
                best = squared_distance(x, y, i, j);
                pair = std::to_string(i) + " " + std::to_string(j);
            }
        }
    }
    return pair;
}

std::string farthest_pair_by_an_integer_best(const std::vector<float>& x,
                                             const std::vector<float>& y) {
    std::string pair = "0 1";
    int best = -1;
    for (std::size_t i = 0; i < x.size(); ++i) {
        for (std::size_t j = i + 1; j < x.size(); ++j) {
            long double dx = static_cast<long double>(x[i]) - x[j];
            long double dy = static_cast<long double>(y[i]) - y[j];
            long double d = dx * dx + dy * dy;
            if (d > best) {
                // Truncated as a conversion does, where the integer holds it.
                best = d < INT_MAX ? static_cast<int>(d) : INT_MAX;
                pair = std::to_string(i) + " " + std::to_string(j);
            }
        }
    }
    return pair;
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
    return x.size() < 2 || farthest_pair_by_an_integer_best(x, y) == farthest_pair_in_double(x, y);
}
