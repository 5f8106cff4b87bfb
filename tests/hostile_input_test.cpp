// Whatever arrives on standard input, the run ends, frames its dialogue with the first prompt
// and the two destroyed lines, prints within bounds and exits with the status its reads earned,
// with one line on standard error that says why when it fails, and nothing there otherwise.
// The inputs are generated from a seed (DOTS_SEED, or a fixed one) that a failure prints.
#include "dialogue_text.h"
#include "dots_process.h"
#include "odd_tokens.h"
#include "text_console.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <vector>

namespace {

using namespace text;

constexpr int runs = 1200;
// The runs are shared among tests of their own, which can run at once: each makes the whole
// sequence of inputs from the seed and runs every shards-th one, so that a seed and a run's
// number name the same input however the runs are shared.
constexpr int shards = 6;

const char* const plain_tokens[] = {"0",   "1",   "2",     "3",   "-1", "-3", "100",
                                    "150", "0.5", "-0.25", "1.5", "-7", "4",  "1e3"};
const char* const separators[] = {" ", "\n", "\t", "\r\n", "  \n\n", "\v\f", ""};

class generator {
  public:
    explicit generator(unsigned seed) : rng(seed) {}

    std::string any_input() {
        switch (below(5)) {
        case 0:
            return random_bytes();
        case 1:
            return token_soup();
        case 2:
            return blank();
        default:
            return cut(dialogue());
        }
    }

  private:
    int below(int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(rng);
    }
    template <class T, std::size_t N> const T& pick(const T (&items)[N]) {
        return items[below(static_cast<int>(N))];
    }

    std::string random_bytes() {
        std::string bytes(static_cast<std::size_t>(below(120)), '\0');
        for (char& c : bytes) {
            c = static_cast<char>(below(256));
        }
        return bytes;
    }

    std::string blank() {
        std::string spaces;
        for (int i = below(20); i > 0; --i) {
            spaces += pick(separators);
        }
        return spaces;
    }

    std::string token_soup() {
        std::string soup;
        for (int i = below(40); i > 0; --i) {
            soup += below(3) == 0 ? pick(odd_tokens) : pick(plain_tokens);
            soup += pick(separators);
        }
        return soup;
    }

    std::string number() {
        return below(30) == 0 ? pick(odd_tokens) : pick(plain_tokens);
    }

    // A dialogue as a user might type it: a wrong work number or count now and then, dots, and
    // the final number; the odd token sometimes in place of a plain one.
    std::string dialogue() {
        std::string typed;
        auto put = [&](const std::string& token) { typed += token + pick(separators); };
        for (int wrong = below(4); wrong > 0; --wrong) {
            put(std::to_string(below(11) - 5));
        }
        put(below(2) == 0 ? "1" : "2");
        for (int wrong = below(3); wrong > 0; --wrong) {
            put(std::to_string(below(3) - 1));
        }
        int dots = below(10) == 0 ? 150 : below(12);
        put(below(10) == 0 ? number() : std::to_string(dots));
        for (int i = 0; i < 2 * dots; ++i) {
            put(number());
        }
        put(number());
        return typed;
    }

    std::string cut(const std::string& typed) {
        return below(3) == 0 ? typed
                             : typed.substr(0, static_cast<std::size_t>(
                                                   below(static_cast<int>(typed.size()) + 1)));
    }

    std::mt19937 rng;
};

// Every read before the final one follows a prompt of its own: the work number and the count
// read an int, a coordinate a float. Replaying those reads on the same input, with the same
// reader, tells whether one of them failed, and so which status the run has earned.
int earned_status(const std::string& input, const std::string& output) {
    text_console in(input);
    for (std::size_t at = 0; at < output.size(); ++at) {
        if (output.compare(at, ask.size(), ask) == 0 ||
            output.compare(at, count.size(), count) == 0) {
            int value = 0;
            in.console >> value;
        } else if (output.compare(at, 2, "X[") == 0 || output.compare(at, 2, "Y[") == 0) {
            float value = 0;
            in.console >> value;
        }
    }
    return in.console.fail() ? 1 : 0;
}

std::string escaped(const std::string& bytes) {
    std::ostringstream shown;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            shown << c;
        } else {
            shown << "\\x" << std::hex << (c >> 4) << (c & 15) << std::dec;
        }
    }
    return shown.str();
}

class shard : public testing::TestWithParam<int> {};

TEST_P(shard, every_run_ends_framed_bounded_and_with_its_status) {
    const char* chosen = std::getenv("DOTS_SEED");
    unsigned seed = chosen ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10)) : 20261216u;
    generator make(seed);
    std::vector<std::string> inputs;
    std::vector<int> numbers;
    for (int k = 0; k < runs; ++k) {
        std::string input = make.any_input();
        if (k % shards == GetParam()) {
            inputs.push_back(input);
            numbers.push_back(k);
        }
    }
    std::vector<dots_run> ran = run_dots_all(inputs, patience);
    for (std::size_t k = 0; k < ran.size() && !HasFailure(); ++k) {
        const dots_run& run = ran[k];
        SCOPED_TRACE("DOTS_SEED=" + std::to_string(seed) + ", run " + std::to_string(numbers[k]) +
                     ", input \"" + escaped(inputs[k]) + "\"");
        ASSERT_NE(run.status, -1) << "did not end";
        EXPECT_TRUE(starts_with(run.output, ask)) << run.output;
        EXPECT_TRUE(ends_with(run.output, destroyed)) << run.output;
        EXPECT_LE(run.output.size(), most_output(inputs[k].size()));
        EXPECT_EQ(run.status, earned_status(inputs[k], run.output)) << run.output;
        bool one_line =
            starts_with(run.errors, "dots: ") && run.errors.find('\n') == run.errors.size() - 1;
        EXPECT_TRUE(run.status == 0 ? run.errors.empty() : one_line) << run.errors;
    }
    EXPECT_EQ(ran.size(), inputs.size());
}

INSTANTIATE_TEST_SUITE_P(hostile_input, shard, testing::Range(0, shards));

} // namespace
