#include "console.h"

#include "standard_streams.h"

#include <cerrno>
#include <cstring>

namespace {

class standard_input_t : public input_source_t {
  public:
    long read(char* buffer, std::size_t size) override {
        return read_standard_input(buffer, size);
    }
};

class standard_output_t : public output_sink_t {
  public:
    bool write(const char* bytes, std::size_t size) override {
        return write_standard_output(bytes, size);
    }
};

standard_input_t standard_input;
standard_output_t standard_output;

} // namespace

input_source_t& standard_input_source() noexcept {
    return standard_input;
}

output_sink_t& standard_output_sink() noexcept {
    return standard_output;
}

console_t console(standard_input_source(), standard_output_sink());

console_t::console_t(input_source_t& source, output_sink_t& output) noexcept
    : source(&source), output(output) {}

void console_t::restart(input_source_t& other_source, output_sink_t& other_output) {
    source = &other_source;
    output = writer_t(other_output);
    next = nullptr;
    end = nullptr;
    reader = number_reader_t();
    failed = false;
    at_end = false;
    read_error.clear();
}

bool console_t::more() {
    // Once the input has ended it stays ended, as a stream's does: a terminal would give more
    // after Ctrl-D.
    if (output.failed() || at_end) {
        return false;
    }
    long got = source->read(buffer, buffer_size);
    if (got <= 0) {
        if (got < 0) {
            read_error = std::strerror(errno);
        }
        at_end = true;
        return false;
    }
    next = buffer;
    end = buffer + got;
    return true;
}

template <class T> console_t& console_t::read_number(T& value) {
    // The prompt goes out before its entry is awaited, and a write that fails here is seen by
    // the read that follows.
    output.flush();
    if (!failed) {
        failed = reader.read(*this, value) != number_reader_t::result::read;
    }
    return *this;
}

console_t& console_t::operator>>(int& value) {
    return read_number(value);
}

console_t& console_t::operator>>(float& value) {
    return read_number(value);
}

std::string console_t::read_failure() const {
    if (!failed) {
        return "";
    }
    // A read error ends the input, so it is why the reads failed, whatever the reader noted.
    return read_error.empty() ? reader.failure() : "read error: " + read_error;
}

std::string console_t::write_failure() const {
    return output.failed() ? "write error: " + output.error() : "";
}
