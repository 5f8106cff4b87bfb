#include "conversation.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>

namespace {

using clock = child_process_t::clock;

clock::duration seconds(double value) {
    return std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(value));
}

// Where in a text a byte stands: its line and column, both from 1.
struct place_t {
    std::size_t line;
    std::size_t column;
};

// Seconds as a person writes them: 2, 0.5, 1.25.
std::string seconds_text(double value) {
    char text[32];
    static_cast<void>(std::snprintf(text, sizeof text, "%g", value));
    return text;
}

place_t place_of(const std::string& text, std::size_t index) {
    index = std::min(index, text.size());
    std::size_t line = 1 + static_cast<std::size_t>(std::count(
                               text.begin(), text.begin() + static_cast<long>(index), '\n'));
    std::size_t line_start = text.rfind('\n', index == 0 ? 0 : index - 1);
    line_start = index == 0 || line_start == std::string::npos ? 0 : line_start + 1;
    return {line, index - line_start + 1};
}

// The lines of `text` around the one that holds `index`, each numbered and made visible, and a
// mark under the byte at `index`. Of a long line, the part around that byte is shown, and of the
// others their start.
std::vector<std::string> lines_around(const std::string& text, std::size_t index) {
    constexpr std::size_t shown_width = 60;
    place_t at = place_of(text, index);
    // How many columns of each line are left out before what is shown.
    std::size_t skipped = at.column > 40 ? at.column - 21 : 0;
    std::vector<std::string> shown;
    std::size_t start = 0;
    for (std::size_t line = 1; start <= text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        if (line + 2 >= at.line && line <= at.line + 2 &&
            (start < text.size() || line == at.line)) {
            std::size_t left = line == at.line ? start + skipped : start;
            std::size_t right = std::min(left + shown_width, end);
            char number[16];
            static_cast<void>(
                std::snprintf(number, sizeof number, "%6zu %s", line, left > start ? "..." : ""));
            shown.push_back(number + visible(text.substr(left, right - left)) +
                            (right < end ? "..." : ""));
            if (line == at.line) {
                std::string before = number + visible(text.substr(left, index - left));
                shown.push_back(std::string(before.size() - 1, ' ') + "^");
            }
        }
        if (end == text.size()) {
            break;
        }
        start = end;
    }
    return shown;
}

class conversation_t {
  public:
    conversation_t(const case_t& dialogue, const expected_t& expected, const settings_t& settings,
                   console_kind console)
        : dialogue(dialogue), expected(expected), settings(settings),
          on_terminal(console == console_kind::terminal), child(options_for(settings, console)) {}

    result_t hold() {
        auto started = clock::now();
        result.start_error = child.start_error();
        if (!result.start_error.empty()) {
            return result;
        }
        bool in_time = send_entries();
        if (!in_time) {
            // The rest of the input at once, so that a program that holds its prompts back
            // still shows whether the rest of its dialogue is right.
            for (std::size_t k = awaited; k < expected.waits.size(); ++k) {
                send(k);
            }
        }
        if (dialogue.input_ends) {
            child.close_input();
        }
        await_the_end();
        if (differs() && !child.ended()) {
            settle(difference());
        }
        bool ended = child.ended();
        child.stop();
        result.left_running = ended && child.left_running();
        child.wait_for_end(clock::now() + std::chrono::seconds(1));
        look();
        judge(ended, in_time);
        result.output = shown;
        result.seconds = std::chrono::duration<double>(clock::now() - started).count();
        return result;
    }

  private:
    static child_options_t options_for(const settings_t& settings, console_kind console) {
        child_options_t options;
        options.argv = settings.program;
        options.console = console;
        options.plain_terminal = true;
        options.watch_unread_input = true;
        options.limits = {60, settings.memory, 64LL << 20, true};
        options.output_limit = settings.max_output;
        options.errors_limit = 64 << 10;
        return options;
    }

