/*
 * Makes one unbuffered read of descriptor 0 through the platform's own call and returns its
 * result.
 */
#include "standard_input.h"

#if defined(_WIN32)
#include <io.h>

long read_standard_input(char* buffer, std::size_t size) {
    return _read(0, buffer, static_cast<unsigned>(size));
}
#else
#include <unistd.h>

long read_standard_input(char* buffer, std::size_t size) {
    return static_cast<long>(read(0, buffer, size));
}
#endif
