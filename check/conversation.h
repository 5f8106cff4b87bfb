#pragma once

#include "cases.h"
#include "expected.h"
#include "records.h"

#include <string>
#include <vector>

// One dialogue held with the program under check, prompt by prompt: each entry is sent only once
// the program has written all that dots writes before it waits for that entry, as a person waits
// for the prompt. What happened is returned as a plain record, which verdict.h classifies.

record_t converse(const case_t& dialogue, const expected_t& expected, const settings_t& settings,
                  console_kind console);

// The transcript of a conversation as a terminal would show it: each entry after what the
// program had written when it went, with its line end; safe on a terminal.
std::string transcript_of(const record_t& record);

// A program's text as it may go to a person's terminal: its lines and tabs as they are, and every
// other byte outside printable ASCII as \xhh (a carriage return as \r), so that what it writes
// can neither move the cursor, nor set the terminal's title or clipboard, nor write over a line
// of the report.
std::string safe_on_a_terminal(const std::string& text);
