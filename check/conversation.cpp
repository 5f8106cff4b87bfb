#include "conversation.h"

#include "machine.h"
#include "verdict.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

namespace {

using clock = child_process_t::clock;

// Gives a setting in seconds as clock's own duration, so that it can be added to clock::now() to
// make a deadline.
clock::duration seconds(double value) {
    return std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(value));
}

// Whether two looks in a row find the program in a read of its input with nothing sent left for
// it to read.
bool reads_unanswered(const activity_t& before, const activity_t& now) {
    return before.reading_input && now.reading_input && !now.input_pending;
}

class conversation_t {
  public:
    conversation_t(const case_t& dialogue, const expected_t& expected, const settings_t& settings,
                   console_kind console)
        : dialogue(dialogue), expected(expected), settings(settings),
          on_terminal(console == console_kind::terminal), child(options_for(settings, console)) {}

    record_t hold() {
        auto started = clock::now();
        record.start_error = child.start_error();
        if (!record.start_error.empty()) {
            return record;
        }
        record.in_time = send_entries();
        if (!record.in_time) {
            // The rest of the input at once, so that a program that holds its prompts back
            // still shows whether the rest of its dialogue is right.
            for (std::size_t k = record.awaited; k < expected.waits.size(); ++k) {
                send(k);
            }
        }
        if (dialogue.input_ends) {
            child.close_input();
        }
        await_the_end();
        take_in();
        if (differs() && !child.ended()) {
            settle(differs_at);
        }
        record.ended = child.ended();
        child.stop();
        record.left_running = record.ended && child.left_running();
        child.wait_for_end(clock::now() + std::chrono::seconds(1));
        // Where its output stops short of dots's, a prompt that came on standard error after it
        // is one that a person at the terminal saw.
        take_in();
        if (!differs() && shown.size() < expected.to_match) {
            take_prompt_from_errors(shown.size());
        }
        look();
        record.output = std::move(shown);
        record.errors = errors_apart();
        record.exit_status = child.exit_status();
        record.signal = child.signal();
        record.output_past_limit = child.output_past_limit();
        record.memory_past_limit = child.memory_past_limit();
        record.processes_past_limit = child.processes_past_limit();
        told_by_the_box();
        record.unread_input = child.unread_input();
        record.seconds = std::chrono::duration<double>(clock::now() - started).count();
        return record;
    }

  private:
    static child_options_t options_for(const settings_t& settings, console_kind console) {
        child_options_t options;
        options.argv = settings.box.command;
        options.argv.insert(options.argv.end(), settings.program.begin(), settings.program.end());
        options.descriptor_3_text = settings.box.arguments;
        options.starters = settings.box.starters;
        options.console = console;
        options.plain_terminal = true;
        options.watch_unread_input = true;
        options.limits = {60, settings.memory, 64LL << 20, true, settings.processes};
        options.output_limit = settings.max_output;
        options.errors_limit = 64 << 10;
        return options;
    }

    // A program that the box could not start is told as one that could not be run: dots-check
    // starts it there, and says why on standard error, before the program writes anything.
    void told_by_the_box() {
        const std::string told = "dots-check: cannot run: ";
        const std::string& errors = record.errors;
        if (!settings.box.command.empty() && record.output.empty() && record.ended &&
            record.exit_status == 127 && errors.compare(0, told.size(), told) == 0) {
            record.start_error = errors.substr(told.size(), errors.find('\n') - told.size());
        }
    }

