/*
 * Turns a judged run into the report's text: a one-line summary and the detail lines beneath it.
 * result_of copies the record, and where the program did start, lets a telling_t write the words
 * of its verdict into that same result, which the class holds by reference. The branches rely on
 * what judge has settled: `at`, `taken` and `unread_entry` are read only under the verdicts that
 * judge sets them for. Bytes from the program, from dots and from the entries go through
 * visible(), so that a line end or control byte in them cannot break up the report's own lines.
 */
#include "wording.h"

#include "signals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Where in a text a byte stands: its line and column, both from 1.
struct place_t {
    std::size_t line;
    std::size_t column;
};

place_t place_of(const std::string& text, std::size_t index) {
    // An index past the text counts as its end, which keeps the iterator arithmetic below in
    // range. The place just after the last byte is a real case: it is where an output stops short.
    index = std::min(index, text.size());
    std::size_t line = 1 + static_cast<std::size_t>(std::count(
                               text.begin(), text.begin() + static_cast<long>(index), '\n'));
    std::size_t line_start = text.rfind('\n', index == 0 ? 0 : index - 1);
    line_start = index == 0 || line_start == std::string::npos ? 0 : line_start + 1;
    return {line, index - line_start + 1};
}

// The line of `text` that holds `index` and the one after it, each numbered and made visible,
// and a mark under the byte at `index`. Of a long line, the part around that byte is shown, and
// of the next its start. The lines before are left out: they are the same in both outputs, and
// the line shown starts early enough to hold what led to the difference.
std::vector<std::string> lines_around(const std::string& text, std::size_t index) {
    constexpr std::size_t shown_width = 60;
    place_t at = place_of(text, index);
    // How many columns of each line are left out before what is shown.
    std::size_t skipped = at.column > 40 ? at.column - 21 : 0;
    std::vector<std::string> shown;
    std::size_t start = 0;
    for (std::size_t line = 1; start <= text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        // `end` is one past the line end, so that the \n is part of the line shown and a
        // difference in it can be seen and marked.
        end = end == std::string::npos ? text.size() : end + 1;
        if (line >= at.line && line <= at.line + 1 && (start < text.size() || line == at.line)) {
            // Only the line with the byte is shifted; the next may be shorter than `skipped`. At
            // column 50, 29 columns are left out and the byte stands 21st in what is shown; up to
            // column 40 nothing is left out.
            std::size_t left = line == at.line ? start + skipped : start;
            // The width counts bytes of the text, before visible() writes some of them as two or
            // four characters, so the line in the report can come out longer.
            std::size_t right = std::min(left + shown_width, end);
            char number[16];
            static_cast<void>(
                std::snprintf(number, sizeof number, "%6zu %s", line, left > start ? "..." : ""));
            shown.push_back(number + visible(text.substr(left, right - left)) +
                            (right < end ? "..." : ""));
            if (line == at.line) {
                // The mark's column is measured on the text as shown, since a tab before the byte
                // takes two characters and a control byte four. The closing quote that visible()
                // adds stands just where the marked byte's own form begins, hence the one taken
                // off below.
                std::string before = number + visible(text.substr(left, index - left));
                shown.push_back(std::string(before.size() - 1, ' ') + "^");
            }
        }
        // Without this the loop would not end: `start` would stay at text.size(), which its
        // condition lets through.
        if (end == text.size()) {
            break;
        }
        start = end;
    }
    return shown;
}

// The words of one verdict, from the record and the judgement.
class telling_t {
  public:
    // Keeps references alone, so all six arguments must outlive the object. result_of makes it and
    // uses it within one expression, and `told` is the result that it then returns.
    telling_t(const record_t& record, const judgement_t& judged, const case_t& dialogue,
              const expected_t& expected, const settings_t& settings, result_t& told)
        : record(record), judged(judged), dialogue(dialogue), expected(expected),
          settings(settings), told(told) {}

