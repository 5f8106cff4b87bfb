#pragma once

#include "cases.h"
#include "expected.h"
#include "mistakes.h"
#include "records.h"

#include <string>
#include <utility>
#include <vector>

// Why a failing program fails, where its outputs tell. Its likely mistake: the model, or the two
// models together, whose dialogue is what the program wrote in every case held on every console,
// where it has an answer, and that departs from dots's in each of its failures there. Or else one
// of dots's fixed texts that it writes otherwise, the same way in every case. One explanation or
// none: where two tell the program's output alike, neither is given, since no name is better than a
// wrong one.
struct diagnosis_t {
    std::vector<const mistake_t*> mistakes;
    // The fixed text, and what the program writes for it; empty where it is not one.
    std::pair<std::string, std::string> fixed_text;
};

diagnosis_t diagnose(const std::vector<outcome_t>& outcomes, const std::vector<case_t>& cases,
                     const std::vector<expected_t>& expected);

// Whether the mistakes together explain this failure of the program: the dialogue of one of
// their forms is what it wrote, and departs from dots's.
bool explains_failure(const std::vector<const mistake_t*>& mistakes, const case_t& dialogue,
                      const expected_t& dots, const result_t& result);
