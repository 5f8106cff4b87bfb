#include "generated_cases.h"

#include "expected.h"
#include "readings.h"
#include "texts.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using entries_t = std::vector<std::string>;

class generator_t {
  public:
    explicit generator_t(unsigned seed) : rng(seed) {}

    // A number from 0 to n - 1, each as likely. The standard library's distributions are its
    // own, and give other numbers with libc++ than with libstdc++, where mt19937 gives the same
    // everywhere: a draw from the part past the last whole multiple of n is drawn again.
    int below(int n) {
        auto range = static_cast<std::uint32_t>(n);
        std::uint32_t past = (0U - range) % range; // 2^32 mod n
        for (;;) {
            auto draw = static_cast<std::uint32_t>(rng());
            if (draw >= past) {
                return static_cast<int>(draw % range);
            }
        }
    }
    bool chance(int in) {
        return below(in) == 0;
    }

    // A coordinate as people type it, of any scale and length, a normal float or 0 when read:
    // a whole number, a decimal, one in scientific notation, or one of many digits.
    // Work 2's whole part of a long one is of one digit or more, as near ties of squared
    // distances below 1 are the near ties' groups' own.
    //
    // Each draw is a statement of its own: the operands of one expression may be evaluated in
    // any order, and two compilers draw them in two.
    std::string coordinate(int work) {
        std::string text = chance(2) ? "-" : "";
        int kind = below(4);
        if (kind == 0) {
            int whole = below(1000000);
            return text + std::to_string(whole / (1 + below(1000)));
        }
        if (kind == 1) {
            text += digits(1 + below(6)) + ".";
            return text + digits(1 + below(7));
        }
        if (kind == 2) {
            text += digits(1) + ".";
            text += digits(below(9)) + "e";
            return text + std::to_string(below(61) - 30);
        }
        text += (work == 2 ? digits(1 + below(4)) : "0") + ".";
        return text + digits(20 + below(40));
    }

    // The final entry, which ends the wait whatever number it is.
    std::string final_entry() {
        return std::to_string(below(100));
    }

    // A count of dots: few most often, as people try a program, more at times, and past 100,
    // where it is cut, in one case of ten.
    int count() {
        int kind = below(10);
        return kind < 4   ? below(4)
               : kind < 7 ? 2 + below(8)
               : kind < 9 ? 10 + below(91)
                          : 95 + below(30);
    }

    std::string digits(int n) {
        std::string text;
        for (int k = 0; k < n; ++k) {
            text += static_cast<char>('0' + below(10));
        }
        return text.empty() || text[0] != '0' || n == 1 ? text : "1" + text.substr(1);
    }

    std::mt19937 rng;
};

// A whole dialogue of work 1 or work 2 on generated dots. Work 2's dots are below 16,000 either
// way, so that no squared distance passes 2^31, and drawn again until every reading of the works'
// text gives dots's answer: the groups of near ties alone hold the cases that tell them apart.
long redraws = 0;
entries_t generated_dialogue(generator_t& g, int work, std::string& about) {
    int count = g.count();
    if (work == 2 && count < 2) {
        count += 2;
    }
    entries_t entries = {std::to_string(work), std::to_string(count)};
    for (bool fair = false; !fair; ++redraws) {
        entries.resize(2);
        std::vector<float> x;
        std::vector<float> y;
        for (int i = 0; i < 2 * std::min(count, 100); ++i) {
            std::string coordinate = g.coordinate(work);
            float value = as_dots_reads(coordinate);
            if (work == 2 && std::fabs(value) >= 16000) {
                --i;
                continue;
            }
            (i % 2 == 0 ? x : y).push_back(value);
            entries.push_back(coordinate);
        }
        fair = work == 1 || every_reading_agrees(x, y);
    }
    entries.push_back(g.final_entry());
    about = "work_" + std::to_string(work) + "_count_" + std::to_string(count);
    return entries;
}

