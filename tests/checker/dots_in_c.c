/* The exercise done in C stdio, as a student would hand it in: correct as it stands, and compiled
 * again with one of these defined, each a mistake that teachers meet, for dots-check's tests:
 *
 *   UNFLUSHED        the prompts not flushed before a read: a pipe holds them back
 *   ZERO_COUNTED     >= for > in work 1, so a sum of exactly 0 counts
 *   NO_CUT           no cut to 100 dots
 *   CRASHES          a count above 100 ends it with SIGSEGV
 *   ENDLESS_OUTPUT   work 2 asks again for ever once the input has ended
 *   LEAVES_A_CHILD   a child that sleeps, left behind; its pid goes to $DOTS_CHECK_CHILD_PID
 *   LEAVES_A_SESSION the same child in a session of its own, out of the program's group; the
 *                    program's own pid goes to the file too
 *   UNCHECKED_READS  coordinates read with %d, and a failed read tried again: once one stops
 *                    at a byte it cannot take, such as the "." of "1.5", every later read fails
 *                    at once on it, and the program runs to its end with status 0; after the
 *                    first line it writes so, it pauses a tenth of a second, as a program on a
 *                    loaded machine may (not where its input ended)
 *   PROMPTS_ON_STDERR every prompt written to standard error, where a person at a terminal sees
 *                    it too, and the rest to standard output
 *   ENDS_AT_A_FAILED_READ  ends at once, with status 0, where a read fails, as the works' text
 *                    allows: right in every case, if only up to there
 *   CRLF             every line ended with \r\n, as a Windows build writes it
 *   INDICES_FROM_1   the answers' indices counted from 1, the prompts' from 0
 *   PAIR_REVERSED    the pair written with the larger index first
 *   MANHATTAN        work 2's distance as |dx| + |dy|
 *   FIRST_DOT_SKIPPED  work 2's pairs tried from dot 1 on
 *   UNKNOWN_MISTAKE  work 1 counting the dots whose coordinates are both above 0
 *   OTHER_TEXT       "No dots found." for "Dots not found."
 */
#define _POSIX_C_SOURCE 200809L
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#ifdef INDICES_FROM_1
#define BASE 1
#else
#define BASE 0
#endif

#ifdef CRLF
#define END "\r\n"
#else
#define END "\n"
#endif

/* Once a read has failed, every later one fails too, as the stream stays failed. */
static int failed = 0;

#ifdef PROMPTS_ON_STDERR
#define PROMPTS stderr
#else
#define PROMPTS stdout
#endif

static void prompt(const char* text) {
    fputs(text, PROMPTS);
#ifndef UNFLUSHED
    fflush(stdout);
#endif
}

static void line(const char* text) {
    fputs(text, stdout);
    fputs(END, stdout);
    fflush(stdout);
#ifdef UNCHECKED_READS
    static int paused = 0;
    if (failed && !feof(stdin) && !paused) {
        struct timespec tenth = {0, 100000000L};
        nanosleep(&tenth, NULL);
        paused = 1;
    }
#endif
}

static void read_int(int* value) {
#if !defined(ENDLESS_OUTPUT) && !defined(UNCHECKED_READS)
    if (failed) {
        return;
    }
#endif
    if (scanf("%d", value) != 1) {
        failed = 1;
    }
#ifdef ENDS_AT_A_FAILED_READ
    if (failed) {
        exit(0);
    }
#endif
}

static void read_float(float* value) {
#ifdef UNCHECKED_READS
    int whole = 0;
    if (scanf("%d", &whole) != 1) {
        failed = 1;
    }
    *value = (float)whole;
    return;
#endif
    if (!failed && scanf("%f", value) != 1) {
        failed = 1;
    }
#ifdef ENDS_AT_A_FAILED_READ
    if (failed) {
        exit(0);
    }
#endif
}

static int read_dots(float* x, float* y, int n) {
#ifdef CRASHES
    if (n > 100) {
        raise(SIGSEGV);
    }
#endif
#ifndef NO_CUT
    if (n > 100) {
        n = 100;
    }
#endif
    for (int i = 0; i < n; ++i) {
        fprintf(PROMPTS, "X[%d]:", i);
        prompt("");
        read_float(&x[i]);
        fprintf(PROMPTS, "Y[%d]:", i);
        prompt("");
        read_float(&y[i]);
    }
    return n;
}

static void first_work(void) {
    static float x[200], y[200];
    int n = 0;
    prompt("Enter number of dots:");
    read_int(&n);
    n = read_dots(x, y, n);
    int found = 0;
    for (int i = 0; i < n; ++i) {
#ifdef ZERO_COUNTED
        if (x[i] + y[i] >= 0) {
#elif defined(UNKNOWN_MISTAKE)
        if (x[i] > 0 && y[i] > 0) {
#else
        if (x[i] + y[i] > 0) {
#endif
            ++found;
            printf("%d ", i + BASE);
        }
    }
    if (found > 0) {
        printf(END "%d dot(s) found." END, found);
        fflush(stdout);
    } else {
#ifdef OTHER_TEXT
        line("No dots found.");
#else
        line("Dots not found.");
#endif
    }
}

static void second_work(void) {
    static float x[200], y[200];
    int n = 0;
    for (;;) {
        prompt("Enter number of dots:");
        n = 0;
        read_int(&n);
        if (n > 1) {
            break;
        }
        line("Number is wrong!");
#ifndef ENDLESS_OUTPUT
        if (failed) {
            line("Pair not found.");
            return;
        }
#endif
    }
    n = read_dots(x, y, n);
    int first = 0, second = 1;
    long double best = -1;
#ifdef FIRST_DOT_SKIPPED
    for (int i = 1; i < n; ++i) {
#else
    for (int i = 0; i < n; ++i) {
#endif
        for (int j = i + 1; j < n; ++j) {
            long double dx = (long double)x[i] - x[j];
            long double dy = (long double)y[i] - y[j];
#ifdef MANHATTAN
            long double d = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
#else
            long double d = dx * dx + dy * dy;
#endif
            if (d > best) {
                best = d;
                first = i;
                second = j;
            }
        }
    }
#ifdef PAIR_REVERSED
    printf("The pair is %d and %d points." END, second + BASE, first + BASE);
#else
    printf("The pair is %d and %d points." END, first + BASE, second + BASE);
#endif
    fflush(stdout);
}

int main(void) {
#if defined(LEAVES_A_CHILD) || defined(LEAVES_A_SESSION)
    pid_t child = fork();
    if (child == 0) {
#ifdef LEAVES_A_SESSION
        setsid();
#endif
        sleep(60);
        _exit(0);
    }
    const char* record = getenv("DOTS_CHECK_CHILD_PID");
    FILE* file = record ? fopen(record, "a") : NULL;
    if (file) {
        fprintf(file, "%d\n", (int)child);
#ifdef LEAVES_A_SESSION
        fprintf(file, "%d\n", (int)getpid());
#endif
        fclose(file);
    }
#endif
    int work = 0;
    for (int attempts = 3; attempts > 0; --attempts) {
        prompt("Enter number of required work (1 or 2):");
        work = 0;
        read_int(&work);
        if (work == 1 || work == 2) {
            break;
        }
    }
    line("Object is ready to solving of first lab.");
    line("Object is ready to solving of second lab.");
    if (work == 1) {
        first_work();
    } else if (work == 2) {
        second_work();
    } else {
        line("Wrong number!");
    }
    read_int(&work);
    line("Object of solving second lab is destroyed.");
    line("Object of solving first lab is destroyed.");
    return 0;
}
