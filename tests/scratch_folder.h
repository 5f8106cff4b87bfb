#pragma once

#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <string>

// A folder of a test's own, made afresh under /tmp and gone with the test with all it holds:
// tests run at once, in several builds at once, and must never meet in a file.
class scratch_folder {
  public:
    scratch_folder() {
        if (mkdtemp(path) == nullptr) {
            throw std::runtime_error("cannot make a folder for the test's files");
        }
    }
    ~scratch_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const char* path_name() const {
        return path;
    }
    std::string file(const std::string& name) const {
        return std::string(path) + "/" + name;
    }

  private:
    char path[32] = "/tmp/dots_test_XXXXXX";
};