    // Once the program has gone wrong, what it writes without waiting for input is kept too, for
    // the report and the transcript: the two lines after the one that differs, until it ends. The
    // wait is told by what the program does, not by the clock, so that a program descheduled
    // between two lines on a loaded machine is shown as on a quiet one: it ends once the program
    // reads its input with nothing left to read, or sleeps, or runs, a quarter of a second
    // without writing them (on systems that do not tell, a quarter of a second of wall time), or
    // has written more after the difference than is of any use.
    void settle(std::size_t at) {
        constexpr double moment = 0.25;
        // Counted as the output grows, which it does only at its end here: a line without end
        // would else be read again whole at each look.
        std::size_t counted = std::min(at, shown.size());
        long lines = 0;
        auto lines_after = [&] {
            look();
            lines += std::count(shown.begin() + static_cast<long>(counted), shown.end(), '\n');
            counted = shown.size();
            return lines;
        };
        // Looks closer together than the prompts' wait: a program that differed has most often
        // gone on to read, and each failing case would otherwise wait a tenth of a second.
        constexpr double between = 0.005;
        activity_t start = child.activity();
        double asleep = 0;
        wait_until(
            seconds(start.known ? settings.wait : moment),
            [&] {
                return child.ended() || child.output_past_limit() || lines_after() >= 3 ||
                       shown.size() > at + of_use_past;
            },
            [&](const activity_t& before, const activity_t& now) {
                asleep = before.running || now.running || now.reading_input ? 0 : asleep + between;
                // Where the input has ended, a read returns that end, however long a loaded
                // machine takes to run the program again, woken but still in its read: it will
                // go on.
                bool waits = !dialogue.input_ends && reads_unanswered(before, now) && !now.running;
                record.waited_out =
                    !waits && (asleep >= moment || now.cpu_seconds - start.cpu_seconds >= moment);
                return waits || record.waited_out;
            },
            seconds(between));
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
    bool take_prompt_from_errors(std::size_t at) {
        if (!on_terminal || settings.crlf) {
            return false;
        }
        std::size_t until = expected.to_match;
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
        take_from_errors(at, found, prompt.size());
        return true;
    }

    // What came on standard error from `from`, `size` bytes, taken into the output at `at`, as
    // a prompt that a person at the terminal saw there.
    void take_from_errors(std::size_t at, std::size_t from, std::size_t size) {
        shown.insert(at, child.errors(), from, size);
        from_errors += size;
        errors_seen = from + size;
        taken.emplace_back(from, size);
        record.prompts_on_errors = true;
    }

    // On a terminal, where the program reads without dots's prompt shown, a line begun on
    // standard error since the last entry and not ended is the prompt that a person at it sees:
    // another than dots's, taken into the output where it stops, so that it differs there as it
    // does over pipes. True where it then differs.
    bool take_other_prompt_from_errors() {
        if (!on_terminal || settings.crlf || !record.read_unprompted) {
            return false;
        }
        const std::string& errors = child.errors();
        std::size_t line_end = errors.rfind('\n');
        std::size_t from =
            line_end == std::string::npos || line_end < errors_seen ? errors_seen : line_end + 1;
        if (from >= errors.size()) {
            return false;
        }
        look();
        take_from_errors(shown.size(), from, errors.size() - from);
        take_in();
        return differs();
    }

    // Standard error without what was taken from it as prompts: they are in the output.
    std::string errors_apart() const {
        std::string apart;
        std::size_t from = 0;
        for (const auto& [start, size] : taken) {
            apart += child.errors().substr(from, start - from);
            from = start + size;
        }
        return apart + child.errors().substr(from);
    }

    // Takes in what the program has written since the last look, and a prompt that came on
    // standard error where a person sees it, and finds the first byte of it that is not dots's,
    // within what it must match: `differs_at`, or npos.
    void take_in() {
        look();
        for (;;) {
            differs_at = first_difference(shown, dialogue, expected, checked);
            checked = std::min(differs_at, std::min(shown.size(), expected.to_match));
            if (differs_at >= std::min(shown.size(), expected.to_match) ||
                !take_prompt_from_errors(differs_at)) {
                return;
            }
        }
    }
    // As of the last take_in().
    bool differs() const {
        return differs_at != std::string::npos;
    }
    // Whether the dialogue stops here, having gone wrong: a case read whole goes on past that.
    bool stops_at_a_difference() const {
        return differs() && !settings.whole_transcript;
    }

    void send(std::size_t k) {
        look();
        record.sent.push_back({shown.size(), child.errors().size(), dialogue.entries[k]});
        child.send(dialogue.entries[k] + "\n");
        errors_seen = child.errors().size();
    }

    // Pumps until `done` says so, and tells whether it did: up to `limit` of wall time, or, where
    // the system tells what the program does, until two looks in a row, `between` apart (50 ms)
    // and with no output between them, find it `hopeless`.
    bool wait_until(clock::duration limit, const std::function<bool()>& done,
                    const std::function<bool(const activity_t&, const activity_t&)>& hopeless,
                    clock::duration between = std::chrono::milliseconds(50)) {
        auto until = clock::now() + limit;
        activity_t before;
        std::size_t written = 0;
        for (;;) {
            if (child.pump(std::min(until, clock::now() + between), done)) {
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
        record.limit = start.known ? 10 * settings.timeout : settings.timeout;
        bool came = wait_until(
            seconds(record.limit),
            [&] {
                take_in();
                return child.ended() || child.output_past_limit() || stops_at_a_difference();
            },
            [&](const activity_t& before, const activity_t& now) {
                asleep = before.running || now.running || now.reading_input ? 0 : asleep + 0.05;
                // A pipe's end of input may come late: a program that another thread starts
                // holds a copy of its writing end for a moment, between its fork and its exec.
                bool input_closed = dialogue.input_ends && !on_terminal;
                if (reads_unanswered(before, now) && !input_closed) {
                    record.hang = hang_t::read_again;
                } else if (now.cpu_seconds - start.cpu_seconds >= settings.timeout) {
                    record.hang = hang_t::processor;
                } else if (asleep >= settings.timeout) {
                    record.hang = hang_t::slept;
                }
                return record.hang != hang_t::none;
            });
        if (!came && record.hang == hang_t::none) {
            record.hang = hang_t::wall;
        }
    }

    // An entry goes once the program waits for it, in a read with nothing left to read, where
    // the system tells: all it writes before that read has come by then, however soon or late a
    // line arrives. So a program that writes a line more before it reads differs there on every
    // run, and one that a blank line ends has ended before the next entry goes, on every run,
    // rather than as the lines and its reads happen to meet. A program that does not come to a
    // read within the prompts' wait, however loaded the machine, is sent the entry all the same,
    // as it has shown its prompt; one that differs meanwhile is told so. The looks are a few
    // milliseconds apart, each a poll that reaps the program if it has ended.
    void await_a_read() {
        auto until = clock::now() + seconds(settings.wait);
        for (;;) {
            activity_t seen = child.input_activity();
            child.take_what_has_come();
            // A read seen since the last entry went: on a terminal, the entry reaches the
            // program's input by the kernel's own work, and until then the program may be seen in
            // the read that the entry will answer, with nothing counted as left to read.
            bool read_since = record.sent.empty() || seen.bytes_read > read_when_sent;
            // A program on its way out, its files closed but not yet reaped, is not told by the
            // system any more: where it was, that is no sign that the system does not tell.
            told_before = told_before || seen.known;
            if (seen.reading_input && !seen.input_pending && read_since) {
                read_when_sent = seen.bytes_read;
                return;
            }
            take_in();
            if ((!seen.known && !told_before) || child.ended() || clock::now() >= until ||
                stops_at_a_difference() || child.output_past_limit()) {
                return;
            }
            child.pump(std::min(until, clock::now() + std::chrono::milliseconds(2)),
                       [] { return false; });
        }
    }

    // Sends each entry once the program has shown all that comes before it. False when a prompt
    // did not come in time; true when every entry went, or the program ended or went wrong first.
    bool send_entries() {
        for (std::size_t& awaited = record.awaited; awaited < expected.waits.size(); ++awaited) {
            std::size_t before = std::min(expected.waits[awaited], expected.to_match);
            bool came = wait_until(
                seconds(settings.wait),
                [&] {
                    take_in();
                    return stops_at_a_difference() || shown.size() >= before || child.ended() ||
                           child.output_past_limit() || take_prompt_from_errors(shown.size());
                },
                [&](const activity_t& then, const activity_t& now) {
                    record.read_unprompted = reads_unanswered(then, now);
                    return record.read_unprompted;
                });
            take_in();
            if (stops_at_a_difference() || child.ended() || child.output_past_limit()) {
                return true;
            }
            if (!came) {
                // Where it went wrong, as over pipes; read whole, the rest is sent at once, as
                // over pipes too.
                return take_other_prompt_from_errors() && !settings.whole_transcript;
            }
            await_a_read();
            take_in();
            if (stops_at_a_difference() || child.ended() || child.output_past_limit()) {
                return true;
            }
            send(awaited);
        }
        return true;
    }

    const case_t& dialogue;
    const expected_t& expected;
    const settings_t& settings;
    bool on_terminal;
    child_process_t child;
    record_t record;
    std::string shown;
    // How much of `shown` is known to be dots's, and where it first is not, as of the last
    // take_in().
    std::size_t checked = 0;
    std::size_t differs_at = std::string::npos;
    // How much of `shown` came on standard error, as prompts, and how much of standard error had
    // come when the last entry went.
    std::size_t from_errors = 0;
    std::size_t errors_seen = 0;
    // What the program had read when the last entry went, and whether the system has told what
    // it does.
    long long read_when_sent = 0;
    bool told_before = false;
    // Where each prompt taken from standard error stood in it, and its size, in order.
    std::vector<std::pair<std::size_t, std::size_t>> taken;
};

} // namespace

// Programs at once, as many as the caller's limit on processes has room for, each with all the
// processes it may have and, in a box, bwrap's two and dots-check's own there: the limit counts
// them all, so that otherwise one program's fork bomb would take another's processes, and the
// same program get other reports on other runs. For all the run's dialogues, held and shrunk.
class program_slots_t {
  public:
    explicit program_slots_t(int count) : free(count) {}
    void take() {
        std::unique_lock<std::mutex> guard(lock);
        freed.wait(guard, [this] { return free > 0; });
        --free;
    }
    void give_back() {
        {
            std::lock_guard<std::mutex> guard(lock);
            ++free;
        }
        freed.notify_one();
    }

  private:
    std::mutex lock;
    std::condition_variable freed;
    int free;
};

record_t converse(const case_t& dialogue, const expected_t& expected, const settings_t& settings,
                  console_kind console) {
    static program_slots_t slots(programs_within_the_process_limit(settings.processes + 3));
    slots.take();
    struct given_back_t {
        program_slots_t& slots;
        ~given_back_t() {
            slots.give_back();
        }
    } given_back{slots};
    return conversation_t(dialogue, expected, settings, console).hold();
}

std::string transcript_of(const record_t& record) {
    std::string shown;
    std::size_t from = 0;
    for (const sent_entry_t& entry : record.sent) {
        std::size_t at = std::min(entry.at, record.output.size());
        shown += safe_on_a_terminal(record.output.substr(from, at - from)) +
                 safe_on_a_terminal(entry.text) + "\n";
        from = at;
    }
    return shown + safe_on_a_terminal(record.output.substr(from));
}

std::string safe_on_a_terminal(const std::string& text) {
    const char hex[] = "0123456789abcdef";
    std::string shown;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\t' || (byte >= 0x20 && byte < 0x7f)) {
            shown += c;
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            shown += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
        }
    }
    return shown;
}
