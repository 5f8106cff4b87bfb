#include "mistakes.h"

#include "console.h"
#include "dialogue.h"
#include "extended.h"
#include "texts.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using distance_t = variant_t::distance_t;

// A table as large as a program's that does not cut its count: past it the model has no answer,
// as such a program's writes past its table have none.
constexpr int largest_uncut = 1000;

// The dialogue of a program with the variant's mistakes, on the console as dots holds its own.
class model_t {
  public:
    explicit model_t(const variant_t& variant) : variant(variant) {}

    void hold() {
        int work = ask_work_number(3);
        console << texts::first_ready << end_line;
        console << texts::second_ready << end_line;
        if (work == 1) {
            count_dots();
        } else if (work == 2) {
            find_pair();
        } else if (!variant.no_wrong_number) {
            console << texts::wrong_number << end_line;
        }
        console >> work;
        console << texts::second_destroyed << end_line;
        console << texts::first_destroyed << end_line;
    }

    // Whether the mistake left the answer undefined.
    bool left_open() const {
        return open;
    }

  private:
    // The count as the program keeps it, and its dots read.
    int kept(int count) {
        if (count > 100 && !variant.no_cut) {
            return 100;
        }
        if (count > largest_uncut) {
            open = true;
            return 0;
        }
        return count;
    }

    void enter_dots(int n) {
        x.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
        y.assign(x.size(), 0.0f);
        for (std::size_t i = 0; i < x.size(); ++i) {
            int shown = static_cast<int>(i) + variant.prompt_base;
            console << texts::ask_x << shown << texts::ask_end;
            console >> x[i];
            console << texts::ask_y << shown << texts::ask_end;
            console >> y[i];
        }
    }

    void count_dots() {
        console << texts::ask_count;
        int n = 0;
        console >> n;
        enter_dots(kept(n));
        int found = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            float sum = x[i] + y[i];
            if (sum > 0 || (variant.zero_counted && sum == 0)) {
                ++found;
                console << static_cast<int>(i) + variant.answer_base << ' ';
            }
        }
        if (found > 0) {
            console << '\n' << std::to_string(found) + texts::found << end_line;
        } else {
            console << texts::none_found << end_line;
        }
    }

    // The distance that the variant holds a pair to, as a double, where it is not dots's.
    double rough_distance(std::size_t i, std::size_t j) const {
        double dx = static_cast<double>(x[i]) - x[j];
        double dy = static_cast<double>(y[i]) - y[j];
        if (variant.distance == distance_t::manhattan) {
            return std::fabs(dx) + std::fabs(dy);
        }
        return dx * dx + dy * dy;
    }

    // Whether pair (i, j) takes over from the best so far, which it then becomes.
    bool farther(std::size_t i, std::size_t j) {
        if (variant.distance == distance_t::extended) {
            extended dx = extended(x[i]) - extended(x[j]);
            extended dy = extended(y[i]) - extended(y[j]);
            extended d = dx * dx + dy * dy;
            bool taken = variant.later_pair ? !(best > d) : d > best;
            best = taken ? d : best;
            return taken;
        }
        double d = rough_distance(i, j);
        if (variant.distance == distance_t::integer_best && d >= 2147483648.0) {
            // Past what a 32-bit best holds: undefined.
            open = true;
        }
        bool taken = variant.later_pair ? d >= rough_best : d > rough_best;
        if (taken) {
            rough_best = variant.distance == distance_t::integer_best ? std::trunc(d) : d;
        }
        return taken;
    }

    void find_pair() {
        int n = 0;
        for (;;) {
            console << texts::ask_count;
            n = 0;
            console >> n;
            n = kept(n);
            if (n > 1) {
                break;
            }
            console << texts::count_wrong << end_line;
            if (console.fail()) {
                n = 0;
                break;
            }
        }
        enter_dots(n);
        int first = -1;
        int second = -1;
        for (std::size_t i = variant.first_dot_skipped ? 1 : 0; i < x.size(); ++i) {
            for (std::size_t j = i + 1; j < x.size(); ++j) {
                if (farther(i, j)) {
                    first = static_cast<int>(i);
                    second = static_cast<int>(j);
                }
            }
        }
        if (first < 0 && x.size() > 1) {
            // Dots to choose from, and no pair chosen: the program's pair is never set.
            open = true;
        }
        if (first < 0) {
            console << texts::no_pair << end_line;
            return;
        }
        if (variant.pair_reversed) {
            std::swap(first, second);
        }
        console << texts::pair_before << first + variant.answer_base << texts::pair_between
                << second + variant.answer_base << texts::pair_after << end_line;
    }

    const variant_t& variant;
    bool open = false;
    std::vector<float> x;
    std::vector<float> y;
    extended best = extended(-1.0f);
    double rough_best = -1;
};

} // namespace

const std::vector<mistake_t>& typical_mistakes() {
    static const std::vector<mistake_t> table = {
        {"double",
         "squared distances compared in double, which rounds near ties another way than the "
         "64-bit significand that dots compares them with",
         {[](variant_t& v) { v.distance = distance_t::in_double; }}},
        {"integer-best",
         "the running best held as an integer and truncated: a pair a fraction farther than it "
         "is taken, and the pair dots keeps is lost",
         {[](variant_t& v) { v.distance = distance_t::integer_best; }}},
        {"later-pair",
         "a tie won by the later pair: take a pair only when it is strictly farther (> for >=)",
         {[](variant_t& v) { v.later_pair = true; }}},
        {"sum-at-zero",
         "work 1 counts a dot whose coordinates add up to exactly 0: only a sum above 0 counts",
         {[](variant_t& v) { v.zero_counted = true; }}},
        {"no-cut",
         "a count above 100 is not cut to 100: the works hold 100 dots at most, in either work",
         {[](variant_t& v) { v.no_cut = true; }}},
        {"no-wrong-number",
         "no \"Wrong number!\" after three wrong work numbers",
         {[](variant_t& v) { v.no_wrong_number = true; }}},
        {"indices-from-1",
         "the answer's indices counted from 1: dots counts dots from 0, in its answers as in "
         "its prompts",
         {[](variant_t& v) { v.answer_base = 1; },
          [](variant_t& v) {
              v.answer_base = 1;
              v.prompt_base = 1;
          }}},
        {"pair-reversed",
         "the pair written with the larger index first: the smaller comes first",
         {[](variant_t& v) { v.pair_reversed = true; }}},
        {"manhattan",
         "distance as |dx| + |dy|: the farthest pair is by the straight line, dx*dx + dy*dy",
         {[](variant_t& v) { v.distance = distance_t::manhattan; }}},
        {"first-dot-skipped",
         "the pairs with dot 0 are never tried: the outer loop starts at 0",
         {[](variant_t& v) { v.first_dot_skipped = true; }}},
    };
    return table;
}

modelled_t model_of(const case_t& dialogue, const variant_t& variant) {
    model_t model(variant);
    modelled_t modelled;
    modelled.expected = expected_of(dialogue, [&] {
        model.hold();
        return dialogue_end_t{0, ""};
    });
    modelled.open = model.left_open();
    return modelled;
}
