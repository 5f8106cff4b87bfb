/* cpu_time RUNS INPUT PROGRAM: runs PROGRAM RUNS times, one after another, each with INPUT as its
 * standard input and its output thrown away, and prints the CPU time that the runs took, user and
 * system, in microseconds. The kernel counts a process's time exactly as it runs, so a batch of
 * short runs is measured far finer than a shell's `times` tells it. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        fprintf(stderr, "usage: cpu_time RUNS INPUT PROGRAM\n");
        return 2;
    }
    int runs = atoi(argv[1]);
    for (int k = 0; k < runs; ++k) {
        pid_t child = fork();
        if (child == 0) {
            int input = open(argv[2], O_RDONLY);
            int nothing = open("/dev/null", O_WRONLY);
            if (input < 0 || nothing < 0 || dup2(input, 0) < 0 || dup2(nothing, 1) < 0 ||
                dup2(nothing, 2) < 0) {
                _exit(127);
            }
            execl(argv[3], argv[3], (char*)NULL);
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) == 127) {
            fprintf(stderr, "cpu_time: %s did not run\n", argv[3]);
            return 1;
        }
    }
    struct rusage usage;
    getrusage(RUSAGE_CHILDREN, &usage);
    printf("%ld\n", (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L +
                        usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
    return 0;
}
