#pragma once

#include <cstddef>

// Reads into `buffer` what standard input has ready, at most `size` bytes, waiting only while it
// has nothing at all, even where it was left non-blocking: from a terminal a line, from a pipe
// what has been written to it. Returns the number of bytes read, 0 at the end of the input, or -1
// with errno set when it cannot be read.
//
// Standard C++ has no such call: a stream or C's stdio waits for a whole buffer, or reads one
// character at a time. This is the one place that calls the system, POSIX's read and poll or
// Windows's _read, which like C's stdin reads Windows's text mode.
long read_standard_input(char* buffer, std::size_t size);
