/* The yardstick for dots' start-up cost: the same dialogue, byte for byte on well-formed input,
 * written plainly in C stdio. The benchmark links it statically and measures it beside dots. */
#include <stdio.h>

/* The text ends without a newline, so stdio could hold it in its buffer; the flush makes it
   visible before the next scanf waits. */
static void prompt(const char* text) {
    fputs(text, stdout);
    fflush(stdout);
}

static void line(const char* text) {
    puts(text);
    fflush(stdout);
}

/* Reads at most 100 pairs, the size of main's arrays, and returns the clamped count, which callers
   must use from then on: 150 gives 100. Zero or a negative n reads nothing and comes back
   unchanged. */
static int read_dots(float* x, float* y, int n) {
    if (n > 100) {
        n = 100;
    }
    for (int i = 0; i < n; ++i) {
        printf("X[%d]:", i);
        fflush(stdout);
        scanf("%f", &x[i]);
        printf("Y[%d]:", i);
        fflush(stdout);
        scanf("%f", &y[i]);
    }
    return n;
}

int main(void) {
    float x[100] = {0};
    float y[100] = {0};
    int n = 0;
    int work = 0;
    for (int attempts = 3; attempts > 0 && work != 1 && work != 2; --attempts) {
        prompt("Enter number of required work (1 or 2):");
        /* Cleared before each read, so a failed scanf counts as a wrong number and uses up one of
           the three attempts. */
        work = 0;
        scanf("%d", &work);
    }
    line("Object is ready to solving of first lab.");
    line("Object is ready to solving of second lab.");
    if (work == 1) {
        prompt("Enter number of dots:");
        scanf("%d", &n);
        n = read_dots(x, y, n);
        int found = 0;
        for (int i = 0; i < n; ++i) {
            if (x[i] + y[i] > 0) {
                ++found;
                printf("%d ", i);
            }
        }
        if (found > 0) {
            printf("\n%d dot(s) found.\n", found);
            fflush(stdout);
        } else {
            line("Dots not found.");
        }
    } else if (work == 2) {
        do {
            prompt("Enter number of dots:");
            n = 0;
            if (scanf("%d", &n) != 1) {
                /* n is 0 here, so no dots are read, no pair is compared, and the answer printed is
                   the initial 0 and 1. */
                break;
            }
            if (n < 2) {
                line("Number is wrong!");
            }
        } while (n < 2);
        n = read_dots(x, y, n);
        int first = 0;
        int second = 1;
        /* Below every squared distance, so the first pair is taken even if all dots coincide; the
           strict comparison then keeps the earliest of equal pairs. */
        long double best = -1;
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                /* Widened before subtracting: 16777216 - (-1) would round to 16777216 in float,
                   but is 16777217 here. */
                long double dx = (long double)x[i] - x[j];
                long double dy = (long double)y[i] - y[j];
                long double d = dx * dx + dy * dy;
                if (d > best) {
                    best = d;
                    first = i;
                    second = j;
                }
            }
        }
        printf("The pair is %d and %d points.\n", first, second);
        fflush(stdout);
    } else {
        line("Wrong number!");
    }
    /* Holds back the closing lines until one more entry arrives or the input ends. */
    scanf("%d", &work);
    line("Object of solving second lab is destroyed.");
    line("Object of solving first lab is destroyed.");
    return 0;
}
