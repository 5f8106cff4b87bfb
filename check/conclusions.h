#pragma once

#include "cases.h"
#include "expected.h"
#include "records.h"
#include "request.h"

#include <vector>

// What a run concludes of its outcomes, for the reports to tell: what the run was, its notes, the
// likely mistakes, each failing group's smallest failure shrunk (holding smaller dialogues with
// the program, a group a thread), dots's transcript of a case read whole, and each failure's
// link to the page, which goes into its outcome.
run_t conclusions_of(const request_t& request, const std::vector<case_t>& cases,
                     const std::vector<expected_t>& expected, std::vector<outcome_t>& outcomes,
                     int orphans_ended);
