/*
 * Fills dot tables through the shared console.
 */
#include "dot_table.h"

#include "console.h"
#include "texts.h"

void enter_dots(float* x, float* y, int n) {
    for (int i = 0; i < n; ++i) {
        console << texts::ask_x << i << texts::ask_end;
        // Once a read fails, prompts continue but later elements stay unchanged.
        console >> x[i];
        console << texts::ask_y << i << texts::ask_end;
        console >> y[i];
    }
}
