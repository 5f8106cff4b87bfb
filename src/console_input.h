#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

// Standard input as the dialogue reads it: whatever the system has ready, so that a read never
// waits for more than the entry it needs, and a failed read tells its reason with every standard
// library.
//
// Once `output` has failed, it reads nothing more and gives the end of the input instead: with
// no one to see the prompts, the dialogue must end at once rather than wait for entries.
class console_input_t : public std::streambuf {
  public:
    explicit console_input_t(const std::ostream& output);

    // The system's reason why reading failed, such as "Is a directory", or empty if it did not.
    const std::string& error() const {
        return reason;
    }

  protected:
    int_type underflow() override;

  private:
    // Small enough for a WebAssembly program's stack, and far more than a line of the dialogue.
    static constexpr std::size_t buffer_size = 4096;

    const std::ostream& output;
    char buffer[buffer_size];
    std::string reason;
};
