#pragma once

#include "cases.h"
#include "request.h"

#include <vector>

// The cases the request names, in order: the fixed ones, then the generated ones, within the
// groups asked for and without those skipped; or the one case named, or the one of its given
// entries.
std::vector<case_t> chosen_cases(const request_t& request);
