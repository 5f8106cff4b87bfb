#include "fixed_cases.h"

namespace {

using entries_t = std::vector<std::string>;

// Work `work` on the dots given as their coordinates' texts, then the final entry.
entries_t dialogue(const char* work, const entries_t& coordinates, const char* count = nullptr) {
    entries_t entries = {work};
    entries.emplace_back(count ? count : std::to_string(coordinates.size() / 2));
    entries.insert(entries.end(), coordinates.begin(), coordinates.end());
    entries.emplace_back("0");
    return entries;
}

// 100 dots for a count above 100, cut to them: (i, 1) for work 1, every one counted, and
// (i, 0) for work 2, whose farthest pair is then 0 and 99.
entries_t hundred_dots(const char* y) {
    entries_t coordinates;
    for (int i = 0; i < 100; ++i) {
        coordinates.push_back(std::to_string(i));
        coordinates.emplace_back(y);
    }
    return coordinates;
}

entries_t readme_work_1() {
    return dialogue("1", {"1", "2", "-5", "1", "3", "-1"});
}

entries_t work_2_after_a_wrong_count() {
    return {"2", "1", "2", "0", "0", "3", "4", "0"};
}

void add(std::vector<case_t>& cases, const char* name, group_t group, entries_t entries,
         bool input_ends = false) {
    cases.push_back({name, group, std::move(entries), input_ends});
}

void add_dialogues(std::vector<case_t>& cases) {
    const group_t g = group_t::dialogue;
    add(cases, "work_1_three_dots_as_in_the_readme", g, readme_work_1());
    add(cases, "work_1_every_dot_counted", g, dialogue("1", {"1", "1", "2", "2", "3", "3"}));
    add(cases, "work_1_a_sum_of_exactly_0_does_not_count", g,
        dialogue("1", {"1", "-1", "0", "0", "-2.5", "2.5"}));
    add(cases, "work_1_a_single_dot", g, dialogue("1", {"0.5", "-0.25"}));
    add(cases, "work_1_count_0", g, dialogue("1", {}));
    add(cases, "work_1_count_negative", g, dialogue("1", {}, "-3"));
    add(cases, "work_1_count_above_100_cut_without_a_message", g,
        dialogue("1", hundred_dots("1"), "150"));
    add(cases, "work_1_coordinates_of_many_forms", g,
        dialogue("1",
                 {"-1.5e3", "2000", "0.25", "-.5", "+3", "1e-2", "12345678901234567890", "-1"}));
    add(cases, "work_2_two_dots", g, dialogue("2", {"-7.5", "3", "100", "-2"}));
    add(cases, "work_2_equally_far_pairs_keep_the_first", g,
        dialogue("2", {"0", "0", "3", "4", "0", "0"}));
    add(cases, "work_2_all_dots_equal", g, dialogue("2", {"2", "2", "2", "2", "2", "2", "2", "2"}));
    add(cases, "work_2_the_farthest_of_three", g, dialogue("2", {"0", "0", "1", "0", "0", "1"}));
    add(cases, "work_2_count_above_100_cut_without_a_message", g,
        dialogue("2", hundred_dots("0"), "150"));
    add(cases, "entries_typed_ahead_on_one_line", g, {"1", "3", "1 2 -5 1 3 -1", "0"});
    add(cases, "the_final_entry_arriving_with_the_rest", g, {"2", "2", "0 0 3 4 0"});
    add(cases, "blank_lines_do_not_end_the_final_wait", g, {"1", "0", "", "", "7"});
}

void add_wrong_numbers(std::vector<case_t>& cases) {
    const group_t g = group_t::wrong_numbers;
    entries_t third = {"3", "0"};
    entries_t then_work_2 = dialogue("2", {"0", "0", "1", "1"});
    third.insert(third.end(), then_work_2.begin(), then_work_2.end());
    add(cases, "work_numbers_3_0_2", g, third);
    add(cases, "work_numbers_7_8_9", g, {"7", "8", "9", "0"});
    entries_t negative = {"-1"};
    entries_t then_work_1 = dialogue("1", {"1", "1"});
    negative.insert(negative.end(), then_work_1.begin(), then_work_1.end());
    add(cases, "work_numbers_minus_1_then_1", g, negative);
    add(cases, "work_numbers_at_the_ends_of_the_range", g,
        {"-2147483648", "2147483647", "1", "0", "0"});
    add(cases, "work_2_count_1_then_3", g, {"2", "1", "3", "0", "0", "1", "0", "0", "1", "0"});
    add(cases, "work_2_counts_1_and_0_then_3", g,
        {"2", "1", "0", "3", "0", "0", "1", "0", "0", "1", "0"});
    add(cases, "work_2_count_negative_then_2", g, {"2", "-5", "2", "1", "1", "2", "2", "0"});
}

void add_near_ties(std::vector<case_t>& cases) {
    // 20000^2 against 20000^2 + 2^-34, which double rounds together, and a 64-bit significand
    // and exact arithmetic tell apart: in either order, so that a tie won by the later pair in
    // double is told from double alone. The first square is whole, as a truncated best keeps it.
    const group_t precision = group_t::precision;
    add(cases, "a_tie_in_double_of_a_farther_later_pair", precision,
        dialogue("2", {"0", "0", "20000", "0", "20000", "0.00000762939453125"}));
    add(cases, "a_tie_in_double_of_a_farther_earlier_pair", precision,
        dialogue("2", {"0", "0", "20000", "0.00000762939453125", "20000", "0"}));
    // 20000^2 against 20000^2 + 9, which float rounds together and double does not: in either
    // order too, so that a tie won by the later pair in float is told from one in double.
    add(cases, "a_tie_in_float_of_a_farther_later_pair", precision,
        dialogue("2", {"0", "0", "20000", "0", "20000", "3"}));
    add(cases, "a_tie_in_float_of_a_farther_earlier_pair", precision,
        dialogue("2", {"0", "0", "20000", "3", "20000", "0"}));
    const group_t exact_best = group_t::exact_best;
    // 2.25 against 2.125: held as an integer, the best is 2, which 2.125 beats.
    add(cases, "a_best_held_as_an_integer_is_beaten_by_less", exact_best,
        dialogue("2", {"0", "0", "1.5", "0", "0.75", "1.25"}));
    // 2.5e9, past what a 32-bit best holds.
    add(cases, "a_squared_distance_past_2_to_31", exact_best,
        dialogue("2", {"0", "0", "50000", "0", "1", "0"}));
    // 2^62 against 2^62 + 1: a 64-bit significand tells them apart, double does not, and a
    // 32-bit best holds neither.
    add(cases, "farthest_by_one_unit_in_2_to_62", exact_best,
        dialogue("2", {"2147483648", "0", "0", "0", "0", "1"}));
    // 2^20 against 2^20 + 2^-46, which a 64-bit significand rounds together: the earlier pair
    // stays, where exact arithmetic would tell them apart.
    add(cases, "a_tie_of_the_64_bit_significand", group_t::significand,
        dialogue("2", {"0", "0", "1024", "0", "1024", "0.00000011920928955078125"}));
}

// A case of each ending: the dialogue's entries up to entry k, then the input's end.
void add_each_ending(std::vector<case_t>& cases, const std::string& name, const entries_t& all) {
    for (std::size_t k = 0; k + 1 < all.size(); ++k) {
        cases.push_back({name + "_input_ends_before_entry_" + std::to_string(k + 1),
                         group_t::ended_input,
                         entries_t(all.begin(), all.begin() + static_cast<long>(k)), true});
    }
}

// A case of each failure: the dialogue's entries up to entry k, then a letter, then the end.
void add_each_letter(std::vector<case_t>& cases, const std::string& name, const entries_t& all) {
    for (std::size_t k = 0; k < all.size(); ++k) {
        entries_t entries(all.begin(), all.begin() + static_cast<long>(k));
        entries.emplace_back("x");
        cases.push_back({name + "_a_letter_as_entry_" + std::to_string(k + 1),
                         group_t::not_a_number, entries, true});
    }
}

} // namespace

std::vector<case_t> fixed_cases() {
    std::vector<case_t> cases;
    add_dialogues(cases);
    add_wrong_numbers(cases);
    add_near_ties(cases);
    add_each_ending(cases, "work_1", readme_work_1());
    add_each_ending(cases, "work_2", work_2_after_a_wrong_count());
    add_each_letter(cases, "work_1", readme_work_1());
    add_each_letter(cases, "work_2", work_2_after_a_wrong_count());
    const group_t nan = group_t::not_a_number;
    add(cases, "hexadecimal_reads_0_then_a_letter", nan, {"1", "1", "0x10"}, true);
    add(cases, "infinity_is_not_a_number", nan, {"1", "1", "inf"}, true);
    add(cases, "an_exponent_without_digits", nan, {"1", "1", "1e+"}, true);
    return cases;
}
