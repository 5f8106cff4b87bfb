/*
 * Makes entries given in the request into a single case; otherwise builds the fixed and generated
 * cases in full, then filters them by group and name.
 */
#include "case_choice.h"

#include "fixed_cases.h"
#include "generated_cases.h"

#include <algorithm>

std::vector<case_t> chosen_cases(const request_t& request) {
    if (!request.entries.empty()) {
        // Only the first group counts here, and skipped groups are not consulted.
        group_t group = request.groups.empty() ? group_t::dialogue : request.groups[0];
        return {case_t{given_name, group, request.entries, request.input_ends}};
    }
    std::vector<case_t> all = fixed_cases();
    std::vector<case_t> generated = generated_cases(request.seed, request.generated);
    all.insert(all.end(), generated.begin(), generated.end());
    std::vector<case_t> chosen;
    for (const case_t& each : all) {
        // A group both asked for and skipped is left out.
        bool in_group =
            (request.groups.empty() ||
             std::count(request.groups.begin(), request.groups.end(), each.group) > 0) &&
            std::count(request.skipped.begin(), request.skipped.end(), each.group) == 0;
        // The name narrows the groups, never widens them, so the result may be empty.
        if (in_group && (request.only_case.empty() || each.name == request.only_case)) {
            chosen.push_back(each);
        }
    }
    return chosen;
}
