// A plain harness to measure dots-check beside: it holds the default run's dialogues with PROGRAM
// over pipes, one after another, as a judge's simple script would. Each entry goes once the output
// has come up to where dots waits for it, by blocking reads, and the output is held to dots's.
// dots's outputs are worked out before the clock starts, so that the time is the dialogues' alone.
//
//   plain_harness PROGRAM   prints "DIALOGUES SECONDS HELD": how many dialogues it held, in how
//                           many seconds of wall time, and how many gave dots's output
#include "expected.h"
#include "fixed_cases.h"
#include "generated_cases.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Whether PROGRAM's dialogue of the case is dots's.
bool holds(const char* program, const case_t& dialogue, const expected_t& expected) {
    int to[2];
    int from[2];
    if (pipe(to) != 0 || pipe(from) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(to[0], 0);
        dup2(from[1], 1);
        int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, 2);
        close(to[0]);
        close(to[1]);
        close(from[0]);
        close(from[1]);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(to[0]);
    close(from[1]);
    std::string output;
    auto read_up_to = [&](std::size_t size) {
        char buffer[4096];
        while (output.size() < size) {
            ssize_t got = read(from[0], buffer, sizeof buffer);
            if (got <= 0) {
                return false;
            }
            output.append(buffer, static_cast<std::size_t>(got));
        }
        return true;
    };
    for (std::size_t k = 0; k < expected.waits.size() && read_up_to(expected.waits[k]); ++k) {
        std::string line = dialogue.entries[k] + "\n";
        if (write(to[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            break;
        }
    }
    close(to[1]);
    read_up_to(std::string::npos);
    close(from[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (matched_only_up_to_the_failure(dialogue.group)) {
        return output.compare(0, expected.to_match, expected.output, 0, expected.to_match) == 0;
    }
    return output == expected.output;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: plain_harness PROGRAM\n");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<case_t> cases = fixed_cases();
    for (case_t& generated : generated_cases(20261217, 200)) {
        cases.push_back(generated);
    }
    std::vector<expected_t> expected;
    for (const case_t& dialogue : cases) {
        expected.push_back(expected_for(dialogue));
    }
    // Twice over, as the default run holds each case on two consoles.
    int dialogues = 0;
    int held = 0;
    auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            held += holds(argv[1], cases[k], expected[k]) ? 1 : 0;
            ++dialogues;
        }
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d %.3f %d\n", dialogues, seconds, held);
    return held == dialogues ? 0 : 1;
}
