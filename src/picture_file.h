#pragma once

#include "picture.h"

#include <cstdio>
#include <string>

// The file that the picture of a run goes to, as SVG: the dots on one scale across and up, with
// round ticks; work 1's line y = -x, the side above it shaded and the counted dots filled; work
// 2's chosen pair joined; and the answer as a caption. The same dots give the same bytes on every
// platform.
class picture_file_t {
  public:
    picture_file_t() = default;
    ~picture_file_t();
    picture_file_t(const picture_file_t&) = delete;
    picture_file_t& operator=(const picture_file_t&) = delete;

    // Opens `path` to be written, in binary mode, so that its lines end in \n on every platform.
    // False if it cannot be, with the reason in error().
    bool open(const std::string& path);
    bool is_open() const {
        return file != nullptr;
    }
    // Draws the picture into the file and closes it. False if it cannot be written, with the
    // reason in error().
    bool write(const picture_t& picture);
    // Such as "cannot write 'out/dots.svg': No such file or directory".
    const std::string& error() const {
        return reason;
    }

  private:
    // Keeps why the file cannot be written.
    void fail(const std::string& why);

    std::string path;
    std::FILE* file = nullptr;
    std::string reason;
};
