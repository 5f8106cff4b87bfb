#pragma once

#include "console.h"

#include <algorithm>
#include <cstdio>
#include <string>

// A text as a console's input, given `chunk` bytes a read, as a pipe may give what was written
// to it: every loop of the reader must then carry on across the ends of what has come.
class text_source : public input_source_t {
  public:
    explicit text_source(std::string text, std::size_t chunk = std::string::npos)
        : text(std::move(text)), chunk(chunk) {}

    long read(char* buffer, std::size_t size) override {
        std::size_t part = std::min({size, chunk, text.size() - given});
        text.copy(buffer, part, given);
        given += part;
        return static_cast<long>(part);
    }
    // What no read has asked for yet.
    std::string left() const {
        return text.substr(given);
    }

  private:
    std::string text;
    std::size_t chunk;
    std::size_t given = 0;
};

// All that has been written to `file`, read back from its start.
inline std::string all_of(std::FILE* file) {
    std::string written;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) {
        written += static_cast<char>(c);
    }
    return written;
}

// A console over a text, whose output goes to a file that output() reads back.
class text_console {
  public:
    explicit text_console(std::string input, std::size_t chunk = std::string::npos)
        : source(std::move(input), chunk), file(std::tmpfile()), sink(file),
          console(&source, sink) {}
    ~text_console() {
        std::fclose(file);
    }
    text_console(const text_console&) = delete;
    text_console& operator=(const text_console&) = delete;

    // The input that no read has taken.
    std::string left() const {
        return console.buffered() + source.left();
    }
    std::string output() {
        console.flush();
        return all_of(file);
    }

    text_source source;
    std::FILE* file;
    file_sink_t sink;
    console_t console;
};
