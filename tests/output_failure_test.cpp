// Output that cannot be written: the run must end at once, not report success, and say why.
#include "dialogue_text.h"
#include "dots_process.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Far more input than any dialogue takes: work 2 with a wrong count on every line.
const std::string endless_wrong_counts =
    "2\n" + std::string(1 << 20, '\n') + text::each(100000, [](int) { return "1\n"; });

TEST(output_failure, full_device_ends_with_status_1) {
    dots_process dots({console::pipes, "/dev/full"});
    dots.send("1\n3\n1 2\n-5 1\n3 -1\n0\n");
    dots.close_input();
    EXPECT_EQ(dots.finish(), 1);
    EXPECT_EQ(dots.errors(), "dots: write error: No space left on device\n");
}

// As `dots | head -c 10` under a shell: once the reader is gone, the run ends at once.
TEST(output_failure, closed_reader_ends_the_run_at_once) {
    dots_process dots;
    ASSERT_TRUE(dots.wait_for(text::ask));
    dots.close_output();
    dots.send(endless_wrong_counts, 2s);
    int status = dots.finish(2s);
    // Killed by SIGPIPE, or ended with a failure of its own: anything but a hang or success.
    EXPECT_TRUE(status == 128 + SIGPIPE || status == 1) << "status " << status;
    EXPECT_EQ(dots.errors(), status == 1 ? "dots: write error: Broken pipe\n" : "");
}

// Under a parent that ignores SIGPIPE the writes only fail; the endless count prompt must still
// end without waiting for the input to run out.
TEST(output_failure, closed_reader_with_sigpipe_ignored_ends_with_status_1) {
    dots_process dots({console::pipes, nullptr, true});
    ASSERT_TRUE(dots.wait_for(text::ask));
    dots.close_output();
    dots.send(endless_wrong_counts, 2s);
    EXPECT_EQ(dots.finish(2s), 1);
    EXPECT_EQ(dots.errors(), "dots: write error: Broken pipe\n");
}

} // namespace