    // A pass returns before the lines on limits and standard error, so what a passing program
    // wrote there is not told. For the other verdicts those lines come last, after the verdict's
    // own.
    void tell() {
        switch (judged.verdict) {
        case verdict_t::pass:
        case verdict_t::not_held:
            return;
        case verdict_t::differs:
            tell_difference();
            break;
        case verdict_t::too_much_output:
            tell_too_much_output();
            break;
        case verdict_t::hung:
            tell_hang();
            break;
        case verdict_t::crashed:
        case verdict_t::ended_early:
            tell_early_end();
            break;
        case verdict_t::prompt_not_shown:
            tell_prompt_not_shown();
            break;
        }
        // A crash over its memory has this in its summary already. Under another verdict, such as
        // a wrong byte that came first, the limit would otherwise go untold.
        if (judged.verdict != verdict_t::crashed && record.memory_past_limit) {
            told.details.push_back("it was stopped once its processes held more than --memory " +
                                   size_text(settings.memory));
        }
        if (judged.verdict != verdict_t::crashed && record.processes_past_limit) {
            told.details.push_back("it was stopped once it had more than --processes " +
                                   std::to_string(settings.processes) + " at once");
        }
        tell_errors();
    }

  private:
    // The entries that dots takes before it writes the byte at `at`, in the report's form.
    std::string entries_before(std::size_t at) const {
        std::string shown_entries;
        // A wait is the number of bytes dots has written when it comes to read that entry, so one
        // equal to `at` counts as before it. With waits of 10, 25 and 40, byte 25 or byte 30 has
        // two entries before it, and byte 24 has one.
        for (std::size_t k = 0; k < expected.waits.size() && expected.waits[k] <= at; ++k) {
            shown_entries += (shown_entries.empty() ? "" : " ") + visible(dialogue.entries[k]);
        }
        return shown_entries.empty() ? "none" : shown_entries;
    }

    void tell_difference() {
        std::size_t at = judged.at;
        // The place is counted in dots's output, not the program's. The two agree up to `at`, so
        // the line and column hold for both.
        place_t where = place_of(expected.output, at);
        told.summary = "differs at line " + std::to_string(where.line) + ", column " +
                       std::to_string(where.column) +
                       (at >= record.output.size() ? ": its output ends there" : "");
        told.details.push_back("entries sent before it: " + entries_before(at));
        told.details.push_back("expected (dots):");
        for (const std::string& line : lines_around(expected.output, at)) {
            told.details.push_back(line);
        }
        told.details.push_back("actual:");
        for (const std::string& line : lines_around(record.output, at)) {
            told.details.push_back(line);
        }
    }

    void tell_too_much_output() {
        // Up to the first byte past the cap: how much more came before the program was stopped
        // is the machine's.
        std::string output = record.output.substr(0, settings.max_output + 1);
        told.summary = "too much output: more than " + std::to_string(settings.max_output) +
                       " bytes, where it was stopped";
        told.details.push_back("the last of it:");
        told.details.push_back(
            "  " + visible(output.substr(output.size() > 200 ? output.size() - 200 : 0)));
    }

    void tell_hang() {
        const std::string& output = record.output;
        std::string why;
        switch (record.hang) {
        case hang_t::read_again:
            why = "it waited for more input after its last entry, where dots ends";
            break;
        case hang_t::processor:
            why = "it spent " + seconds_text(settings.timeout) +
                  " s of processor time after its last entry without ending";
            break;
        case hang_t::slept:
            why = "it slept " + seconds_text(settings.timeout) +
                  " s after its last entry without ending";
            break;
        // `none` shares the words of `wall`. These two name record.limit, the time this run was
        // given, where the cases above name --timeout itself.
        case hang_t::none:
        case hang_t::wall:
            why = "it did not end within " + seconds_text(record.limit) + " s of its last entry";
            break;
        }
        told.summary = "hung: " + why + ", and was stopped with all it started";
        told.details.push_back("its output ends: " +
                               visible(output.substr(output.size() > 80 ? output.size() - 80 : 0)));
    }

