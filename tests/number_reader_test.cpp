// The reader the dialogue's input goes through, read through the console as the program reads:
// its grammar as a table, with the input all at once and a byte a read; and, where the library
// is libstdc++, the same answers as libstdc++'s own extraction on many generated inputs.
#include "odd_tokens.h"
#include "random_float.h"
#include "text_console.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class kind { integer, real };

struct read_row {
    const char* name;
    std::string input;
    kind type;
    double value; // every int and float is exact as a double
    bool failed;
    std::string left; // what the read leaves in the input
};

// A run of zeros, spelled short in the table and made whole only by the test that reads it:
// every start of the tests' program builds the table, and copies it, and the longest rows are
// millions of digits long.
std::string zeros(std::size_t count) {
    return "{" + std::to_string(count) + " zeros}";
}
std::string spelled_out(const std::string& input) {
    std::string whole;
    std::size_t at = 0;
    for (std::size_t open = input.find('{'); open != std::string::npos;
         open = input.find('{', at)) {
        std::size_t count = std::stoul(input.substr(open + 1));
        whole += input.substr(at, open - at) + std::string(count, '0');
        at = input.find('}', open) + 1;
    }
    return whole + input.substr(at);
}
const std::string many_zeros = zeros(100000);
// More digits than a million, where a reader that stopped counting them would go wrong.
const std::string two_million_zeros = zeros(2000000);
// Halfway between 1 and the float above it.
const std::string halfway = "1.000000059604644775390625";