    // Once the program has gone wrong, what it writes without waiting for input is kept too, for
    // the report and the transcript: the two lines after the one that differs, until it ends. The
    // wait is told by what the program does, not by the clock, so that a program descheduled
    // between two lines on a loaded machine is shown as on a quiet one: it ends once the program
    // reads its input with nothing left to read, or sleeps, or runs, a quarter of a second
    // without writing them (on systems that do not tell, a quarter of a second of wall time).
    void settle(std::size_t at) {
        constexpr double moment = 0.25;
        auto lines_after = [&] {
            look();
            return std::count(shown.begin() + static_cast<long>(std::min(at, shown.size())),
                              shown.end(), '\n');
        };
        activity_t start = child.activity();
        double asleep = 0;
        wait_until(
            seconds(start.known ? settings.wait : moment),
            [&] { return child.ended() || child.output_past_limit() || lines_after() >= 3; },
            [&](const activity_t& before, const activity_t& now) {
                asleep = before.running || now.running || now.reading_input ? 0 : asleep + 0.05;
                return (before.reading_input && now.reading_input && !now.input_pending) ||
                       asleep >= moment || now.cpu_seconds - start.cpu_seconds >= moment;
            });
    }

    void look() {
        if (settings.crlf) {
            shown = without_crlf(child.output());
        } else if (shown.size() != child.output().size() + from_errors) {
            shown.append(child.output(), shown.size() - from_errors, std::string::npos);
        }
    }

    // On a terminal, a prompt that the program writes to standard error, as CPython's input()
    // does there, is what a person at it sees. Where the output lacks what dots shows from `at`
    // to where it next reads (or meets the end of the input), within a line, and that came on
    // standard error since the last entry, it is taken into the output there. Whole lines on
    // standard error stay apart, as over pipes.
    bool prompt_on_errors(std::size_t at) {
        if (!on_terminal || settings.crlf) {
            return false;
        }
        std::size_t until = expected.held;
        for (std::size_t wait : expected.waits) {
            if (wait > at) {
                until = std::min(until, wait);
                break;
            }
        }
        if (until <= at) {
            return false;
        }
        std::string prompt = expected.output.substr(at, until - at);
        std::size_t found = child.errors().find(prompt, errors_seen);
        if (prompt.find('\n') != std::string::npos || found == std::string::npos) {
            return false;
        }
        shown.insert(at, prompt);
        from_errors += prompt.size();
        errors_seen = found + prompt.size();
        result.prompts_on_errors = true;
        return true;
    }

    // The first byte of what the program has written that is not dots's, within what it is held
    // to, or npos.
    std::size_t difference() {
        look();
        for (; checked < std::min(shown.size(), expected.held); ++checked) {
            if (shown[checked] != expected.output[checked] && !prompt_on_errors(checked)) {
                return checked;
            }
        }
        // Past all that dots writes, a byte more is one too many.
        bool whole = !held_only_up_to_the_failure(dialogue.group);
        return whole && shown.size() > expected.output.size() ? expected.output.size()
                                                              : std::string::npos;
    }
    bool differs() {
        return difference() != std::string::npos;
    }

    void send(std::size_t k) {
        look();
        result.sent.push_back({shown.size(), dialogue.entries[k]});
        child.send(dialogue.entries[k] + "\n");
        errors_seen = child.errors().size();
    }

    // Pumps until `done` says so, and tells whether it did: up to `limit` of wall time, or, where
    // the system tells what the program does, until two looks in a row, 50 ms apart and with no
    // output between them, find it `hopeless`.
    bool wait_until(clock::duration limit, const std::function<bool()>& done,
                    const std::function<bool(const activity_t&, const activity_t&)>& hopeless) {
        auto until = clock::now() + limit;
        activity_t before;
        std::size_t written = 0;
        for (;;) {
            if (child.pump(std::min(until, clock::now() + std::chrono::milliseconds(50)), done)) {
                return true;
            }
            if (child.ended() || clock::now() >= until) {
                return done();
            }
            // What the program wrote before it was seen is read after the look, so that a
            // prompt written just before a read is not missed.
            activity_t seen = child.activity();
            child.take_what_has_come();
            if (done()) {
                return true;
            }
            if (seen.known && before.known && written == child.output().size() &&
                hopeless(before, seen)) {
                return false;
            }
            before = seen;
            written = child.output().size();
        }
    }

