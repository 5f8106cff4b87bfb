#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

// Standard input as the dialogue reads it, through C's stdio, so that a failed read tells its
// reason with every standard library. It holds one character at a time: the C library buffers
// what the system gives it, and a read then never waits for more than the next character.
//
// Once `output` has failed, it reads nothing more and gives the end of the input instead: with
// no one to see the prompts, the dialogue must end at once rather than wait for entries.
class console_input_t : public std::streambuf {
  public:
    console_input_t(std::FILE* file, const std::ostream& output);

    // The system's reason why reading failed, such as "Is a directory", or empty if it did not.
    const std::string& error() const {
        return reason;
    }

  protected:
    int_type underflow() override;

  private:
    std::FILE* file;
    const std::ostream& output;
    char next = 0;
    std::string reason;
};
