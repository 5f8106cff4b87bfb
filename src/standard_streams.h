#pragma once

#include <cstddef>

// The two places that call the system, since standard C++ has no call for either: a stream or
// C's stdio waits for a whole buffer, or reads one character at a time, and writes through a
// buffer of its own that only copies the console's once more. POSIX's read, poll and write, or
// Windows's _read and _write, which like C's standard streams read and write Windows's text
// mode.

// Reads into `buffer` what standard input has ready, at most `size` bytes, waiting only while it
// has nothing at all, even where it was left non-blocking: from a terminal a line, from a pipe
// what has been written to it. Returns the number of bytes read, 0 at the end of the input, or -1
// with errno set when it cannot be read.
long read_standard_input(char* buffer, std::size_t size);

// Writes all of `size` bytes to standard output. False, with errno set, when it cannot.
bool write_standard_output(const char* bytes, std::size_t size);
