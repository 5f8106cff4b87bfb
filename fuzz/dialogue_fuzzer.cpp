// The whole dialogue with the fuzzer's bytes as standard input. Besides crashes, sanitizer
// reports and hangs, which the fuzzer catches itself, every run must frame its output with the
// first prompt and the two destroyed lines, print within bounds, and write one line to
// standard error when it fails and nothing when it does not.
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
    std::ostringstream errors;
    // Setting a stream buffer also clears the stream's state, so every run starts afresh.
    std::streambuf* old_in = std::cin.rdbuf(in.rdbuf());
    std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
    std::streambuf* old_errors = std::cerr.rdbuf(errors.rdbuf());
    int status = dots_main();
    std::cin.rdbuf(old_in);
    std::cout.rdbuf(old_out);
    std::cerr.rdbuf(old_errors);

    const std::string shown = out.str();
    const std::string told = errors.str();
    bool one_line = text::starts_with(told, "dots: ") && told.find('\n') == told.size() - 1;
    if (!text::starts_with(shown, text::ask) || !text::ends_with(shown, text::destroyed) ||
        shown.size() > text::most_output(size) || (status == 0 ? !told.empty() : !one_line)) {
        std::cerr << "dialogue out of shape, status " << status << ":\n" << shown << told;
        std::abort();
    }
    return 0;
}
