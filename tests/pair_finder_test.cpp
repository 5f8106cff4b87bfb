// The pair finder where its arithmetic is tight: squared distances that only extended precision
// tells apart. The work is driven directly, with the console redirected to strings.
#include "second_lab.h"

#include <gtest/gtest.h>
#include <iostream>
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

class console_redirect {
  public:
    console_redirect(std::istream& in, std::ostream& out)
        : old_in(std::cin.rdbuf(in.rdbuf())), old_out(std::cout.rdbuf(out.rdbuf())) {}
    ~console_redirect() {
        std::cin.rdbuf(old_in);
        std::cout.rdbuf(old_out);
    }
    console_redirect(const console_redirect&) = delete;
    console_redirect& operator=(const console_redirect&) = delete;

  private:
    std::streambuf* old_in;
    std::streambuf* old_out;
};

// The result line the second work shows for these dots.
std::string find_farthest(const std::vector<dot>& dots) {
    std::ostringstream typed;
    typed.precision(9); // enough digits for every float to read back as itself
    typed << dots.size();
    for (const dot& d : dots) {
        typed << ' ' << d.x << ' ' << d.y;
    }
    std::istringstream in(typed.str());
    std::ostringstream out;
    console_redirect redirect(in, out);
    second_lab_t lab;
    lab.read_dots();
    lab.find_pair();
    out.str("");
    lab.show_result();
    return out.str();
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

class pair_finder_test : public testing::TestWithParam<case_row> {};

TEST_P(pair_finder_test, chooses_the_farthest_pair) {
    EXPECT_EQ(find_farthest(GetParam().dots), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(extended_precision, pair_finder_test, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<case_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
