#pragma once

#include "box.h"
#include "cases.h"
#include "expected.h"
#include "records.h"
#include "request.h"

#include <vector>

// The holding of every case with the program, on every console, in a box of its own for each
// run (box.h) where one can be had.

// The box a program runs in: out of its sight, the folder dots-check was started in, where a
// teacher's files most often are, and the folders of the reports and cases it writes.
box_plan_t box_plan_of(const request_t& request);

// The settings a case is held with: the program as its box is given it, where it has one.
settings_t settings_of(const request_t& request);

// Every case held on every console, `request.jobs` at a time, into `outcomes`, in case order;
// false, having said why on standard error, where a case could not be held or its program could
// not be started. Such a case has no verdict: no report, rather than one that passes it. Most
// often the first case tells it, which then runs alone.
bool held(const request_t& request, const std::vector<case_t>& cases,
          const std::vector<expected_t>& expected, std::vector<outcome_t>& outcomes);