const read_row rows[] = {
    // Integers
    {"integer", "42 7", kind::integer, 42, false, " 7"},
    {"integer_signs", "+5", kind::integer, 5, false, ""},
    {"negative_integer", "-17x", kind::integer, -17, false, "x"},
    {"integer_stops_at_point", "1.5", kind::integer, 1, false, ".5"},
    {"integer_hexadecimal_is_0_then_x", "0x10", kind::integer, 0, false, "x10"},
    {"integer_leading_zeros", "00000000000000000000001", kind::integer, 1, false, ""},
    {"integer_largest", "2147483647", kind::integer, INT_MAX, false, ""},
    {"integer_smallest", "-2147483648", kind::integer, INT_MIN, false, ""},
    {"integer_above_range", "2147483648 1", kind::integer, INT_MAX, true, " 1"},
    {"integer_below_range", "-2147483649", kind::integer, INT_MIN, true, ""},
    // The largest magnitude with a digit after it.
    {"integer_largest_and_a_digit", "21474836470", kind::integer, INT_MAX, true, ""},
    {"integer_smallest_and_a_digit", "-21474836480", kind::integer, INT_MIN, true, ""},
    {"integer_of_any_length", "1" + many_zeros + "x", kind::integer, INT_MAX, true, "x"},
    {"integer_of_two_million_leading_zeros", two_million_zeros + "7", kind::integer, 7, false, ""},
    {"integer_sign_alone", "- 1", kind::integer, 0, true, " 1"},
    {"integer_sign_alone_at_the_end", "+", kind::integer, 0, true, ""},
    {"integer_two_signs", "--2 1", kind::integer, 0, true, " 1"},
    {"integer_letter_takes_the_entry", "abc 1", kind::integer, 0, true, " 1"},
    {"integer_letter_at_the_end", "abc", kind::integer, 0, true, ""},
    {"integer_point_first", ".5", kind::integer, 0, true, ""},
    {"integer_empty", "", kind::integer, 0, true, ""},

    // White space: exactly the six of the "C" locale
    {"white_space_skipped", " \t\n\v\f\r5", kind::integer, 5, false, ""},
    {"backspace_is_no_white_space", "\b5", kind::integer, 0, true, ""},
    {"shift_out_is_no_white_space",
     "\x0e"
     "5",
     kind::integer, 0, true, ""},
    {"no_break_space_is_no_white_space",
     "\xa0"
     "5",
     kind::integer, 0, true, ""},
    {"long_entry_taken_as_far_as_it_is_kept", std::string(40, 'z'), kind::integer, 0, true,
     std::string(7, 'z')},
    {"blank_input", " \n\t", kind::real, 0, true, ""},

    // Reals: the grammar
    {"real", "1.5 2", kind::real, 1.5, false, " 2"},
    {"real_signs", "+.5", kind::real, 0.5, false, ""},
    {"real_point_last", "5.", kind::real, 5, false, ""},
    {"real_exponent", "-1.5e3", kind::real, -1500, false, ""},
    {"real_exponent_after_point", "1.E+2", kind::real, 100, false, ""},
    {"real_second_point_stays", "1.2.3", kind::real, 1.2f, false, ".3"},
    {"real_second_exponent_stays", "1e5e3", kind::real, 1e5, false, "e3"},
    {"real_no_point_in_exponent", "1e5.3", kind::real, 1e5, false, ".3"},
    {"real_sign_stops_a_number", "1.5-1", kind::real, 1.5, false, "-1"},
    {"real_hexadecimal_is_0_then_x", "0x10", kind::real, 0, false, "x10"},
    {"real_comma_stays", "1,5", kind::real, 1, false, ",5"},
    {"real_exponent_without_digits", "1e x", kind::real, 0, true, " x"},
    {"real_exponent_sign_without_digits", "1e+", kind::real, 0, true, ""},
    {"real_point_alone", ".", kind::real, 0, true, ""},
    {"real_sign_alone", "-", kind::real, 0, true, ""},
    {"real_point_without_digits_takes_no_exponent", ".e5", kind::real, 0, true, ""},
    {"real_two_signs", "+-1", kind::real, 0, true, ""},
    {"real_no_infinity", "inf", kind::real, 0, true, ""},
    {"real_no_nan", "nan\n2", kind::real, 0, true, "\n2"},
    {"real_negative_zero", "-0", kind::real, -0.0, false, ""},

    // Reals: the value
    {"real_nearest_float", "0.1", kind::real, 0.1f, false, ""},
    {"real_largest_float", "3.4028235e38", kind::real, FLT_MAX, false, ""},
    {"real_above_largest_float", "1e39", kind::real, FLT_MAX, true, ""},
    {"real_below_lowest_float", "-1e39", kind::real, -FLT_MAX, true, ""},
    // The halfway point between the largest float and 2^128 rounds to even: up, out of range.
    {"real_halfway_past_largest", "340282356779733661637539395458142568448", kind::real, FLT_MAX,
     true, ""},
    {"real_just_below_halfway_past_largest", "340282356779733661637539395458142568447", kind::real,
     FLT_MAX, false, ""},
    {"real_smallest_subnormal", "1.4e-45", kind::real, 0x1p-149, false, ""},
    {"real_below_half_the_smallest_subnormal_is_0", "7e-46", kind::real, 0, false, ""},
    {"real_vanishing_keeps_its_sign", "-1e-50", kind::real, -0.0, false, ""},
    {"real_exponent_of_any_length", "1e99999999999999999999999999", kind::real, FLT_MAX, true, ""},
    {"real_negative_exponent_of_any_length", "1e-99999999999999999999999999", kind::real, 0, false,
     ""},
    {"real_zero_with_a_huge_exponent", "0e99999999999999999999999999", kind::real, 0, false, ""},
    {"real_long_integer_part_and_exponent", "1" + many_zeros + "e-100000", kind::real, 1, false,
     ""},
    {"real_long_fraction_and_exponent", "0." + many_zeros + "25e100001", kind::real, 2.5, false,
     ""},
    {"real_two_million_digit_integer_part_and_exponent", "1" + two_million_zeros + "e-2000000",
     kind::real, 1, false, ""},
    {"real_two_million_leading_zeros_and_exponent",
     two_million_zeros + "." + two_million_zeros + "5e2000000", kind::real, 0.5, false, ""},
    {"real_halfway_rounds_to_even", halfway, kind::real, 1, false, ""},
    {"real_halfway_then_zeros_rounds_to_even", halfway + many_zeros, kind::real, 1, false, ""},
    {"real_halfway_then_a_far_digit_rounds_up", halfway + many_zeros + "1", kind::real, 1 + 0x1p-23,
     false, ""},
    // A non-zero digit past the kept ones, before the point, still counts after it.
    {"real_halfway_then_a_far_digit_before_the_point",
     "1000000059604644775390625" + std::string(200, '0') + "1.0e-225", kind::real, 1 + 0x1p-23,
     false, ""},
    // Past the kept digits, a non-zero one counts even when only zeros come after it.
    {"real_halfway_then_a_far_digit_and_a_zero_rounds_up", halfway + std::string(200, '0') + "10",
     kind::real, 1 + 0x1p-23, false, ""},
};

void PrintTo(const read_row& row, std::ostream* os) {
    *os << row.name;
}

class reader : public testing::TestWithParam<read_row> {};