    // After the last entry, or the end of the input: until the program ends or goes wrong, as
    // long as it is working towards its end.
    void await_the_end() {
        activity_t start = child.activity();
        double asleep = 0;
        auto limit = seconds(start.known ? 10 * settings.timeout : settings.timeout);
        bool came = wait_until(
            limit,
            [&] {
                return child.ended() || child.output_past_limit() ||
                       (differs() && !settings.whole_transcript);
            },
            [&](const activity_t& before, const activity_t& now) {
                asleep = before.running || now.running || now.reading_input ? 0 : asleep + 0.05;
                // A pipe's end of input may come late: a program that another thread starts
                // holds a copy of its writing end for a moment, between its fork and its exec.
                bool input_closed = dialogue.input_ends && !on_terminal;
                if (before.reading_input && now.reading_input && !now.input_pending &&
                    !input_closed) {
                    hang = "it waited for more input after its last entry, where dots ends";
                } else if (now.cpu_seconds - start.cpu_seconds >= settings.timeout) {
                    hang = "it spent " + seconds_text(settings.timeout) +
                           " s of processor time after its last entry without ending";
                } else if (asleep >= settings.timeout) {
                    hang = "it slept " + seconds_text(settings.timeout) +
                           " s after its last entry without ending";
                }
                return !hang.empty();
            });
        if (!came && hang.empty()) {
            hang = "it did not end within " +
                   seconds_text(std::chrono::duration<double>(limit).count()) +
                   " s of its last entry";
        }
    }

    // Sends each entry once the program has shown all that comes before it. False when a prompt
    // did not come in time; true when every entry went, or the program ended or went wrong first.
    bool send_entries() {
        for (awaited = 0; awaited < expected.waits.size(); ++awaited) {
            std::size_t before = std::min(expected.waits[awaited], expected.held);
            bool came = wait_until(
                seconds(settings.wait),
                [&] {
                    return (differs() && !settings.whole_transcript) || shown.size() >= before ||
                           child.ended() || child.output_past_limit() ||
                           prompt_on_errors(shown.size());
                },
                [&](const activity_t& then, const activity_t& now) {
                    read_unprompted = then.reading_input && now.reading_input && !now.input_pending;
                    return read_unprompted;
                });
            if ((differs() && !settings.whole_transcript) || child.ended() ||
                child.output_past_limit()) {
                return true;
            }
            if (!came) {
                return false;
            }
            send(awaited);
        }
        return true;
    }

    void judge(bool ended, bool in_time);
    std::string entries_before(std::size_t at) const;
    std::size_t first_entry_unread() const;
    void tell_difference(std::size_t at);
    void tell_early_end();
    void tell_errors();

    const case_t& dialogue;
    const expected_t& expected;
    const settings_t& settings;
    bool on_terminal;
    child_process_t child;
    result_t result;
    std::string shown;
    std::size_t checked = 0;
    // How much of `shown` came on standard error, as prompts, and how much of standard error had
    // come when the last entry went.
    std::size_t from_errors = 0;
    std::size_t errors_seen = 0;
    // Why the program was taken as hung, once it was.
    std::string hang;
    // Whether the program was seen reading its input while a prompt had not come.
    bool read_unprompted = false;
    // The entries sent, or the one that was awaited when the program went wrong or ended.
    std::size_t awaited = 0;
};

