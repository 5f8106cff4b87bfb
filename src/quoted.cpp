/*
 * Escapes the text in one pass, each byte judged alone, so a multi-byte UTF-8 character becomes
 * several \x escapes.
 */
#include "quoted.h"

std::string quoted(const std::string& text, char quote, std::size_t most) {
    const char hex_digits[] = "0123456789abcdef";
    std::string shown(1, quote);
    // The limit counts bytes read, not written: 32 unprintable ones give 128 characters between
    // the quotes.
    for (std::size_t i = 0; i < text.size() && i < most; ++i) {
        char byte = text[i];
        // Where char is signed, 0xe9 would be negative and c >> 4 would index before hex_digits.
        auto c = static_cast<unsigned char>(byte);
        if (byte == quote || byte == '\\') {
            shown += '\\';
            shown += byte;
        } else if (c >= ' ' && c < 0x7f) {
            shown += byte;
        } else {
            shown += "\\x";
            shown += hex_digits[c >> 4];
            shown += hex_digits[c & 15];
        }
    }
    shown += quote;
    if (text.size() > most) {
        shown += "...";
    }
    return shown;
}