    void tell_early_end() {
        std::size_t taken = judged.taken;
        // `taken` is a count, so the last entry taken is at taken - 1, and zero needs words of its
        // own as there is no such entry.
        std::string after = taken == 0 ? "before its first entry"
                                       : "after entry " + std::to_string(taken) + ", " +
                                             visible(dialogue.entries[taken - 1]);
        std::string status = std::to_string(record.exit_status);
        // Memory is asked about first because judge calls a run crashed for it even where no
        // signal ended it, and then there would be no signal to name. Where both limits were
        // passed, the summary names memory alone.
        if (judged.verdict == verdict_t::crashed && record.memory_past_limit) {
            told.summary = "over its memory: its processes held more than --memory " +
                           size_text(settings.memory) + " " + after;
            told.details.push_back("a larger --memory gives it more");
        } else if (judged.verdict == verdict_t::crashed && record.processes_past_limit) {
            told.summary = "stopped for its processes: it had more than --processes " +
                           std::to_string(settings.processes) + " at once " + after;
            told.details.push_back("a larger --processes gives it more");
        } else if (judged.verdict == verdict_t::crashed) {
            told.summary = "crashed: ended by " + signal_name(record.signal) + " " + after;
        } else if (record.output.size() < expected.to_match) {
            told.summary = "ended early: it exited with status " + status +
                           " before its dialogue was over, " + after;
            // The output is shorter than to_match in this branch, so what follows its length in
            // dots's output is the text that was still to come, cut to 80 bytes.
            told.details.push_back("dots would go on: " +
                                   visible(expected.output.substr(record.output.size(), 80)));
        } else {
            // Its output was whole, but it ended without taking every entry that dots waits for.
            std::size_t next = judged.unread_entry;
            told.summary = "ended early: it exited with status " + status +
                           " without reading entry " + std::to_string(next + 1) + ", " +
                           visible(dialogue.entries[next]) + ", which dots waits for";
            // With three waits, entry index 2 is the final one, which dots reads after its answer;
            // index 1 is an earlier one that the program passed by.
            told.details.push_back(next + 1 == expected.waits.size()
                                       ? "the final wait is missing: a console window would close "
                                         "before the answer could be read"
                                       : "it went on without waiting for its input");
        }
    }

    void tell_prompt_not_shown() {
        std::size_t awaited = record.awaited;
        // `awaited` counts from 0. The awaited text is what dots writes between the entry before
        // and this one: with waits of 10 and 25, awaited 1 gives bytes 10 to 24. It must be below
        // waits.size().
        std::size_t from = awaited == 0 ? 0 : expected.waits[awaited - 1];
        std::size_t before = expected.waits[awaited];
        told.summary =
            "prompt not shown: before entry " + std::to_string(awaited + 1) + ", line " +
            std::to_string(place_of(expected.output, before).line) +
            (record.read_unprompted ? " had not come when the program began to read"
                                    : " did not come within " + seconds_text(settings.wait) + " s");
        told.details.push_back("awaited: " + visible(expected.output.substr(from, before - from)));
        // This can be said because judge comes to this verdict last, once the output, the way the
        // program ended and the input it left have all passed.
        told.details.push_back("once the rest of the input came, the whole output was dots's:");
        std::string program = file_name_of(settings.program.empty() ? "" : settings.program[0]);
        std::string last = file_name_of(settings.program.empty() ? "" : settings.program.back());
        // Prefixes take in names such as python3. The last argument is looked at too, for a script
        // started by its own name, and an empty command falls through to the words for C.
        if (program.compare(0, 4, "java") == 0 || ends_with(last, ".jar")) {
            told.details.push_back("the program keeps what it writes until it has read more; "
                                   "Java's PrintWriter and BufferedWriter do,");
            told.details.push_back("unless flush() comes before each read");
        } else if (program.compare(0, 6, "python") == 0 || ends_with(last, ".py")) {
            told.details.push_back("the program keeps what it writes until it has read more; "
                                   "Python's print does, where the output is no terminal,");
            told.details.push_back("unless print(..., flush=True) comes before each read");
        } else {
            told.details.push_back("the program keeps what it writes until it has read more; C's "
                                   "stdio does, where the output is no terminal,");
            told.details.push_back("unless fflush(stdout) comes before each read");
        }
    }

