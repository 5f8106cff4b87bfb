#include "first_lab.h"

#include <iostream>

first_lab_t::first_lab_t() {
    std::cout << "Object is ready to solving of first lab." << std::endl;
}

first_lab_t::~first_lab_t() {
    std::cout << "Object of solving first lab is destroyed." << std::endl;
}

void first_lab_t::read_dots() {
    std::cout << "Enter number of dots:";
    std::cin >> n;
    // A larger count is cut silently: the table holds no more, and whatever the user typed
    // beyond the hundredth dot is left for the final read.
    if (n > capacity) {
        n = capacity;
    }
    for (int i = 0; i < n; ++i) {
        std::cout << "X[" << i << "]:";
        std::cin >> x[i];
        std::cout << "Y[" << i << "]:";
        std::cin >> y[i];
    }
}

void first_lab_t::count_dots() {
    found = 0;
    for (int i = 0; i < n; ++i) {
        if (x[i] + y[i] > 0) {
            ++found;
            std::cout << i << ' ';
        }
    }
}

void first_lab_t::show_result() const {
    if (found > 0) {
        std::cout << '\n' << found << " dot(s) found." << std::endl;
    } else {
        std::cout << "Dots not found." << std::endl;
    }
}
