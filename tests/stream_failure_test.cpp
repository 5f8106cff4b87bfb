// Standard streams that the system cannot read or write: the run must end at once, even with
// its input open and silent, fail, and say why in one line written at once.
#include "dialogue_text.h"
#include "dots_process.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

using namespace text;

// With no one to see the prompts, the run must not wait for entries: the input stays open and
// silent here, and the run must end by itself.
TEST(stream_failure, full_device_ends_the_run_at_once) {
    dots_process dots({console::pipes, "/dev/full"});
    EXPECT_EQ(dots.finish(), 1);
    EXPECT_EQ(dots.errors(), "dots: write error: No space left on device\n");
}

TEST(stream_failure, help_on_a_full_device_fails) {
    dots_options options;
    options.output_path = "/dev/full";
    options.arguments = {"--help"};
    dots_process dots(options);
    EXPECT_EQ(dots.finish(), 1);
    EXPECT_EQ(dots.errors(), "dots: write error: No space left on device\n");
}

// As `dots | head -c 10` under a shell: the first write to the closed reader ends the run by
// SIGPIPE, as it ends any Unix tool.
TEST(stream_failure, closed_reader_ends_the_run_by_sigpipe) {
    dots_process dots;
    ASSERT_TRUE(dots.wait_for(ask));
    dots.close_output();
    dots.send("1\n");
    EXPECT_EQ(dots.finish(), 128 + SIGPIPE);
    EXPECT_EQ(dots.errors(), "");
}

// Under a parent that ignores SIGPIPE the writes only fail: work 2 would ask for its count
// forever, but the run ends without another byte of input.
TEST(stream_failure, closed_reader_with_sigpipe_ignored_ends_with_status_1) {
    dots_process dots({console::pipes, nullptr, true});
    ASSERT_TRUE(dots.wait_for(ask));
    dots.close_output();
    dots.send("2\n");
    EXPECT_EQ(dots.finish(), 1);
    EXPECT_EQ(dots.errors(), "dots: write error: Broken pipe\n");
}

TEST(stream_failure, directory_as_input_is_a_read_error) {
    dots_options options;
    options.input_path = "/";
    dots_process dots(options);
    EXPECT_EQ(dots.finish(), 1);
    EXPECT_EQ(dots.output(), ask + ask + ask + ready + "Wrong number!\n" + destroyed);
    EXPECT_EQ(dots.errors(), "dots: read error: Is a directory\n");
}

// Written piece by piece, the line could interleave with another program's on a terminal or in
// a log that both write to.
TEST(stream_failure, the_line_on_standard_error_is_one_write) {
    dots_options options;
    options.errors_by_write = true;
    dots_process dots(options);
    dots.send("1\n" + std::string(40, 'z'));
    dots.close_input();
    EXPECT_EQ(dots.finish(), 1);
    EXPECT_EQ(dots.errors(), "dots: not a number: \"" + std::string(32, 'z') + "\"...\n");
    EXPECT_EQ(dots.error_writes(), 1);
}

} // namespace
