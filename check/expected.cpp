#include "expected.h"

#include "console.h"
#include "dialogue.h"

#include <mutex>

namespace {

// dots's console is one, and the cases, the models and the shrinking of each group are worked
// out on it from threads of their own: one dialogue at a time.
std::mutex console_lock;

// Where the dialogue's output goes: into a text.
class text_sink_t : public output_sink_t {
  public:
    bool write(const char* bytes, std::size_t size) override {
        text.append(bytes, size);
        return true;
    }
    std::string text;
};

// The entries, each with its line end, one for each read, as a terminal gives what is typed; a
// read that asks for the next entry is dots waiting for it, and how much it has written then is
// kept. After the entries, the end of the input.
class entry_source_t : public input_source_t {
  public:
    entry_source_t(const std::vector<std::string>& entries, const text_sink_t& written)
        : entries(entries), written(written) {}

    long read(char* buffer, std::size_t size) override {
        if (next == entries.size()) {
            if (!result.reads_the_end) {
                result.reads_the_end = true;
                result.end_wait = written.text.size();
            }
            return 0;
        }
        if (at == 0) {
            result.waits.push_back(written.text.size());
        }
        std::string line = entries[next] + "\n";
        std::size_t part = std::min(size, line.size() - at);
        line.copy(buffer, part, at);
        at += part;
        if (at == line.size()) {
            at = 0;
            ++next;
        }
        return static_cast<long>(part);
    }

    // What the reads noted: the waits, and where the end was read.
    const expected_t& noted() const {
        return result;
    }

  private:
    expected_t result;
    const std::vector<std::string>& entries;
    const text_sink_t& written;
    std::size_t next = 0;
    std::size_t at = 0;
};

} // namespace

expected_t expected_of(const case_t& dialogue, const std::function<dialogue_end_t()>& hold) {
    std::lock_guard<std::mutex> guard(console_lock);
    text_sink_t written;
    entry_source_t source(dialogue.entries, written);
    console.restart(&source, written);
    dialogue_end_t end = hold();
    expected_t expected = source.noted();
    expected.output = written.text;
    expected.status = end.status;
    expected.errors = end.errors;
    expected.to_match = expected.output.size();
    if (matched_only_up_to_the_failure(dialogue.group)) {
        // Up to the read that met the end, or that took the entry that is not a number.
        expected.to_match = dialogue.group == group_t::ended_input || expected.waits.empty()
                                ? (expected.reads_the_end ? expected.end_wait : expected.to_match)
                                : expected.waits.back();
    }
    console.restart(nullptr, standard_output_sink());
    return expected;
}

expected_t expected_for(const case_t& dialogue) {
    return expected_of(dialogue, [] { return hold_dialogue(nullptr); });
}

std::string transcript_for(const case_t& dialogue) {
    std::lock_guard<std::mutex> guard(console_lock);
    text_sink_t shown;
    entry_source_t source(dialogue.entries, shown);
    console.restart(&source, shown);
    console.echo(true);
    hold_dialogue(nullptr);
    console.restart(nullptr, standard_output_sink());
    return shown.text;
}

std::vector<expected_t> expected_for_each(const std::vector<case_t>& cases) {
    std::vector<expected_t> expected;
    expected.reserve(cases.size());
    for (const case_t& each : cases) {
        expected.push_back(expected_for(each));
    }
    return expected;
}