void conversation_t::judge(bool ended, bool in_time) {
    bool whole = !held_only_up_to_the_failure(dialogue.group);
    std::size_t at = difference();
    if (at == std::string::npos && shown.size() < expected.held && prompt_on_errors(shown.size())) {
        at = difference();
    }
    // Each branch reads only what the program wrote, how it ended and what it left unread, never
    // which of it and the checker came first: a program that does the same on the same input is
    // told the same on every run. Its first wrong byte decides, where it came before the cap on
    // output, however fast the program goes on writing after it.
    std::size_t reached_last_wait =
        expected.waits.empty() ? 0 : std::min(expected.waits.back(), expected.held);
    if (at != std::string::npos && at < settings.max_output) {
        tell_difference(at);
    } else if (child.output_past_limit()) {
        result.verdict = verdict_t::too_much_output;
        result.summary = "too much output: more than " + std::to_string(settings.max_output) +
                         " bytes, where it was stopped";
        result.details.push_back("the last of it:");
        std::string tail = shown.substr(shown.size() > 200 ? shown.size() - 200 : 0);
        result.details.push_back("  " + visible(tail));
    } else if (!ended) {
        result.verdict = verdict_t::hung;
        result.summary = "hung: " + hang + ", and was stopped with all it started";
        result.details.push_back("its output ends: " +
                                 visible(shown.substr(shown.size() > 80 ? shown.size() - 80 : 0)));
    } else if (child.signal() == 0 && shown.size() < expected.held &&
               shown.size() >= reached_last_wait) {
        // It had every entry, and its output stops short of dots's.
        tell_difference(shown.size());
    } else if (child.signal() != 0 || shown.size() < expected.held ||
               (whole &&
                (child.unread_input() > 0 || result.sent.size() < expected.waits.size()))) {
        tell_early_end();
    } else if (!in_time) {
        result.verdict = verdict_t::prompt_not_shown;
        std::size_t from = awaited == 0 ? 0 : expected.waits[awaited - 1];
        std::size_t before = expected.waits[awaited];
        result.summary =
            "prompt not shown: before entry " + std::to_string(awaited + 1) + ", line " +
            std::to_string(place_of(expected.output, before).line) +
            (read_unprompted ? " had not come when the program began to read"
                             : " did not come within " + seconds_text(settings.wait) + " s");
        result.details.push_back("awaited: " +
                                 visible(expected.output.substr(from, before - from)));
        result.details.push_back("once the rest of the input came, the whole output was dots's:");
        result.details.push_back("the program keeps what it writes until it has read more; C's "
                                 "stdio does, where the output is no terminal,");
        result.details.push_back("unless fflush(stdout) comes before each read");
    }
    if (result.verdict != verdict_t::pass) {
        tell_errors();
    }
}

// The entries that dots takes before it writes the byte at `at`, in the report's form.
std::string conversation_t::entries_before(std::size_t at) const {
    std::string shown_entries;
    for (std::size_t k = 0; k < expected.waits.size() && expected.waits[k] <= at; ++k) {
        shown_entries += (shown_entries.empty() ? "" : " ") + visible(dialogue.entries[k]);
    }
    return shown_entries.empty() ? "none" : shown_entries;
}

void conversation_t::tell_difference(std::size_t at) {
    result.verdict = verdict_t::differs;
    place_t where = place_of(expected.output, at);
    result.summary = "differs at line " + std::to_string(where.line) + ", column " +
                     std::to_string(where.column) +
                     (at >= shown.size() ? ": its output ends there" : "");
    result.details.push_back("entries sent before it: " + entries_before(at));
    result.details.push_back("expected (dots):");
    for (const std::string& line : lines_around(expected.output, at)) {
        result.details.push_back(line);
    }
    result.details.push_back("actual:");
    for (const std::string& line : lines_around(shown, at)) {
        result.details.push_back(line);
    }
}

