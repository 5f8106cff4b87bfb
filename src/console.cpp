#include "console.h"

#include "standard_streams.h"

namespace {

class standard_output_t : public output_sink_t {
  public:
    bool write(const char* bytes, std::size_t size) override {
        return write_standard_output(bytes, size);
    }
};

standard_output_t standard_output;

} // namespace

output_sink_t& standard_output_sink() noexcept {
    return standard_output;
}

console_t console(nullptr, standard_output_sink());

console_t::console_t(input_source_t* test_source, output_sink_t& output) noexcept
    : output(output), input(test_source) {}

void console_t::restart(input_source_t* test_source, output_sink_t& other_output) {
    output = writer_t(other_output);
    input.restart(test_source);
    reader = number_reader_t();
    failed = false;
    echo(false);
}

template <class T> console_t& console_t::read_number(T& value) {
    // The prompt goes out before its entry is awaited. Once the output has failed, no one sees
    // the prompts, and the dialogue must run to its end at once rather than wait for entries:
    // the input ends there.
    if (!output.flush()) {
        input.end_here();
    }
    if (!failed) {
        failed = reader.read(input, value) != number_reader_t::result::read;
    }
    if (echoing) {
        output << input.shown();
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
    return input.error().empty() ? reader.failure() : "read error: " + input.error();
}

std::string console_t::write_failure() const {
    return output.failed() ? "write error: " + output.error() : "";
}
