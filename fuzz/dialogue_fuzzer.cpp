// The whole dialogue with the fuzzer's bytes as standard input. Besides crashes, sanitizer
// reports and hangs, which the fuzzer catches itself, every run must frame its output with the
// first prompt and the two destroyed lines, and print within bounds.
#include "dialogue_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

int dots_main();

// The driver's first run would turn off the stdio sync, and turning it off puts new buffers
// into the standard streams, over the ones set here. Done once before any run, it is a no-op
// for the driver.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::ios::sync_with_stdio(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    // Setting a stream buffer also clears the stream's state, so every run starts afresh.
    std::streambuf* old_in = std::cin.rdbuf(in.rdbuf());
    std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
    dots_main();
    std::cin.rdbuf(old_in);
    std::cout.rdbuf(old_out);

    const std::string shown = out.str();
    if (!text::starts_with(shown, text::ask) || !text::ends_with(shown, text::destroyed) ||
        shown.size() > text::most_output(size)) {
        std::cerr << "dialogue out of shape:\n" << shown;
        std::abort();
    }
    return 0;
}