// Wrong work numbers before a right one or none, or, for work 2, counts below 2 before one.
entries_t generated_wrong_numbers(generator_t& g, std::string& about) {
    const char* wrong_works[] = {"0", "3", "-1", "12", "2147483647", "-2147483648", "7"};
    entries_t entries;
    int wrong = g.below(4);
    for (int k = 0; k < wrong; ++k) {
        entries.emplace_back(wrong_works[g.below(7)]);
    }
    if (wrong == 3) {
        entries.push_back(g.final_entry());
        about = "three_wrong_work_numbers";
        return entries;
    }
    int work = 1 + g.below(2);
    std::string ignored;
    entries_t rest = generated_dialogue(g, work, ignored);
    if (work == 2) {
        const char* wrong_counts[] = {"1", "0", "-1", "-100", "-2147483648"};
        for (int k = 1 + g.below(3); k > 0; --k) {
            rest.insert(rest.begin() + 1, wrong_counts[g.below(5)]);
        }
    }
    entries.insert(entries.end(), rest.begin(), rest.end());
    about = std::to_string(wrong) + "_wrong_then_work_" + std::to_string(work);
    return entries;
}

// A float's exact decimal, so that a program that reads it as a double, as Python does, has the
// float's own value: each near tie is built of floats whose parts fit a 64-bit word this way.
std::string exact_text(float value) {
    int exponent = 0;
    double fraction = std::frexp(std::fabs(static_cast<double>(value)), &exponent);
    auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 24));
    int power = exponent - 24;
    std::string text = value < 0 ? "-" : "";
    if (power >= 0) {
        return text + std::to_string(significand << power);
    }
    std::uint64_t part = significand & ((std::uint64_t{1} << -power) - 1);
    text += std::to_string(significand >> -power);
    if (part != 0) {
        text += ".";
    }
    while (part != 0) {
        part *= 10;
        text += static_cast<char>('0' + (part >> -power));
        part &= (std::uint64_t{1} << -power) - 1;
    }
    return text;
}

// Near ties of work 2, each for its group: (0, 0), (X, 0) and (X, v), X whole, whose squared
// distances differ by v^2, less than double's or float's rounding there (precision, the three
// in either order) or less than a 64-bit significand's (significand); or a pair of a squared
// distance n + f, then one between n and n + f, which a best held as an integer takes (exact-best).
// Each among dots inside the frame of those three, which are no farther apart.
void near_tie(generator_t& g, group_t group, std::vector<float>& x, std::vector<float>& y) {
    if (group == group_t::exact_best) {
        float a = 0.5f + static_cast<float>(g.below(64)) / 8;
        float b = static_cast<float>(g.below(64)) / 16;
        x = {0, a, a / 2};
        y = {0, 0, b};
    } else {
        auto whole = static_cast<float>((1 << 13) + g.below(3 << 13));
        // Odd, so that v^2 is the smallest part of the sum: within 64 bits, and below the
        // rounding of each arithmetic.
        auto odd = static_cast<float>(1 + 2 * g.below(group == group_t::precision ? 6 : 32));
        // Or, one time in three, v whole, which float rounds away and double keeps.
        int power = group == group_t::significand ? -25 : g.chance(3) ? 0 : -17;
        float v = power != 0 ? std::ldexp(odd, power) : odd < 5 ? 1.0f : 2.0f;
        x = {0, whole, whole};
        y = {0, 0, v};
        if (group == group_t::precision && g.chance(2)) {
            std::swap(y[1], y[2]);
        }
    }
    const float inside[] = {0.25f, 0.5f, 0.75f};
    const float across = x[1];
    const float up = std::max(y[1], y[2]);
    for (int k = g.below(5); k > 0; --k) {
        auto at = static_cast<long>(g.below(static_cast<int>(x.size()) + 1));
        x.insert(x.begin() + at, across * inside[g.below(3)]);
        y.insert(y.begin() + at, up * inside[g.below(3)]);
    }
}

