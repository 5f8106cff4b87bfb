#pragma once

#include <cstddef>
#include <string>

// At most this many bytes of an entry or an argument are shown in a message; a longer one is cut
// there.
constexpr std::size_t quoted_length = 32;

// `text` between two `quote` characters, as it can stand on one line of a message: bytes other
// than printable ASCII as \xhh, the quote and the backslash with a backslash before them, and
// only the first `most` bytes, with "..." after the closing quote when there were more.
std::string quoted(const std::string& text, char quote, std::size_t most = quoted_length);
