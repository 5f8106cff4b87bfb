// The whole dialogue with the fuzzer's bytes as standard input. Besides crashes, sanitizer
// reports and hangs, which the fuzzer catches itself, every run must frame its output with the
// first prompt and the two destroyed lines, and print within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

int dots_main();

namespace {

bool starts_with(const std::string& text, const std::string& head) {
    return text.compare(0, head.size(), head) == 0;
}

bool ends_with(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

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
    if (!starts_with(shown, "Enter number of required work (1 or 2):") ||
        !ends_with(shown, "Object of solving second lab is destroyed.\n"
                          "Object of solving first lab is destroyed.\n") ||
        shown.size() > 8192 + 60 * size) {
        std::cerr << "dialogue out of shape:\n" << shown;
        std::abort();
    }
    return 0;
}