// Whether the search gives the pair that dots's output names.
bool says(const std::string& output, const std::vector<float>& x, const std::vector<float>& y,
          const search_t& search) {
    pair_found_t pair = farthest_pair(x, y, search);
    std::string line = texts::pair_before + std::to_string(pair.first) + texts::pair_between +
                       std::to_string(pair.second) + texts::pair_after;
    return !pair.open && output.find(line) != std::string::npos;
}

entries_t generated_near_tie(generator_t& g, group_t group, std::string& about) {
    search_t exact;
    exact.arithmetic = arithmetic_t::exact;
    search_t integer_best;
    integer_best.integer_best = true;
    search_t in_double;
    in_double.arithmetic = arithmetic_t::in_double;
    for (int attempt = 0;; ++attempt) {
        std::vector<float> x;
        std::vector<float> y;
        near_tie(g, group, x, y);
        entries_t entries = {"2", std::to_string(x.size())};
        for (std::size_t i = 0; i < x.size(); ++i) {
            entries.push_back(exact_text(x[i]));
            entries.push_back(exact_text(y[i]));
        }
        entries.push_back(g.final_entry());
        std::string answer = expected_for({"", group, entries}).output;
        bool exact_agrees = says(answer, x, y, exact);
        bool integer_agrees = says(answer, x, y, integer_best);
        search_t later_in_double = in_double;
        later_in_double.later_pair = true;
        search_t in_float;
        in_float.arithmetic = arithmetic_t::in_float;
        bool rounded = !(says(answer, x, y, in_double) && says(answer, x, y, later_in_double) &&
                         says(answer, x, y, in_float));
        bool told = group == group_t::precision    ? rounded && exact_agrees && integer_agrees
                    : group == group_t::exact_best ? !integer_agrees && exact_agrees
                                                   : !exact_agrees && integer_agrees;
        // Such dots nearly always tie as meant; should a thousand in a row not, the case is kept
        // all the same, a dialogue of work 2.
        if (told || attempt == 1000) {
            about = !told                          ? "work_2"
                    : group == group_t::precision  ? "a_tie_in_double"
                    : group == group_t::exact_best ? "a_best_held_as_an_integer"
                                                   : "a_tie_of_the_64_bit_significand";
            return entries;
        }
    }
}

} // namespace

std::vector<case_t> generated_cases(unsigned seed, int count) {
    generator_t g(seed);
    std::vector<case_t> cases;
    for (int k = 0; k < count; ++k) {
        case_t made{"", group_t::dialogue, {}, false};
        std::string about;
        int kind = g.below(20);
        if (kind < 12) {
            made.entries = generated_dialogue(g, 1 + g.below(2), about);
        } else if (kind < 15) {
            made.group = group_t::wrong_numbers;
            made.entries = generated_wrong_numbers(g, about);
        } else if (kind < 17) {
            const group_t ties[] = {group_t::precision, group_t::precision, group_t::exact_best,
                                    group_t::significand};
            made.group = ties[g.below(4)];
            made.entries = generated_near_tie(g, made.group, about);
        } else {
            // A dialogue that the input ends, or a letter cuts short, at some point.
            bool letter = kind == 19;
            made.group = letter ? group_t::not_a_number : group_t::ended_input;
            entries_t all = generated_dialogue(g, 1 + g.below(2), about);
            all.resize(static_cast<std::size_t>(g.below(static_cast<int>(all.size()))));
            if (letter) {
                all.emplace_back(g.chance(2) ? "x" : "1,5");
            }
            made.entries = all;
            made.input_ends = true;
            about += letter ? "_then_a_letter" : "_cut_short";
        }
        char number[16];
        static_cast<void>(std::snprintf(number, sizeof number, "%03d", k + 1));
        made.name = "generated_" + std::string(number) + "_" + about;
        cases.push_back(made);
    }
    return cases;
}
