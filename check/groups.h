#pragma once

#include <string>

// The groups that dots-check's cases fall into, and what each holds a program to.

enum class group_t {
    // Whole dialogues of either work, with their numbers as the works take them.
    dialogue,
    // Work numbers other than 1 and 2, and counts that work 2 refuses.
    wrong_numbers,
    // Work 2's near ties that squared distances in double round together, where exact
    // arithmetic and a 64-bit significand tell them apart, and a truncated best gives dots's pair.
    precision,
    // Where the works' own running best, an integer truncated, picks another pair than dots's
    // exact best; or cannot hold a squared distance past 2^31.
    exact_best,
    // Near ties that a 64-bit significand rounds together, where exact arithmetic tells them
    // apart: dots keeps the earlier pair.
    significand,
    // Input that ends before the dialogue does, at each point.
    ended_input,
    // An entry that is not a number, at each point.
    not_a_number,
};

constexpr group_t all_groups[] = {
    group_t::dialogue,    group_t::wrong_numbers, group_t::precision,   group_t::exact_best,
    group_t::significand, group_t::ended_input,   group_t::not_a_number};

// The group's name as the reports and --group give it: "dialogue", "wrong-numbers", ...
const char* name_of(group_t group);
// Every group's name, as a list in words: "dialogue, wrong-numbers, ... or not-a-number".
std::string group_names();
// The group of that name; false if there is none.
bool group_named(const std::string& name, group_t& group);

// Whether a program must match only the output up to where the input failed, and end in time
// after it, as in the groups whose input ends or fails: what a failed read gives is left open by
// the works' description, so dots's own choices after it are not asked of a program.
bool matched_only_up_to_the_failure(group_t group);
