/*
 * Prompts for and reads one coordinate at a time; a count of zero or less asks nothing.
 */
#include "dot_table.h"

#include "console.h"

void enter_dots(float* x, float* y, int n) {
    for (int i = 0; i < n; ++i) {
        console << "X[" << i << "]:";
        console >> x[i];
        console << "Y[" << i << "]:";
        console >> y[i];
    }
}
