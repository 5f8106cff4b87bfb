#include "verdict.h"

#include <algorithm>

namespace {

// Where the program stopped, told from its output alone: the entries that dots would have taken
// by the time it had written as much.
std::size_t entries_taken(const std::string& output, const case_t& dialogue,
                          const expected_t& expected) {
    std::size_t taken = 0;
    while (taken < expected.waits.size() &&
           std::min(expected.waits[taken], expected.to_match) <= output.size()) {
        ++taken;
    }
    return std::min(taken, dialogue.entries.size());
}

} // namespace

std::size_t first_entry_unread(const record_t& record) {
    auto left = static_cast<std::size_t>(std::max(0L, record.unread_input));
    std::size_t next = record.sent.size();
    while (next > 0 && left > 0) {
        --next;
        std::size_t size = record.sent[next].text.size() + 1;
        left -= std::min(left, size);
    }
    return next;
}

const char* name_of(verdict_t verdict) {
    switch (verdict) {
    case verdict_t::pass:
        return "pass";
    case verdict_t::differs:
        return "differs";
    case verdict_t::prompt_not_shown:
        return "prompt not shown";
    case verdict_t::hung:
        return "hung";
    case verdict_t::crashed:
        return "crashed";
    case verdict_t::ended_early:
        return "ended early";
    case verdict_t::too_much_output:
        return "too much output";
    case verdict_t::not_held:
        return "not held";
    }
    return "";
}

std::size_t first_difference(const std::string& output, const case_t& dialogue,
                             const expected_t& expected, std::size_t from) {
    for (std::size_t k = from; k < std::min(output.size(), expected.to_match); ++k) {
        if (output[k] != expected.output[k]) {
            return k;
        }
    }
    bool whole = !matched_only_up_to_the_failure(dialogue.group);
    return whole && output.size() > expected.output.size() ? expected.output.size()
                                                           : std::string::npos;
}

judgement_t judge(const record_t& record, const case_t& dialogue, const expected_t& expected,
                  const settings_t& settings) {
    judgement_t judged;
    const std::string& output = record.output;
    bool whole = !matched_only_up_to_the_failure(dialogue.group);
    std::size_t at = first_difference(output, dialogue, expected, 0);
    std::size_t reached_last_wait =
        expected.waits.empty() ? 0 : std::min(expected.waits.back(), expected.to_match);
    // Its first wrong byte decides, where it came before the cap on output, however fast the
    // program went on writing after it.
    if (at != std::string::npos && at < settings.max_output) {
        judged.verdict = verdict_t::differs;
        judged.at = at;
    } else if (record.output_past_limit) {
        judged.verdict = verdict_t::too_much_output;
    } else if (!record.ended) {
        judged.verdict = verdict_t::hung;
    } else if (record.signal == 0 && output.size() < expected.to_match &&
               output.size() >= reached_last_wait) {
        // It had every entry, and its output stops short of dots's.
        judged.verdict = verdict_t::differs;
        judged.at = output.size();
    } else if (record.signal != 0 || record.memory_past_limit ||
               output.size() < expected.to_match ||
               (whole && (record.unread_input > 0 || record.sent.size() < expected.waits.size()))) {
        // Past its memory is as a crash, whether it was stopped for it or ended first.
        bool crashed = record.signal != 0 || record.memory_past_limit;
        judged.verdict = crashed ? verdict_t::crashed : verdict_t::ended_early;
        judged.taken = entries_taken(output, dialogue, expected);
        if (output.size() >= expected.to_match) {
            judged.unread_entry = std::min(first_entry_unread(record), dialogue.entries.size() - 1);
        }
    } else if (!record.in_time) {
        judged.verdict = verdict_t::prompt_not_shown;
    }
    return judged;
}
