#pragma once

#include "cases.h"

#include <vector>

// The cases named after what they try: every example of the works' description, and the input
// ending and failing at each point of two of them.
std::vector<case_t> fixed_cases();
