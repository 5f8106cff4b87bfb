#include "mistakes.h"

#include "console.h"
#include "dialogue.h"
#include "extended.h"
#include "texts.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// A table as large as a program's that does not cut its count: past it the model has no answer,
// as such a program's writes past its table have none.
constexpr int largest_uncut = 1000;

// The dialogue of a program with the variant's mistakes, on the console as dots holds its own.
class model_t {
  public:
    // How the program ends where it reads a line that is not a number.
    struct ended_t {};

    model_t(const case_t& dialogue, const variant_t& variant)
        : dialogue(dialogue), variant(variant) {}

    void hold() {
        int work = variant.one_a_line ? work_number() : ask_work_number(3);
        console << texts::first_ready << end_line;
        console << texts::second_ready << end_line;
        if (work == 1) {
            count_dots();
        } else if (work == 2) {
            find_pair();
        } else if (!variant.no_wrong_number) {
            console << texts::wrong_number << end_line;
        }
        if (variant.final_any_line) {
            take_any_line();
        } else {
            read(work);
        }
        console << texts::second_destroyed << end_line;
        console << texts::first_destroyed << end_line;
    }

    // The entries taken, where the final wait took a line of any kind; else npos.
    std::size_t entries_taken() const {
        return any_line_taken ? line : std::string::npos;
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
            read_coordinate(x[i]);
            console << texts::ask_y << shown << texts::ask_end;
            read_coordinate(y[i]);
        }
    }

    void count_dots() {
        console << texts::ask_count;
        int n = 0;
        read(n);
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

    void find_pair() {
        int n = 0;
        for (;;) {
            console << texts::ask_count;
            n = 0;
            read(n);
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
        pair_found_t found = farthest_pair(x, y, variant.search);
        int first = found.first;
        int second = found.second;
        if (found.open || (first < 0 && x.size() > 1)) {
            // A best past what 32 bits hold, or dots to choose from and no pair chosen: the
            // program's pair is not defined.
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

    // The work number as ask_work_number asks for it, each try a line.
    int work_number() {
        int work = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            console << texts::ask_work;
            work = 0;
            read(work);
            if (work == 1 || work == 2) {
                break;
            }
        }
        return work;
    }

    void read_coordinate(float& value) {
        if (!variant.integer_coordinates) {
            read(value);
            return;
        }
        int whole = 0;
        read(whole);
        value = static_cast<float>(whole);
    }

    // A number as the variant reads it: where each is a line, a line that is not one number
    // of the type, or the input's end, ends the program, as Python's int() raises there.
    template <class T> void read(T& value) {
        if (variant.one_a_line &&
            (line == dialogue.entries.size() || !one_number_in(dialogue.entries[line], value))) {
            // The read itself first, so that where dots waits for that line is noted.
            console >> value;
            throw ended_t{};
        }
        ++line;
        console >> value;
    }

    // A line, whatever it holds, and nothing read from it: at the input's end, an exception.
    void take_any_line() {
        console.flush();
        if (line == dialogue.entries.size()) {
            int ignored = 0;
            console >> ignored;
            throw ended_t{};
        }
        ++line;
        any_line_taken = true;
    }

    const case_t& dialogue;
    const variant_t& variant;
    bool open = false;
    std::size_t line = 0;
    bool any_line_taken = false;
    std::vector<float> x;
    std::vector<float> y;
};

} // namespace

const std::vector<mistake_t>& typical_mistakes() {
    static const std::vector<mistake_t> table = {
        {"double",
         "squared distances compared in double, which rounds near ties another way than the "
         "64-bit significand that dots compares them with",
         {[](variant_t& v) { v.search.arithmetic = arithmetic_t::in_double; }}},
        {"float",
         "squared distances formed in float, as C's float d does: single precision rounds "
         "together pairs that dots tells apart; dots compares them with a 64-bit significand",
         {[](variant_t& v) { v.search.arithmetic = arithmetic_t::in_float; }}},
        {"integer-best",
         "the running best held as an integer and truncated, the works' own rule, which dots "
         "replaces with the exact best: then a pair a fraction nearer never takes over",
         {[](variant_t& v) { v.search.integer_best = true; }}},
        {"later-pair",
         "a tie won by the later pair: take a pair only when it is strictly farther (> for >=)",
         {[](variant_t& v) { v.search.later_pair = true; }}},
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
         {[](variant_t& v) { v.search.manhattan = true; }}},
        {"first-dot-skipped",
         "the pairs with dot 0 are never tried: the outer loop starts at 0",
         {[](variant_t& v) { v.search.first_dot_skipped = true; }}},
        {"integer-coordinates",
         "the coordinates read as integers: they are reals, such as 1.5 or -2e3",
         {[](variant_t& v) { v.integer_coordinates = true; }}},
        {"one-a-line",
         "each number read as a whole line, as int(input()) and Java's nextLine() do: dots "
         "reads numbers as words, several on a line or past blank lines",
         {[](variant_t& v) { v.one_a_line = true; },
          [](variant_t& v) {
              v.one_a_line = true;
              v.final_any_line = true;
          }}},
    };
    return table;
}

modelled_t model_of(const case_t& dialogue, const variant_t& variant) {
    model_t model(dialogue, variant);
    modelled_t modelled;
    modelled.expected = expected_of(dialogue, [&] {
        try {
            model.hold();
        } catch (const model_t::ended_t&) {
            // As an uncaught exception ends Python and Java, status 1.
            return dialogue_end_t{1, ""};
        }
        return dialogue_end_t{0, ""};
    });
    modelled.open = model.left_open();
    modelled.entries_taken = model.entries_taken();
    return modelled;
}
