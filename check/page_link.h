#pragma once

#include <string>
#include <vector>

// The link that replays a dialogue in the page of dots: the page's address with the entries in
// its fragment, as the page's "Copy link" makes it (web/run_link.js), which the page then types
// into a fresh run. The fragment is "#v1:LENGTH:CHECKSUM:ENTRIES", where ENTRIES is each entry
// as typed, then "," for the Enter that sends it, or "!" for a Ctrl-D; a Ctrl-D alone is the
// input's end. Digits, letters, "." "+" and "-" stand for themselves, a space is "_", and every
// other byte is %HH. LENGTH is how many characters ENTRIES has and CHECKSUM its 32-bit FNV-1a
// hash in 8 hexadecimal digits, so that a link cut short is told, not run.
std::string page_link(const std::string& page, const std::vector<std::string>& entries,
                      bool input_ends);

// The fragment alone, without the '#'.
std::string run_fragment(const std::vector<std::string>& entries, bool input_ends);
