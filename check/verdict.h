#pragma once

#include "cases.h"
#include "expected.h"
#include "records.h"

#include <cstddef>
#include <string>

// A conversation's record against what dots writes: which verdict it earns, and the facts that
// decide it. Each reads only what the program wrote, how it ended and what it left unread, never
// which of it and the checker came first, so that a program that does the same on the same input
// is told the same on every run.

// "pass", "differs", "prompt not shown", "hung", "crashed", "ended early", "too much output",
// "not held".
const char* name_of(verdict_t verdict);

// The first entry the program did not take: the one its first unread byte belongs to, or the
// first that had not gone to it when it ended.
std::size_t first_entry_unread(const record_t& record);

// The first byte of `output` from `from` on that is not dots's, within what the case holds a
// program to; past all that dots writes, in a group held whole, a byte more is one too many.
// npos where there is none.
std::size_t first_difference(const std::string& output, const case_t& dialogue,
                             const expected_t& expected, std::size_t from);

judgement_t judge(const record_t& record, const case_t& dialogue, const expected_t& expected,
                  const settings_t& settings);
