#include "console_input.h"

#include <cerrno>
#include <cstring>

console_input_t::console_input_t(std::FILE* file, const std::ostream& output)
    : file(file), output(output) {}

console_input_t::int_type console_input_t::underflow() {
    // Standard input is tied to standard output, so the prompt for this read has been written,
    // or has failed, by now.
    if (output.fail()) {
        return traits_type::eof();
    }
    int c = std::getc(file);
    if (c == EOF) {
        // The stream stays failed after this, so there is no second error to tell.
        if (std::ferror(file) != 0) {
            reason = std::strerror(errno);
        }
        return traits_type::eof();
    }
    next = static_cast<char>(c);
    setg(&next, &next, &next + 1);
    return traits_type::to_int_type(next);
}
