// The writer under the console: whatever is written arrives whole and in order, however the
// pieces fall across its buffer, and once a write has failed nothing more goes out.
#include "writer.h"

#include <cerrno>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Keeps each write apart, and fails the one numbered `fails_at` (from 0), as a full disk would,
// but none after it: a writer must not try again.
class recording_sink : public output_sink_t {
  public:
    explicit recording_sink(int fails_at = INT_MAX) : fails_at(fails_at) {}

    bool write(const char* bytes, std::size_t size) override {
        if (tried++ == fails_at) {
            errno = ENOSPC;
            return false;
        }
        writes.emplace_back(bytes, size);
        return true;
    }
    std::string all() const {
        std::string text;
        for (const std::string& piece : writes) {
            text += piece;
        }
        return text;
    }

    std::vector<std::string> writes;

  private:
    int fails_at;
    int tried = 0;
};

// A text of `size` bytes that tells where each byte was.
std::string numbered(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += static_cast<char>('a' + i % 26);
    }
    return text;
}

struct piece_row {
    const char* name;
    std::vector<std::size_t> pieces; // written one after another, then flushed
    std::size_t writes;              // how many writes the sink saw
};

const piece_row piece_rows[] = {
    {"nothing_writes_nothing", {}, 0},    {"one_byte", {1}, 1},
    {"a_buffer_less_a_byte", {4095}, 1},  {"a_whole_buffer", {4096}, 1},
    {"a_buffer_and_a_byte", {4097}, 2},   {"pieces_across_the_buffer", {4000, 200, 5000, 1}, 3},
    {"many_buffers_at_once", {20000}, 5},
};

class writer_pieces : public testing::TestWithParam<piece_row> {};

TEST_P(writer_pieces, arrive_whole_and_in_order) {
    recording_sink sink;
    writer_t writer(sink);
    std::string expected;
    for (std::size_t size : GetParam().pieces) {
        std::string piece = numbered(expected.size() + size).substr(expected.size());
        writer << piece.c_str();
        expected += piece;
    }
    EXPECT_TRUE(writer.flush());
    EXPECT_EQ(sink.all(), expected);
    EXPECT_EQ(sink.writes.size(), GetParam().writes);
}

INSTANTIATE_TEST_SUITE_P(writer, writer_pieces, testing::ValuesIn(piece_rows),
                         [](const testing::TestParamInfo<piece_row>& info) {
                             return std::string(info.param.name);
                         });

TEST(writer, integers_in_plain_decimal) {
    recording_sink sink;
    writer_t writer(sink);
    writer << 0 << ' ' << -1 << ' ' << INT_MIN << ' ' << INT_MAX << ' ' << LLONG_MIN << ' '
           << LLONG_MAX;
    writer.flush();
    EXPECT_EQ(sink.all(), "0 -1 -2147483648 2147483647 -9223372036854775808 9223372036854775807");
}

TEST(writer, once_a_write_fails_nothing_more_goes_out) {
    recording_sink sink(1);
    writer_t writer(sink);
    writer << "first";
    EXPECT_TRUE(writer.flush());
    EXPECT_FALSE(writer.failed());
    writer << "second";
    EXPECT_FALSE(writer.flush());
    writer << "third";
    EXPECT_FALSE(writer.flush());
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(writer.error(), "No space left on device");
    EXPECT_EQ(sink.all(), "first");
}

} // namespace
