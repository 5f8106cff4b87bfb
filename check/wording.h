#pragma once

#include "cases.h"
#include "expected.h"
#include "records.h"

#include <string>
#include <vector>

// The report's words for a verdict, and the forms in which it shows texts, sizes and seconds.

// The record told as it was judged; a record of a program that could not be run is left
// untold. The judging is verdict.h's: here it is only put into words.
result_t result_of(const record_t& record, const judgement_t& judged, const case_t& dialogue,
                   const expected_t& expected, const settings_t& settings);

// A text as it stands in a report: between double quotes, a line end as \n, a carriage return as
// \r, a tab as \t, a quote and a backslash with a backslash before them, and other bytes outside
// printable ASCII as \xhh.
std::string visible(const std::string& text);

// A size as the options take it, in the largest unit that holds it whole: 65536 as "64K".
std::string size_text(long long bytes);

// Seconds as the options take them, with the fewest decimals that read back as the same number:
// 2, 0.5, 1.25.
std::string seconds_text(double seconds);

// A case's entries on one line, each as visible() writes it, and " (then the input ends)" where
// it does: as --list shows them, and above a case's transcripts.
std::string entries_shown(const case_t& dialogue);
