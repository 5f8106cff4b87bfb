// The whole dialogue with the fuzzer's bytes as standard input. Besides crashes, sanitizer
// reports and hangs, which the fuzzer catches itself, every run must frame its output with the
// first prompt and the two destroyed lines, print within bounds, and write one line to
// standard error when it fails and nothing when it does not.
#include "dialogue_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <string>
#include <unistd.h>

int dots_main(int argc, char* argv[]);

namespace {

// The program reads standard input itself, so each input goes through a file that descriptor 0
// is opened on anew.
char input_path[] = "/tmp/dots_fuzz_input_XXXXXX";

} // namespace

// The driver's first run would turn off the stdio sync, and turning it off puts new buffers
// into the standard streams, over the ones set here. Done once before any run, it is a no-op
// for the driver.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::ios::sync_with_stdio(false);
    int fd = mkstemp(input_path);
    if (fd < 0) {
        std::perror("mkstemp");
        std::abort();
    }
    close(fd);
    std::atexit([] { unlink(input_path); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(input_path, "wb");
    int input = -1;
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0 ||
        (input = open(input_path, O_RDONLY)) < 0 || dup2(input, 0) < 0 || close(input) != 0) {
        std::perror(input_path);
        std::abort();
    }
    std::ostringstream out;
    std::ostringstream errors;
    // Setting a stream buffer also clears the stream's state, so every run starts afresh.
    std::streambuf* old_out = std::cout.rdbuf(out.rdbuf());
    std::streambuf* old_errors = std::cerr.rdbuf(errors.rdbuf());
    char name[] = "dots";
    char* argv[] = {name, nullptr};
    int status = dots_main(1, argv);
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