TEST_P(reader, reads) {
    const read_row& row = GetParam();
    const std::string input = spelled_out(row.input);
    for (std::size_t chunk : {std::string::npos, std::size_t{1}}) {
        SCOPED_TRACE(chunk == 1 ? "a byte a read" : "all at once");
        text_console in(input, chunk);
        // Input that ends before a number leaves the target as it was.
        bool blank = input.find_first_not_of(" \t\n\v\f\r") == std::string::npos;
        double expected = blank ? -7 : row.value;
        if (row.type == kind::integer) {
            int read = -7;
            in.console >> read;
            EXPECT_EQ(read, expected);
        } else {
            float read = -7;
            in.console >> read;
            EXPECT_EQ(read, expected);
            EXPECT_EQ(std::signbit(read), std::signbit(expected));
        }
        EXPECT_EQ(in.console.fail(), row.failed);
        // A read that took everything has seen the end of the input, and only such a read has.
        EXPECT_EQ(in.console.eof(), row.left.empty());
        EXPECT_EQ(in.left(), row.left);
    }
}

INSTANTIATE_TEST_SUITE_P(grammar, reader, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<read_row>& info) {
                             return std::string(info.param.name);
                         });

TEST(number_reader, once_failed_every_later_read_fails_at_once) {
    text_console in("x 5 6");
    int first = -7;
    int second = -7;
    float third = -7;
    in.console >> first >> second >> third;
    EXPECT_TRUE(in.console.fail());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, -7);
    EXPECT_EQ(third, -7);
    EXPECT_EQ(in.left(), " 5 6");
    EXPECT_EQ(in.console.read_failure(), "not a number: \"x\"");
}

// A terminal's input, which goes on after its end: Ctrl-D ends what a read gets, and the next
// read gets what was typed after it. Each part is one read; an empty one is an end.
class terminal_source : public input_source_t {
  public:
    explicit terminal_source(std::vector<std::string> parts) : parts(std::move(parts)) {}

    long read(char* buffer, std::size_t size) override {
        if (next == parts.size()) {
            return 0;
        }
        std::string part = parts[next++].substr(0, size);
        part.copy(buffer, part.size());
        return static_cast<long>(part.size());
    }

  private:
    std::vector<std::string> parts;
    std::size_t next = 0;
};

// Output that nobody reads.
class unread_output : public output_sink_t {
  public:
    bool write(const char*, std::size_t) override {
        return true;
    }
};

struct ended_row {
    const char* name;
    std::vector<std::string> parts;
    int first;
    bool first_failed;
    std::string failure;
};

// Once the input has ended, no read asks for more, even where more would come; a number that
// ends the input is read all the same.
const ended_row ended_rows[] = {
    {"number_before_the_end_is_read",
     {"5", "", "7"},
     5,
     false,
     "input ended before the dialogue did"},
    {"sign_before_the_end_is_no_number", {"-", "", "5"}, 0, true, "not a number: \"-\""},
    {"white_space_before_the_end", {" ", "", "5"}, -7, true, "input ended before the dialogue did"},
};

class after_the_end : public testing::TestWithParam<ended_row> {};

TEST_P(after_the_end, reads_nothing_more) {
    const ended_row& row = GetParam();
    terminal_source source(row.parts);
    unread_output sink;
    console_t in(&source, sink);
    int first = -7;
    int second = -7;
    in >> first;
    EXPECT_EQ(first, row.first);
    EXPECT_EQ(in.fail(), row.first_failed);
    EXPECT_TRUE(in.eof());
    in >> second;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(second, -7);
    EXPECT_EQ(in.read_failure(), row.failure);
}

INSTANTIATE_TEST_SUITE_P(number_reader, after_the_end, testing::ValuesIn(ended_rows),
                         [](const testing::TestParamInfo<ended_row>& info) {
                             return std::string(info.param.name);
                         });

// Short decimals, the entries a person types, go the quickest way: held against the C library's
// own conversion, on either side of where that way ends (7 digits, powers of ten up to 10^10).
TEST(number_reader, short_decimals_read_as_the_c_library_reads_them) {
    std::mt19937 rng(20261216u);
    auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int run = 0; run < 100000 && !HasFailure(); ++run) {
        std::string digits = std::to_string(below(100000000));
        digits.insert(static_cast<std::size_t>(below(static_cast<int>(digits.size()) + 1)), ".");
        std::string text = digits + "e" + std::to_string(below(25) - 12);
        text_console in(text);
        float read = -7;
        in.console >> read;
        float expected = std::strtof(text.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << text << " read as " << read << ", not " << expected;
    }
}

#if defined(__GLIBCXX__)

// Inputs as a careless typist, a script gone wrong or a long calculation would give: token
// soup, numbers of hundreds of digits, exact halfway points between floats and their near
// neighbours, exponents of any size.
class input_maker {
  public:
    explicit input_maker(unsigned seed) : rng(seed) {}

    std::string any_input() {
        std::string input;
        for (int tokens = below(6) + 1; tokens > 0; --tokens) {
            input += token();
            input += separators[below(sizeof separators - 1)];
        }
        return input;
    }

  private:
    static constexpr char separators[] = " \n\t\r\v\f ";

