// The judging alone, a row a record: made-up records of what a program did with work 1 on one
// dot, held to dots's own dialogue, and the verdict with the facts that decide it.
#include "verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Work 1 on the dot (1, 1), then the final entry, as a case of the dialogue group or, cut after
// the count, of ended-input.
case_t one_dot(group_t group = group_t::dialogue) {
    case_t dialogue{"one_dot", group, {"1", "1", "1", "1", "0"}, false};
    if (group == group_t::ended_input) {
        dialogue.entries.resize(2);
        dialogue.input_ends = true;
    }
    return dialogue;
}

// A record of a program that wrote `output`, each of the case's entries sent to it, and ended
// by itself with status 0.
record_t ended_with(const std::string& output, const case_t& dialogue) {
    record_t record;
    record.output = output;
    for (const std::string& entry : dialogue.entries) {
        record.sent.push_back({0, 0, entry});
    }
    record.ended = true;
    return record;
}

struct judging_row {
    const char* name;
    group_t group;
    // What the record departs from dots's by: a change to a record of dots's own dialogue.
    void (*change)(record_t& record);
    verdict_t verdict;
    // Where it differs, as the first byte's offset from the end of dots's output (npos: none),
    // and for an early end, the first entry it did not take.
    long from_end;
    std::size_t unread_entry;
};

constexpr long none = 1L << 40;

const judging_row rows[] = {
    {"dots_s_own", group_t::dialogue, [](record_t&) {}, verdict_t::pass, none, 0},
    {"a_byte_otherwise", group_t::dialogue,
     [](record_t& r) { r.output[r.output.size() - 2] = ','; }, verdict_t::differs, -2, 0},
    {"a_byte_more", group_t::dialogue, [](record_t& r) { r.output += "\n"; }, verdict_t::differs, 0,
     0},
    // Every entry taken, its output stops short: it differs where the output stops.
    {"stopping_short", group_t::dialogue, [](record_t& r) { r.output.pop_back(); },
     verdict_t::differs, -1, 0},
    {"ended_by_a_signal", group_t::dialogue, [](record_t& r) { r.signal = 11; }, verdict_t::crashed,
     none, 4},
    {"over_its_memory", group_t::dialogue, [](record_t& r) { r.memory_past_limit = true; },
     verdict_t::crashed, none, 4},
    // Its output whole, the final entry left unread: the final wait is missing.
    {"the_final_entry_unread", group_t::dialogue, [](record_t& r) { r.unread_input = 2; },
     verdict_t::ended_early, none, 4},
    {"not_ended", group_t::dialogue, [](record_t& r) { r.ended = false; }, verdict_t::hung, none,
     0},
    {"past_the_cap", group_t::dialogue, [](record_t& r) { r.output_past_limit = true; },
     verdict_t::too_much_output, none, 0},
    {"a_prompt_late", group_t::dialogue, [](record_t& r) { r.in_time = false; },
     verdict_t::prompt_not_shown, none, 0},
    // Where the input ends, what comes after the read that meets it is free.
    {"anything_after_the_end", group_t::ended_input,
     [](record_t& r) { r.output += "Pair not found.\n"; }, verdict_t::pass, none, 0},
    {"a_byte_otherwise_before_the_end", group_t::ended_input,
     [](record_t& r) { r.output[0] = 'e'; }, verdict_t::differs, 0, 0},
};

class judging : public testing::TestWithParam<judging_row> {};

TEST_P(judging, gives_its_verdict) {
    const judging_row& row = GetParam();
    case_t dialogue = one_dot(row.group);
    expected_t dots = expected_for(dialogue);
    record_t record = ended_with(dots.output, dialogue);
    row.change(record);
    judgement_t judged = judge(record, dialogue, dots, settings_t{});
    EXPECT_EQ(judged.verdict, row.verdict) << name_of(judged.verdict);
    if (row.from_end == none) {
        EXPECT_TRUE(judged.verdict != verdict_t::differs);
    } else if (row.group == group_t::dialogue) {
        EXPECT_EQ(static_cast<long>(judged.at),
                  static_cast<long>(dots.output.size()) + row.from_end);
    } else {
        EXPECT_EQ(static_cast<long>(judged.at), row.from_end);
    }
    if (row.verdict == verdict_t::ended_early || row.verdict == verdict_t::crashed) {
        EXPECT_EQ(judged.unread_entry, row.unread_entry);
    }
}

INSTANTIATE_TEST_SUITE_P(verdict, judging, testing::ValuesIn(rows),
                         [](const testing::TestParamInfo<judging_row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
