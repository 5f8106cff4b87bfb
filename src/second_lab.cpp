#include "second_lab.h"

#include <iostream>
#include <limits>

// The pair chosen depends on how squared distances round; another width of long double would
// choose other pairs for the same dots, so refuse to build rather than answer differently.
static_assert(std::numeric_limits<long double>::digits == 64,
              "dots needs long double with a 64-bit significand (x87 extended precision)");

second_lab_t::second_lab_t() {
    std::cout << "Object is ready to solving of second lab." << std::endl;
}

second_lab_t::~second_lab_t() {
    std::cout << "Object of solving second lab is destroyed." << std::endl;
}

void second_lab_t::read_dots() {
    for (;;) {
        std::cout << "Enter number of dots:";
        // A read that fails on ended input leaves its target as it was.
        n = 0;
        std::cin >> n;
        // A larger count is cut silently: the table holds no more.
        if (n > capacity) {
            n = capacity;
        }
        if (n > 1) {
            break;
        }
        std::cout << "Number is wrong!" << std::endl;
        // The input stream is never cleared, so once a read has failed no count can ever
        // arrive and asking again would print this prompt forever. Once the output has failed,
        // no one sees the prompt, and asking on would only eat the input.
        if (std::cin.fail() || std::cout.fail()) {
            return;
        }
    }
    for (int i = 0; i < n; ++i) {
        std::cout << "X[" << i << "]:";
        std::cin >> x[i];
        std::cout << "Y[" << i << "]:";
        std::cin >> y[i];
    }
}

void second_lab_t::find_pair() {
    first = -1;
    second = -1;
    // The best is the held pair's exact squared distance, in the same extended precision as
    // every candidate: a later pair takes over only when it is strictly farther, so on a tie the
    // earlier pair stays. Every squared distance is at least 0, so any first pair beats -1.
    long double best = -1;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Widened before subtracting: the squares of single-precision coordinates run far
            // beyond what a float or even a double holds exactly.
            long double dx = static_cast<long double>(x[i]) - static_cast<long double>(x[j]);
            long double dy = static_cast<long double>(y[i]) - static_cast<long double>(y[j]);
            long double d = dx * dx + dy * dy;
            if (d > best) {
                best = d;
                first = i;
                second = j;
            }
        }
    }
}

void second_lab_t::show_result() const {
    if (first < 0) {
        std::cout << "Pair not found." << std::endl;
    } else {
        std::cout << "The pair is " << first << " and " << second << " points." << std::endl;
    }
}
