#pragma once

#include "number_reader.h"
#include "writer.h"

#include <cstddef>
#include <string>

// Standard output, as write_standard_output takes it.
output_sink_t& standard_output_sink() noexcept;

// Ends a message's line, and sends out all that has been written.
struct end_line_t {};
constexpr end_line_t end_line{};

// The dialogue's console: prompts and messages out, numbers in.
//
// What is written is gathered and goes out before every read, so that each prompt is on screen
// when its entry is awaited, and at the end of each message line. Numbers are read by a
// number_reader_t straight from the bytes that have come. A read that fails leaves the console
// failed, and once failed, or once the input has ended, every later read fails at once without
// taking input or touching its target. Once the output has failed, the input gives its end: with
// no one to see the prompts, the dialogue must run to its end at once rather than wait.
class console_t {
  public:
    // On standard input where `test_source` is null.
    console_t(input_source_t* test_source, output_sink_t& output) noexcept;
    console_t(const console_t&) = delete;
    console_t& operator=(const console_t&) = delete;

    template <class T> console_t& operator<<(const T& text_or_number) {
        output << text_or_number;
        return *this;
    }
    console_t& operator<<(end_line_t) {
        output << '\n';
        output.flush();
        return *this;
    }
    console_t& operator>>(int& value);
    console_t& operator>>(float& value);
    void flush() {
        output.flush();
    }
    // Writes each entry after its prompt as it is read, line by line, as a terminal shows what is
    // typed: so that a run fed by a pipe reads as a typed one.
    void echo(bool on) {
        echoing = on;
        input.line_at_a_time(on);
    }

    // Whether a read has failed, as it did for every read after it.
    bool fail() const {
        return failed;
    }
    // Why the reads failed, such as "not a number: "abc"" or "read error: Is a directory"; empty
    // when none did.
    std::string read_failure() const;
    // Why the output failed, such as "write error: No space left on device"; empty when it did not.
    std::string write_failure() const;

    // The works write to one console, the run's own, so a run on other ends, such as the checker's
    // expected side, the fuzzer's and the tests', takes the console over: it starts afresh on
    // those ends, nothing read, written or failed.
    void restart(input_source_t* test_source, output_sink_t& output);

    // For the tests, which hold the reader to what it leaves: whether a read has met the end of
    // the input, and what has come that no read has taken yet. The program asks neither.
    bool eof() const {
        return input.ended();
    }
    std::string buffered() const {
        return std::string(input.next, input.end);
    }

  private:
    template <class T> console_t& read_number(T& value);

    writer_t output;
    console_input_t input;
    number_reader_t reader;
    bool failed = false;
    bool echoing = false;
};

// The console of this run, on standard input and output.
extern console_t console;
