/*
 * Refills the window [next, end) from one buffer, by whole reads or by lines, and drops whatever
 * the reader has not taken from it, so more() is for an emptied window.
 */
#include "console_input.h"

#include "standard_streams.h"

#include <cerrno>
#include <cstring>

bool console_input_t::more() {
    // Comes before the at_end test, so that lines already read are still given after end_here().
    if (by_lines && end != came) {
        return next_line();
    }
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
    end = buffer;
    came = buffer + got;
    if (by_lines) {
        return next_line();
    }
    end = came;
    return true;
}

bool console_input_t::next_line() {
    // The search starts where the last line ended: "12\n7" gives "12\n", then "7" without waiting
    // for its newline.
    const char* line_end =
        static_cast<const char*>(std::memchr(end, '\n', static_cast<std::size_t>(came - end)));
    next = end;
    end = line_end == nullptr ? came : line_end + 1;
    given.append(next, end);
    return true;
}

std::string console_input_t::shown() {
    std::string taken;
    // The swap empties given, so no byte is shown twice.
    taken.swap(given);
    return taken;
}

// Leaves by_lines as it was; console_t::restart turns it off through echo(false).
void console_input_t::restart(input_source_t* test_source) {
    source = test_source;
    next = nullptr;
    end = nullptr;
    came = nullptr;
    given.clear();
    at_end = false;
    reason.clear();
}