    int below(int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(rng);
    }

    std::string token() {
        switch (below(6)) {
        case 0:
            return odd_tokens[below(sizeof odd_tokens / sizeof odd_tokens[0])];
        case 1:
            return soup();
        case 2:
            return long_number();
        case 3:
            return near_halfway();
        case 4:
            return with_exponent(std::to_string(below(1000)) + "." + std::to_string(below(1000)));
        default:
            return std::to_string(static_cast<int>(rng()) >> below(32));
        }
    }

    std::string soup() {
        static const char alphabet[] = "0123456789+-.eExXinfa \n";
        std::string text;
        for (int i = below(12); i > 0; --i) {
            text += alphabet[below(sizeof alphabet - 1)];
        }
        return text;
    }

    std::string digits(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += static_cast<char>('0' + below(10));
        }
        return text;
    }

    std::string long_number() {
        std::string text = std::string(below(3) == 0 ? below(300) : 0, '0') + digits(below(400));
        if (below(2) == 0) {
            text.insert(static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1)), ".");
        }
        return with_exponent(text);
    }

    std::string with_exponent(std::string text) {
        switch (below(4)) {
        case 0:
            return text + "e" + std::to_string(below(100) - 50);
        case 1:
            return text + (below(2) == 0 ? "E+" : "e-") + digits(below(30) + 1);
        default:
            return text;
        }
    }

    // The exact decimal halfway point between a float and the next one up, or a text a hair
    // above or below it, in many digits.
    std::string near_halfway() {
        float low = 0;
        do {
            low = std::fabs(any_finite_float(rng));
        } while (low == FLT_MAX);
        double middle = (static_cast<double>(low) + std::nextafter(low, FLT_MAX)) / 2;
        char exact[200];
        std::snprintf(exact, sizeof exact, "%.130e", middle);
        std::string text = exact;
        std::size_t mark = text.find('e');
        std::string mantissa = text.substr(0, mark);
        std::string exponent = text.substr(mark);
        switch (below(5)) {
        case 0:
            mantissa += std::string(static_cast<std::size_t>(below(300)), '0') + "1";
            break;
        case 1:
            mantissa.resize(mantissa.find_last_not_of('0') + 1);
            break;
        case 2:
            mantissa.resize(static_cast<std::size_t>(below(static_cast<int>(mantissa.size())) + 1));
            break;
        default:
            mantissa += std::string(static_cast<std::size_t>(below(300)), '0');
            break;
        }
        return (below(2) == 0 ? "-" : "") + mantissa + exponent;
    }

    std::mt19937 rng;
};

std::streamoff position(std::istream& in) {
    return in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
}

// The same value and the same state, and, while the reads succeed, the same characters taken.
// A failed entry is taken to its end, which libstdc++ leaves in the input, but nothing reads
// after a failed read, so that is the only place where the two may part.
template <class T>
::testing::AssertionResult reads_alike(text_console& ours, std::size_t size, std::istream& theirs) {
    T mine = -7;
    T reference = -7;
    ours.console >> mine;
    theirs >> reference;
    auto at = static_cast<std::streamoff>(size - ours.left().size());
    bool failed = ours.console.fail() && theirs.fail();
    if (std::memcmp(&mine, &reference, sizeof mine) != 0 || ours.console.fail() != theirs.fail() ||
        (!failed && (ours.console.eof() != theirs.eof() || at != position(theirs)))) {
        return ::testing::AssertionFailure()
               << "read " << mine << " (failed " << ours.console.fail() << ", ended "
               << ours.console.eof() << ", at " << at << "), libstdc++ " << reference << " (state "
               << theirs.rdstate() << ", at " << position(theirs) << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST(number_reader, reads_as_libstdcxx_does) {
    input_maker make(20261216u);
    for (int run = 0; run < 20000 && !HasFailure(); ++run) {
        std::string input = make.any_input();
        text_console ours(input);
        std::istringstream theirs(input);
        // The same reads in the same order, as the dialogue would make them: ints, floats, mixed.
        for (int k = 0; k < 8 && !HasFailure(); ++k) {
            SCOPED_TRACE("run " + std::to_string(run) + ", read " + std::to_string(k) +
                         ", input \"" + input.substr(0, 600) + "\"");
            bool as_int = (run + k * (run % 3)) % 2 == 0;
            EXPECT_TRUE(as_int ? reads_alike<int>(ours, input.size(), theirs)
                               : reads_alike<float>(ours, input.size(), theirs));
        }
    }
}

#else

TEST(number_reader, reads_as_libstdcxx_does) {
    GTEST_SKIP() << "the standard library here is not libstdc++";
}

#endif

} // namespace
