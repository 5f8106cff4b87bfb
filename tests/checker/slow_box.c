/* A bwrap that takes its time to make the box, as bubblewrap does on a loaded machine: it sleeps
 * three seconds, then runs the real one, $DOTS_TEST_BWRAP, on its own arguments. The real one,
 * which takes as long again there, goes by the same name. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    (void)argc;
    const char* real = getenv("DOTS_TEST_BWRAP");
    if (real == NULL) {
        fputs("slow bwrap: DOTS_TEST_BWRAP names no bwrap\n", stderr);
        return 1;
    }
    sleep(3);
    execv(real, argv);
    perror(real);
    return 1;
}
