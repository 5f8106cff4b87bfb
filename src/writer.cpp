/*
 * Each operator<< turns its value into bytes for write, which fills the buffer and calls flush
 * when more comes than fits; only flush reaches the sink.
 */
#include "writer.h"

#include <cerrno>
#include <charconv>
#include <cstring>

writer_t::writer_t(output_sink_t& sink) noexcept : sink(&sink) {}

void writer_t::write(const char* bytes, std::size_t size) {
    // With 4090 bytes held, 10 more send 6 out in a full buffer and leave 4; an exact fit stays
    // unsent.
    while (size > buffer_size - used) {
        std::size_t part = buffer_size - used;
        std::memcpy(buffer + used, bytes, part);
        used = buffer_size;
        flush();
        bytes += part;
        size -= part;
    }
    std::memcpy(buffer + used, bytes, size);
    used += size;
}

writer_t& writer_t::operator<<(const char* text) {
    write(text, std::strlen(text));
    return *this;
}

writer_t& writer_t::operator<<(const std::string& text) {
    write(text.data(), text.size());
    return *this;
}

writer_t& writer_t::operator<<(char c) {
    write(&c, 1);
    return *this;
}

writer_t& writer_t::operator<<(long long value) {
    // A 64-bit value takes at most 20 characters, sign included, so to_chars cannot run out of
    // room.
    char digits[24];
    write(digits, static_cast<std::size_t>(
                      std::to_chars(digits, digits + sizeof digits, value).ptr - digits));
    return *this;
}

bool writer_t::flush() {
    if (!has_failed && used > 0 && !sink->write(buffer, used)) {
        has_failed = true;
        reason = std::strerror(errno);
    }
    // Emptied even after a failure, dropping the bytes, or the loop in write would never find room
    // and end.
    used = 0;
    return !has_failed;
}
