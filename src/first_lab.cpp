#include "first_lab.h"

#include "console.h"

first_lab_t::first_lab_t() {
    console << "Object is ready to solving of first lab." << end_line;
}

first_lab_t::~first_lab_t() {
    console << "Object of solving first lab is destroyed." << end_line;
}

void first_lab_t::read_dots() {
    console << "Enter number of dots:";
    console >> n;
    // A larger count is cut silently: the table holds no more, and whatever the user typed
    // beyond the hundredth dot is left for the final read.
    if (n > capacity) {
        n = capacity;
    }
    for (int i = 0; i < n; ++i) {
        console << "X[" << i << "]:";
        console >> x[i];
        console << "Y[" << i << "]:";
        console >> y[i];
    }
}

void first_lab_t::count_dots() {
    found = 0;
    for (int i = 0; i < n; ++i) {
        if (x[i] + y[i] > 0) {
            ++found;
            console << i << ' ';
        }
    }
}

void first_lab_t::show_result() const {
    if (found > 0) {
        console << '\n' << found << " dot(s) found." << end_line;
    } else {
        console << "Dots not found." << end_line;
    }
}
