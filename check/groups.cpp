/*
 * Ties each group to its name in both directions, and tells which groups are compared only in
 * part.
 */
#include "groups.h"

#include <cstddef>

// group_named and group_names take their names from here, so a new group needs its case, or it
// gets the empty name.
const char* name_of(group_t group) {
    switch (group) {
    case group_t::dialogue:
        return "dialogue";
    case group_t::wrong_numbers:
        return "wrong-numbers";
    case group_t::precision:
        return "precision";
    case group_t::exact_best:
        return "exact-best";
    case group_t::significand:
        return "significand";
    case group_t::ended_input:
        return "ended-input";
    case group_t::not_a_number:
        return "not-a-number";
    }
    return "";
}

std::string group_names() {
    std::string names;
    const std::size_t count = sizeof all_groups / sizeof all_groups[0];
    for (std::size_t k = 0; k < count; ++k) {
        // Three names a, b and c would come out as "a, b or c".
        names += k == 0 ? "" : k + 1 == count ? " or " : ", ";
        names += name_of(all_groups[k]);
    }
    return names;
}

// Without a match `group` keeps its old value, so the result must be tested first.
bool group_named(const std::string& name, group_t& group) {
    for (group_t each : all_groups) {
        if (name == name_of(each)) {
            group = each;
            return true;
        }
    }
    return false;
}

bool matched_only_up_to_the_failure(group_t group) {
    return group == group_t::ended_input || group == group_t::not_a_number;
}
