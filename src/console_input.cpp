#include "console_input.h"

#include "standard_streams.h"

#include <cerrno>
#include <cstring>

bool console_input_t::more() {
    if (at_end) {
        return false;
    }
    long got = source == nullptr ? read_standard_input(buffer, buffer_size)
                                 : source->read(buffer, buffer_size);
    if (got <= 0) {
        // A read error ends the input, and the reason stays.
        if (got < 0) {
            reason = std::strerror(errno);
        }
        at_end = true;
        return false;
    }
    next = buffer;
    end = buffer + got;
    return true;
}

void console_input_t::restart(input_source_t* test_source) {
    source = test_source;
    next = nullptr;
    end = nullptr;
    at_end = false;
    reason.clear();
}