// The first entry the program did not take: the one its first unread byte belongs to, or the
// first that had not gone to it when it ended.
std::size_t conversation_t::first_entry_unread() const {
    auto left = static_cast<std::size_t>(std::max(0L, child.unread_input()));
    std::size_t next = result.sent.size();
    while (next > 0 && left > 0) {
        --next;
        std::size_t size = result.sent[next].text.size() + 1;
        left -= std::min(left, size);
    }
    return next;
}

void conversation_t::tell_early_end() {
    // Where the program stopped, told from its output alone: the entries that dots would have
    // taken by the time it had written as much.
    std::size_t taken = 0;
    while (taken < expected.waits.size() &&
           std::min(expected.waits[taken], expected.held) <= shown.size()) {
        ++taken;
    }
    taken = std::min(taken, dialogue.entries.size());
    std::string after = taken == 0 ? "before its first entry"
                                   : "after entry " + std::to_string(taken) + ", " +
                                         visible(dialogue.entries[taken - 1]);
    if (child.signal() != 0) {
        result.verdict = verdict_t::crashed;
        result.summary = "crashed: ended by " + signal_name(child.signal()) + " " + after;
    } else if (shown.size() < expected.held) {
        result.verdict = verdict_t::ended_early;
        result.summary = "ended early: it exited with status " +
                         std::to_string(child.exit_status()) + " before its dialogue was over, " +
                         after;
        result.details.push_back("dots would go on: " +
                                 visible(expected.output.substr(shown.size(), 80)));
    } else {
        // Its output was whole, but it ended without taking every entry that dots waits for.
        result.verdict = verdict_t::ended_early;
        std::size_t next = std::min(first_entry_unread(), dialogue.entries.size() - 1);
        result.summary = "ended early: it exited with status " +
                         std::to_string(child.exit_status()) + " without reading entry " +
                         std::to_string(next + 1) + ", " + visible(dialogue.entries[next]) +
                         ", which dots waits for";
        result.details.push_back(next + 1 == expected.waits.size()
                                     ? "the final wait is missing: a console window would close "
                                       "before the answer could be read"
                                     : "it went on without waiting for its input");
    }
    if (settings.memory > 0 && child.peak_memory_kib() * 1024LL * 2 >= settings.memory) {
        result.details.push_back("it was held to --memory " + size_text(settings.memory) +
                                 ", and had taken " + std::to_string(child.peak_memory_kib()) +
                                 " KiB: a larger --memory gives it more");
    }
}

void conversation_t::tell_errors() {
    if (child.errors().empty()) {
        return;
    }
    result.details.push_back("its standard error:");
    std::string errors = child.errors().substr(0, 2048);
    std::size_t start = 0;
    for (int lines = 0; start < errors.size() && lines < 20; ++lines) {
        std::size_t end = errors.find('\n', start);
        end = end == std::string::npos ? errors.size() : end;
        result.details.push_back("  " + visible(errors.substr(start, end - start)));
        start = end + 1;
    }
}

} // namespace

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
    }
    return "";
}

result_t converse(const case_t& dialogue, const expected_t& expected, const settings_t& settings,
                  console_kind console) {
    return conversation_t(dialogue, expected, settings, console).hold();
}

std::string size_text(long long bytes) {
    const char* const units[] = {"K", "M", "G", "T"};
    std::string unit;
    for (const char* next : units) {
        if (bytes == 0 || bytes % 1024 != 0) {
            break;
        }
        bytes /= 1024;
        unit = next;
    }
    return std::to_string(bytes) + unit;
}

std::string visible(const std::string& text) {
    const char hex[] = "0123456789abcdef";
    std::string shown = "\"";
    for (char c : text) {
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

std::string transcript_of(const result_t& result) {
    std::string shown;
    std::size_t from = 0;
    for (const sent_entry_t& entry : result.sent) {
        std::size_t at = std::min(entry.at, result.output.size());
        shown += result.output.substr(from, at - from) + entry.text + "\n";
        from = at;
    }
    return shown + result.output.substr(from);
}