    static std::string file_name_of(const std::string& path) {
        // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole path is kept.
        return path.substr(path.rfind('/') + 1);
    }
    static bool ends_with(const std::string& text, const std::string& end) {
        // The sizes are compared first, as the subtraction would wrap for a text shorter than
        // `end`.
        return text.size() >= end.size() &&
               text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    void tell_errors() {
        if (record.errors.empty()) {
            return;
        }
        told.details.push_back("its standard error:");
        // At most 2048 bytes and 20 lines are shown, so that a flood of messages cannot bury the
        // verdict. What is beyond is dropped without a mark.
        std::string errors = record.errors.substr(0, 2048);
        std::size_t start = 0;
        for (int lines = 0; start < errors.size() && lines < 20; ++lines) {
            std::size_t end = errors.find('\n', start);
            end = end == std::string::npos ? errors.size() : end;
            told.details.push_back("  " + visible(errors.substr(start, end - start)));
            start = end + 1;
        }
    }

    const record_t& record;
    const judgement_t& judged;
    const case_t& dialogue;
    const expected_t& expected;
    const settings_t& settings;
    result_t& told;
};

} // namespace

result_t result_of(const record_t& record, const judgement_t& judged, const case_t& dialogue,
                   const expected_t& expected, const settings_t& settings) {
    result_t result;
    result.record = record;
    // The record is already copied, so the start error goes out with the result, while the verdict
    // keeps its default and `judged` is not looked at.
    if (!record.start_error.empty()) {
        return result;
    }
    result.verdict = judged.verdict;
    telling_t(record, judged, dialogue, expected, settings, result).tell();
    return result;
}

std::string visible(const std::string& text) {
    const char hex[] = "0123456789abcdef";
    std::string shown = "\"";
    for (char c : text) {
        // A plain char may be signed, and a byte such as 0xe9 would then be negative and give a
        // negative index into `hex`. As unsigned it gives digits 14 and 9, written \xe9.
        auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '"' || c == '\\') {
            shown += std::string("\\") + c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            shown += c;
        } else {
            shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
        }
    }
    return shown + "\"";
}

std::string size_text(long long bytes) {
    const char* const units[] = {"K", "M", "G", "T"};
    std::string unit;
    for (const char* next : units) {
        // Zero divides evenly by 1024 each time and would come out as "0T", so it stops at once.
        // 1536 stays "1536", since dividing it would lose the half.
        if (bytes == 0 || bytes % 1024 != 0) {
            break;
        }
        bytes /= 1024;
        unit = next;
    }
    return std::to_string(bytes) + unit;
}

std::string seconds_text(double seconds) {
    char text[64];
    for (int decimals = 0; decimals <= 15; ++decimals) {
        static_cast<void>(std::snprintf(text, sizeof text, "%.*f", decimals, seconds));
        // Reading the text back is the test for enough decimals: 1.25 fails as "1" and as "1.2",
        // then passes as "1.25".
        if (std::strtod(text, nullptr) == seconds) {
            return text;
        }
    }
    // A figure worked out from an option's, such as ten times --timeout 0.3, as 3 rather than as
    // 3.0000000000000004.
    static_cast<void>(std::snprintf(text, sizeof text, "%.15g", seconds));
    return text;
}

std::string entries_shown(const case_t& dialogue) {
    std::string shown;
    for (const std::string& entry : dialogue.entries) {
        // An empty `shown` means the first entry, and this holds even if that entry is empty,
        // since visible() gives at least its two quotes.
        shown += (shown.empty() ? "" : " ") + visible(entry);
    }
    return shown + (dialogue.input_ends ? " (then the input ends)" : "");
}
