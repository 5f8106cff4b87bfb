#pragma once

#include "cases.h"
#include "conversation.h"
#include "expected.h"

#include <cstddef>
#include <string>

// A conversation's record held to what dots writes: which verdict it earns, and the facts that
// decide it. Each reads only what the program wrote, how it ended and what it left unread, never
// which of it and the checker came first, so that a program that does the same on the same input
// is told the same on every run.

enum class verdict_t {
    pass,
    // A byte other than dots's, or one more or less.
    differs,
    // A prompt that did not come in time, though the whole output matched once the rest of the
    // input came: the program does not flush its prompts before it reads.
    prompt_not_shown,
    // It did not end in time after its last entry.
    hung,
    // Ended by a signal.
    crashed,
    // Exited before its dialogue was over, or without reading every entry that dots reads.
    ended_early,
    // Past the cap on output.
    too_much_output,
    // Not held at all: its group's first cases hung, or the run was stopped first.
    not_held,
};

// "pass", "differs", "prompt not shown", "hung", "crashed", "ended early", "too much output",
// "not held".
const char* name_of(verdict_t verdict);

struct judgement_t {
    verdict_t verdict = verdict_t::pass;
    // Where it differs: its first byte that is not dots's, or the size of its output where that
    // stops short.
    std::size_t at = std::string::npos;
    // Where it ended early or crashed: how many entries dots has taken by the time it has written
    // as much as the program did, and, where its output was whole, the first entry it did not read.
    std::size_t taken = 0;
    std::size_t unread_entry = 0;
};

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
