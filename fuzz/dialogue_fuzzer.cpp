// The whole dialogue with the fuzzer's bytes as standard input, and its picture. Besides crashes,
// sanitizer reports and hangs, which the fuzzer catches itself, every run must frame its output
// with the first prompt and the two destroyed lines, print within bounds, write one line to
// standard error when it fails and nothing when it does not, and draw a whole picture of at most
// 40 KiB.
#include "console.h"
#include "dialogue_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int dots_main(int argc, char* argv[]);

namespace {

// The program reads standard input and writes standard output itself, through the system, so each
// run has the two on files: the input written anew, the output read back. Its standard error is a
// file too, but through the `stderr` stream alone, which glibc lets a program assign: descriptor 2
// stays the fuzzer's, so that a crash's report, the sanitizers' and the fuzzer's own, is seen.
char input_path[] = "/tmp/dots_fuzz_input_XXXXXX";
char output_path[] = "/tmp/dots_fuzz_output_XXXXXX";
char errors_path[] = "/tmp/dots_fuzz_errors_XXXXXX";
char picture_path[] = "/tmp/dots_fuzz_picture_XXXXXX";
// The fuzzer's own standard output, to be given back after each run.
int fuzzer_output = -1;

void make_file(char* path) {
    int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("mkstemp");
        std::abort();
    }
    close(fd);
}

// Opens `path` on descriptor `fd` in place of what was there.
void open_on(const char* path, int flags, int fd) {
    int opened = open(path, flags, 0600);
    if (opened < 0 || dup2(opened, fd) < 0 || close(opened) != 0) {
        std::perror(path);
        std::abort();
    }
}

std::string file_text(const char* path) {
    std::string text;
    std::FILE* file = std::fopen(path, "rb");
    for (int c; file != nullptr && (c = std::fgetc(file)) != EOF;) {
        text += static_cast<char>(c);
    }
    if (file != nullptr) {
        std::fclose(file);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    make_file(input_path);
    make_file(output_path);
    make_file(errors_path);
    make_file(picture_path);
    fuzzer_output = dup(1);
    std::atexit([] {
        unlink(input_path);
        unlink(output_path);
        unlink(errors_path);
        unlink(picture_path);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(input_path, "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(input_path);
        std::abort();
    }
    open_on(input_path, O_RDONLY, 0);
    open_on(output_path, O_WRONLY | O_TRUNC, 1);
    std::FILE* fuzzer_errors = stderr;
    stderr = std::fopen(errors_path, "wb");
    if (stderr == nullptr) {
        stderr = fuzzer_errors;
        std::perror(errors_path);
        std::abort();
    }
    // Every run starts afresh: nothing read, written or failed.
    console.restart(nullptr, standard_output_sink());
    char name[] = "dots";
    char plot[] = "--plot";
    char* argv[] = {name, plot, picture_path, nullptr};
    int status = dots_main(3, argv);
    std::fclose(stderr);
    stderr = fuzzer_errors;
    dup2(fuzzer_output, 1);

    const std::string shown = file_text(output_path);
    const std::string told = file_text(errors_path);
    const std::string picture = file_text(picture_path);
    bool one_line = text::starts_with(told, "dots: ") && told.find('\n') == told.size() - 1;
    if (!text::starts_with(shown, text::ask) || !text::ends_with(shown, text::destroyed) ||
        shown.size() > text::most_output(size) || (status == 0 ? !told.empty() : !one_line) ||
        !text::starts_with(picture, "<svg ") || !text::ends_with(picture, "</svg>\n") ||
        picture.size() > 40 * 1024) {
        std::fprintf(stderr, "dialogue out of shape, status %d:\n%s%s", status, shown.c_str(),
                     told.c_str());
        std::abort();
    }
    return 0;
}
