#pragma once

#include "request.h"

// A run as a pipeline, each stage a unit that passes its result to the next: the cases chosen
// (case_choice.h), what dots writes in each (expected.h), each held with the program on every
// console (holding.h), what the run concludes of them (conclusions.h), the reports written
// (report.h) and the files saved (files.h).

struct submission_t;

// Does what the request asks, and returns the exit status: 0 when every case passed, 1 when one
// failed, 2 when the program cannot be run at all or a file cannot be written. Given a
// submission of a class, the report for people goes into it, with what the run found, rather
// than to standard output.
int run_checks(const request_t& request, submission_t* graded = nullptr);
