/*
 * Packs a dialogue into a link: run_fragment encodes the entries into one string, then puts that
 * string's length and hash before it, and page_link joins the result to the page's address.
 */
#include "page_link.h"

#include <cstdint>
#include <cstdio>

namespace {

bool kept(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '+' || c == '-';
}

} // namespace

std::string run_fragment(const std::vector<std::string>& entries, bool input_ends) {
    const char hex[] = "0123456789ABCDEF";
    std::string typed;
    for (const std::string& entry : entries) {
        for (char c : entry) {
            auto byte = static_cast<unsigned char>(c);
            if (kept(byte)) {
                typed += c;
            } else if (c == ' ') {
                typed += '_';
            } else {
                // Encoding a comma inside an entry keeps it apart from the one that ends the
                // entry: "1,5" becomes "1%2C5,", six characters.
                typed += std::string("%") + hex[byte >> 4] + hex[byte & 15];
            }
        }
        typed += ',';
    }
    if (input_ends) {
        typed += '!';
    }
    std::uint32_t hash = 2166136261u;
    for (char c : typed) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    char checksum[9];
    static_cast<void>(
        std::snprintf(checksum, sizeof checksum, "%08x", static_cast<unsigned>(hash)));
    return "v1:" + std::to_string(typed.size()) + ":" + checksum + ":" + typed;
}

std::string page_link(const std::string& page, const std::vector<std::string>& entries,
                      bool input_ends) {
    // A fragment that the address already has is dropped, since a link holds just one. Without a
    // '#', find gives npos and substr keeps the whole address.
    return page.substr(0, page.find('#')) + "#" + run_fragment(entries, input_ends);
}
