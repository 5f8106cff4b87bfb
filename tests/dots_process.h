#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

using namespace std::chrono_literals;

// One run of the built dots, with its standard input and output on pipes (or its output on a
// file), so that a test can feed it, read it and wait for it without ever blocking for good.
class dots_process {
  public:
    // With a path, the program's standard output goes to that file instead of to the test.
    explicit dots_process(const char* output_path = nullptr);
    ~dots_process();
    dots_process(const dots_process&) = delete;
    dots_process& operator=(const dots_process&) = delete;

    // Writes text to the program's input; reads its output meanwhile, so neither side stalls
    // on a full pipe. False when the deadline passed or the program stopped reading.
    bool send(const std::string& text, std::chrono::milliseconds timeout = 5s);
    void close_input();
    // Reads output until it ends with `tail`; false when the deadline passed first.
    bool wait_for(const std::string& tail, std::chrono::milliseconds timeout = 5s);
    // Reads whatever comes within `quiet` without expecting anything.
    void drain(std::chrono::milliseconds quiet);
    // Waits for the program to end and returns its exit status, 128 + the signal that ended it,
    // or -1 when it did not end in time and was killed.
    int finish(std::chrono::milliseconds timeout = 5s);

    const std::string& output() const {
        return out_text;
    }

  private:
    using clock = std::chrono::steady_clock;
    // Moves bytes both ways until `done` says so or the deadline passes.
    template <class Done> bool pump(clock::time_point deadline, Done done);

    pid_t pid = -1;
    int to_child = -1;
    int from_child = -1;
    std::string pending;
    std::string out_text;
};

struct dots_run {
    std::string output;
    int status;
};

// Feeds the whole input through a pipe, closes it and collects everything the program prints.
dots_run run_dots(const std::string& input, std::chrono::milliseconds timeout = 10s);
