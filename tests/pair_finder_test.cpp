// The pair finder where its arithmetic is tight: squared distances that only extended precision
// tells apart, and, where long double is x87's, the same choice as a plain search on many sets
// of dots. The work is driven directly, its console started afresh on a text for each set.
#include "random_float.h"
#include "second_lab.h"
#include "text_console.h"

#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <vector>

namespace {

struct dot {
    float x;
    float y;
};

struct case_row {
    const char* name;
    std::vector<dot> dots;
    std::string result;
};

// The program's console on a text while it lives, and on standard input and output again after.
class console_on_text {
  public:
    explicit console_on_text(std::string input)
        : source(std::move(input)), file(std::tmpfile()), sink(file) {
        console.restart(&source, sink);
    }
    ~console_on_text() {
        console.restart(nullptr, standard_output_sink());
        std::fclose(file);
    }
    console_on_text(const console_on_text&) = delete;
    console_on_text& operator=(const console_on_text&) = delete;

    // All that the console has written.
    std::string output() {
        console.flush();
        return all_of(file);
    }

  private:
    text_source source;
    std::FILE* file;
    file_sink_t sink;
};

// The result line the second work shows for these dots.
std::string find_farthest(const std::vector<dot>& dots) {
    std::ostringstream typed;
    typed.precision(9); // enough digits for every float to read back as itself
    typed << dots.size();
    for (const dot& d : dots) {
        typed << ' ' << d.x << ' ' << d.y;
    }
    console_on_text on_text(typed.str());
    second_lab_t lab;
    lab.read_dots();
    lab.find_pair();
    std::size_t before = on_text.output().size();
    lab.show_result();
    return on_text.output().substr(before);
}

constexpr float two_to_31 = 2147483648.0f;
constexpr float two_to_26 = 67108864.0f;

const case_row rows[] = {
    // 2^62 against 2^62 + 1: in a double both round to 2^62 and the earlier pair would stay.
    {"one_unit_in_2_to_62", {{two_to_31, 0}, {0, 0}, {0, 1}}, "The pair is 0 and 2 points.\n"},
    // A difference taken in single precision would lose the 1 of 2^26 + 1 and make pair 0-1
    // (2^52 + 2^27 + 1) look nearer than pair 0-3 (2^52 + 0.25).
    {"differences_taken_wide",
     {{two_to_26, 0}, {-1, 0}, {0, 0}, {0, 0.5f}},
     "The pair is 0 and 1 points.\n"},
};

void PrintTo(const case_row& row, std::ostream* os) {
    *os << row.name;
}

class farthest_pair : public testing::TestWithParam<case_row> {};

TEST_P(farthest_pair, is_chosen) {
    EXPECT_EQ(find_farthest(GetParam().dots), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(extended_precision, farthest_pair, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<case_row>& info) {
                             return std::string(info.param.name);
                         });

#if LDBL_MANT_DIG == 64

// The result line of a plain search in x87 extended precision, every pair worked out.
std::string plain_search(const std::vector<dot>& dots) {
    int first = 0;
    int second = 0;
    long double best = -1;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        for (std::size_t j = i + 1; j < dots.size(); ++j) {
            long double dx = static_cast<long double>(dots[i].x) - dots[j].x;
            long double dy = static_cast<long double>(dots[i].y) - dots[j].y;
            long double d = dx * dx + dy * dy;
            if (d > best) {
                best = d;
                first = static_cast<int>(i);
                second = static_cast<int>(j);
            }
        }
    }
    return "The pair is " + std::to_string(first) + " and " + std::to_string(second) + " points.\n";
}

// Sets of dots where the choice is hard: anywhere in the float range, on a small grid full of
// ties, a unit in the last place from one another, or far apart with tiny offsets.
class dots_maker {
  public:
    explicit dots_maker(unsigned seed) : rng(seed) {}

    std::vector<dot> next() {
        std::vector<dot> dots(static_cast<std::size_t>(below(10) == 0 ? 100 : below(30) + 2));
        int style = below(4);
        float scale = std::ldexp(1.0f, below(190) - 100);
        for (dot& d : dots) {
            d = {coordinate(style, scale), coordinate(style, scale)};
        }
        return dots;
    }

  private:
    int below(int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(rng);
    }

    float coordinate(int style, float scale) {
        switch (style) {
        case 0:
            return any_finite_float(rng);
        case 1:
            return static_cast<float>(below(7) - 3) * scale;
        case 2: {
            float value = static_cast<float>(below(3) - 1) * scale;
            for (int steps = below(3); steps > 0; --steps) {
                value = std::nextafter(value, below(2) == 0 ? FLT_MAX : -FLT_MAX);
            }
            return value;
        }
        default:
            return static_cast<float>(below(2)) * scale * 0x1p30f +
                   static_cast<float>(below(5) - 2) * scale;
        }
    }

    std::mt19937 rng;
};

TEST(pair_finder, chooses_as_a_plain_search_in_extended_precision) {
    dots_maker make(20261216u);
    for (int set = 0; set < 3000 && !HasFailure(); ++set) {
        std::vector<dot> dots = make.next();
        EXPECT_EQ(find_farthest(dots), plain_search(dots)) << "set " << set;
    }
}

#endif

} // namespace
