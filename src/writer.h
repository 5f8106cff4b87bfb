#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Where a writer's bytes go: standard output, or a file.
class output_sink_t {
  public:
    // Writes all of `size` bytes. False, with errno set, when it cannot.
    virtual bool write(const char* bytes, std::size_t size) = 0;

  protected:
    output_sink_t() = default;
    ~output_sink_t() = default;
    output_sink_t(const output_sink_t&) = default;
    output_sink_t& operator=(const output_sink_t&) = default;
};

// A file of C's, each write sent on to the system at once.
class file_sink_t : public output_sink_t {
  public:
    explicit file_sink_t(std::FILE* file) : file(file) {}

    bool write(const char* bytes, std::size_t size) override {
        return std::fwrite(bytes, 1, size, file) == size && std::fflush(file) == 0;
    }

  private:
    std::FILE* file;
};

// Text and integers gathered in a buffer of its own and written out in one piece when flushed
// or full, so that a prompt or a line costs one write. Once a write has failed it writes nothing
// more, and keeps the system's reason.
class writer_t {
  public:
    explicit writer_t(output_sink_t& sink) noexcept;

    writer_t& operator<<(const char* text);
    writer_t& operator<<(const std::string& text);
    writer_t& operator<<(char c);
    writer_t& operator<<(long long value);
    writer_t& operator<<(int value) {
        return *this << static_cast<long long>(value);
    }
    void write(const char* bytes, std::size_t size);

    // Writes out what has been gathered. False once a write has failed.
    bool flush();
    bool failed() const {
        return has_failed;
    }
    // Why the write failed, such as "No space left on device".
    const std::string& error() const {
        return reason;
    }

  private:
    // Far more than a line of the dialogue, and small enough for a WebAssembly program's stack.
    static constexpr std::size_t buffer_size = 4096;

    output_sink_t* sink;
    char buffer[buffer_size];
    std::size_t used = 0;
    bool has_failed = false;
    std::string reason;
};
