#include "console_input.h"

#include "standard_input.h"

#include <cerrno>
#include <cstring>

console_input_t::console_input_t(const std::ostream& output) : output(output) {}

console_input_t::int_type console_input_t::underflow() {
    // Standard input is tied to standard output, so the prompt for this read has been written,
    // or has failed, by now.
    if (output.fail()) {
        return traits_type::eof();
    }
    long got = read_standard_input(buffer, buffer_size);
    if (got <= 0) {
        // The stream stays failed after this, so there is no second error to tell.
        if (got < 0) {
            reason = std::strerror(errno);
        }
        return traits_type::eof();
    }
    setg(buffer, buffer, buffer + got);
    return traits_type::to_int_type(buffer[0]);
}
