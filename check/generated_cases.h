#pragma once

#include "cases.h"

#include <vector>

// `count` cases from `seed`: both works, counts from 0 to past 100, coordinates of every scale
// and length, integers and reals; wrong numbers, near ties, and input that ends or fails.
std::vector<case_t> generated_cases(unsigned seed, int count);
