#include "first_lab.h"
#include "number_reader.h"
#include "second_lab.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

// Asks for the work number until it is 1 or 2, at most `attempts` times, and returns the value
// read last. A failed read counts as an attempt too, so ended input cannot keep it asking.
int ask_work_number(int attempts) {
    int value = 0;
    do {
        std::cout << "Enter number of required work (1 or 2):";
        // A read that fails on ended input leaves its target as it was.
        value = 0;
        std::cin >> value;
        --attempts;
        if (value == 1 || value == 2) {
            return value;
        }
    } while (attempts > 0);
    return value;
}

int main() {
    // Nothing here uses C stdio, and keeping the two in step costs more than the dialogue itself.
    std::ios::sync_with_stdio(false);
    // Every prompt must be on screen before the program waits for its entry: with standard
    // input tied to standard output, every read flushes the output first, so the prompts need
    // no flush of their own.
    std::cin.tie(&std::cout);
    // The same numbers from the same text with every standard library, in bounded memory.
    const number_reader_t& reader = use_number_reader(std::cin);
    // Why the run failed, if it did: told on standard error once the dialogue is over.
    std::string failure;
    // The works live in a block of their own so that their destroyed lines are written before
    // the exit status is settled: a line that could not be written must make the run fail.
    {
        int work = ask_work_number(3);
        first_lab_t first_lab;
        second_lab_t second_lab;

        switch (work) {
        case 1:
            first_lab.read_dots();
            first_lab.count_dots();
            first_lab.show_result();
            break;
        case 2:
            second_lab.read_dots();
            second_lab.find_pair();
            second_lab.show_result();
            break;
        default:
            std::cout << "Wrong number!" << std::endl;
            break;
        }

        // The stream is never cleared, so it is still failed now if any read so far failed.
        // The final read only keeps the console open; how it ends does not matter.
        if (std::cin.fail()) {
            failure = reader.failure();
        }
        std::cin >> work;
    }
    std::cout.flush();
    if (!std::cout) {
        // Nothing writes after the failed write, so errno still tells what went wrong, as the
        // standard tools tell it. It matters more than any input, since nothing was seen.
        int error = errno;
        failure = error != 0 ? std::string("write error: ") + std::strerror(error) : "write error";
    }
    if (failure.empty()) {
        return 0;
    }
    std::cerr << "dots: " << failure << std::endl;
    return 1;
}
