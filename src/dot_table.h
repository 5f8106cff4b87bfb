#pragma once

#include "picture.h"

// What both works do with a table of dots, each over the table it holds: dots 0 to n - 1, dot i
// at (x[i], y[i]). Each work reads its own count and runs its own dot entry through these.

// Asks for the coordinates of dots 0 to n - 1 in turn, "X[i]:" then "Y[i]:", and reads each.
void enter_dots(float* x, float* y, int n);

// Gives the picture the dots 0 to n - 1 of a table, as the floats read, each named where
// `named(i)` says the answer names it.
template <class Named>
void show_dots_in(picture_t& picture, const float* x, const float* y, int n, Named named) {
    for (int i = 0; i < n; ++i) {
        picture.dots.push_back({x[i], y[i], named(i)});
    }
}
