#include "groups.h"

const char* name_of(group_t group) {
    switch (group) {
    case group_t::dialogue:
        return "dialogue";
    case group_t::wrong_numbers:
        return "wrong-numbers";
    case group_t::precision:
        return "precision";
    case group_t::ended_input:
        return "ended-input";
    case group_t::not_a_number:
        return "not-a-number";
    }
    return "";
}

bool group_named(const std::string& name, group_t& group) {
    for (group_t each : all_groups) {
        if (name == name_of(each)) {
            group = each;
            return true;
        }
    }
    return false;
}

bool held_only_up_to_the_failure(group_t group) {
    return group == group_t::ended_input || group == group_t::not_a_number;
}
