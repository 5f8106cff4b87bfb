#pragma once

#include <cstddef>
#include <string>

// Where a test's console takes its input from, in place of standard input.
class input_source_t {
  public:
    // Reads into `buffer` at most `size` bytes of what has come, waiting only while nothing has:
    // how many, 0 at the end of the input, or -1 with errno set when it cannot be read.
    virtual long read(char* buffer, std::size_t size) = 0;

  protected:
    input_source_t() = default;
    ~input_source_t() = default;
    input_source_t(const input_source_t&) = default;
    input_source_t& operator=(const input_source_t&) = default;
};

// The bytes that have come and are not taken yet, [next, end): a record of their own, which the
// reader moves `next` through, while the rest of the console's input stays its own.
struct unread_bytes_t {
    const char* next = nullptr;
    const char* end = nullptr;
};

// The console's input: the bytes that have come and are not taken yet, [next, end), which the
// reader takes straight from its buffer, and more() to ask for what comes after them.
//
// It reads standard input through read_standard_input, by a direct call: in a browser the
// program waits in that read by unwinding its stack (web/wasi.js), which works only along calls
// that the build can follow, not through a virtual function. A test gives a source instead.
//
// Once the input has ended it stays ended, as a stream's does, though a terminal would give more
// after Ctrl-D.
class console_input_t : public unread_bytes_t {
  public:
    explicit console_input_t(input_source_t* test_source) noexcept : source(test_source) {}
    console_input_t(const console_input_t&) = delete;
    console_input_t& operator=(const console_input_t&) = delete;

    // Asks for what comes after [next, end), and tells whether anything came.
    bool more();
    // Gives what has come a line at a time, each line once the reader has taken all before it,
    // as a terminal gives what is typed, so that each can be shown as it is taken (shown()).
    void line_at_a_time(bool on) {
        by_lines = on;
    }
    // The bytes given since the last call, a line at a time.
    std::string shown();
    // Ends the input where it stands: what has come can still be taken, but no more is asked for.
    void end_here() {
        at_end = true;
    }

    bool ended() const {
        return at_end;
    }
    // The system's reason why reading failed, such as "Is a directory", or empty if it did not.
    const std::string& error() const {
        return reason;
    }
    // Starts afresh on another source, or on standard input where it is null.
    void restart(input_source_t* test_source);

  private:
    // Small enough for a WebAssembly program's stack, and far more than a line of the dialogue.
    static constexpr std::size_t buffer_size = 4096;

    // Gives the next line of what has come, if any has: [next, end) takes it.
    bool next_line();

    input_source_t* source;
    char buffer[buffer_size];
    // The end of what has come, of which [next, end) is what is given.
    const char* came = nullptr;
    bool by_lines = false;
    std::string given;
    bool at_end = false;
    std::string reason;
};
