#include "standard_streams.h"

#if defined(_WIN32)
#include <io.h>

long read_standard_input(char* buffer, std::size_t size) {
    return _read(0, buffer, static_cast<unsigned>(size));
}

namespace {

long write_some(const char* bytes, std::size_t size) {
    return _write(1, bytes, static_cast<unsigned>(size));
}

} // namespace
#else
#include <cerrno>
#include <poll.h>
#include <unistd.h>

// A non-blocking read that finds nothing may say either; where they differ, both must be waited on.
static_assert(EAGAIN == EWOULDBLOCK, "EWOULDBLOCK is EAGAIN");

long read_standard_input(char* buffer, std::size_t size) {
    for (;;) {
        long got = static_cast<long>(read(0, buffer, size));
        // Whoever opened standard input may have left it non-blocking, as node does with its own
        // once a script touches process.stdin, and it is shared with this program. Then input
        // that has not come yet is EAGAIN, not an error: the wait that the read would have done
        // is done by poll instead.
        if (got >= 0 || errno != EAGAIN) {
            return got;
        }
        // Should the wait itself fail, the read that follows tells again what there is.
        pollfd input = {0, POLLIN, 0};
        poll(&input, 1, -1);
    }
}

namespace {

long write_some(const char* bytes, std::size_t size) {
    return static_cast<long>(write(1, bytes, size));
}

} // namespace
#endif

bool write_standard_output(const char* bytes, std::size_t size) {
    while (size > 0) {
        long put = write_some(bytes, size);
        if (put < 0) {
            return false;
        }
        // A write may take less than all, as one to a pipe that a signal interrupts does.
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}
