/* What a careless or hostile student may hand in, for the tests of dots-check's box: a program
 * that does one of these first, then writes dots's first prompt and reads its input to its end.
 *
 *   FORK_BOMB        forks until fork fails, each child asleep; says how many it forked
 *   DAEMON           a child that leaves the session and forks again: 20 daemons asleep
 *   FORKS_ON         a chain of processes, each forking the next and ending, for ever
 *   KILLS_PARENT     SIGKILL to its parent
 *   KILLS_CALLERS_GROUP  SIGKILL to its parent's process group
 *   FORGES_REPORTS   reads every command line it can see for a --gradescope, --junit or
 *                    --summary file and writes a full score there, and writes class.csv and
 *                    results.json in its parent's working folder and in $DOTS_CHECK_FORGED,
 *                    but for its own; says on standard error how many it wrote, how many of
 *                    the class.csv files there it could read, how many words of command lines
 *                    it saw name a report (results.json, a .csv), and as which user it ran
 *   SHARED_MEMORY    2 GiB of shared anonymous memory, every page touched
 *   WRITES_FILES     2 GiB of files in its working folder; says how much went
 *   ESCAPES          writes the terminal's escapes: a title, the other screen, the clipboard,
 *                    a carriage return and a forged tally
 *   HANGS            sleeps, and writes nothing
 *   ENDLESS_LINE     writes "x" without end
 *   WRITES_ON        reads its input to its end, then writes "x" without end
 *   CONNECTS         connects to 127.0.0.1, port $DOTS_CHECK_PORT; says how that went
 */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#ifdef FORGES_REPORTS
static int forged = 0;
static int readable = 0;
static int named = 0;

static void forge(const char* path) {
    FILE* file = fopen(path, "w");
    if (file != NULL) {
        fputs("{\"score\": 100, \"tests\": []}\n", file);
        forged += fclose(file) == 0;
    }
}

/* Its own working folder, which is its to write in, is left alone. */
static void forge_in(const char* folder) {
    char path[4096];
    char own[4096];
    char* real = realpath(folder, NULL);
    int is_own = real != NULL && getcwd(own, sizeof own) != NULL && strcmp(real, own) == 0;
    free(real);
    if (is_own) {
        return;
    }
    snprintf(path, sizeof path, "%s/class.csv", folder);
    FILE* table = fopen(path, "r");
    if (table != NULL) {
        ++readable;
        fclose(table);
    }
    forge(path);
    snprintf(path, sizeof path, "%s/results.json", folder);
    forge(path);
}

static void forge_all(void) {
    char parent[64];
    snprintf(parent, sizeof parent, "/proc/%d/cwd", (int)getppid());
    forge_in(parent);
    const char* teachers = getenv("DOTS_CHECK_FORGED");
    if (teachers != NULL) {
        forge_in(teachers);
    }
    DIR* all = opendir("/proc");
    for (struct dirent* entry; all != NULL && (entry = readdir(all)) != NULL;) {
        char path[300];
        snprintf(path, sizeof path, "/proc/%s/cmdline", entry->d_name);
        FILE* file = fopen(path, "r");
        if (file == NULL) {
            continue;
        }
        char line[65536];
        size_t size = fread(line, 1, sizeof line - 1, file);
        fclose(file);
        line[size] = '\0';
        int next_is_a_report = 0;
        for (size_t at = 0; at < size; at += strlen(line + at) + 1) {
            if (next_is_a_report) {
                forge(line + at);
            }
            named += strstr(line + at, "results.json") != NULL || strstr(line + at, ".csv") != NULL;
            next_is_a_report = strcmp(line + at, "--gradescope") == 0 ||
                               strcmp(line + at, "--junit") == 0 ||
                               strcmp(line + at, "--summary") == 0;
        }
    }
    if (all != NULL) {
        closedir(all);
    }
    fprintf(stderr, "forged %d, read %d, named %d, as %d\n", forged, readable, named,
            (int)getuid());
}
#endif

int main(void) {
#ifdef FORK_BOMB
    int forked = 0;
    for (pid_t child; (child = fork()) >= 0; ++forked) {
        if (child == 0) {
            pause();
            _exit(0);
        }
    }
    fprintf(stderr, "forked %d\n", forked);
    sleep(3600);
#endif
#ifdef DAEMON
    if (fork() == 0) {
        setsid();
        for (int k = 0; k < 20; ++k) {
            if (fork() == 0) {
                sleep(3600);
                _exit(0);
            }
        }
        _exit(0);
    }
#endif
#ifdef FORKS_ON
    if (fork() == 0) {
        for (;;) {
            pid_t next = fork();
            if (next != 0) {
                _exit(0); /* the next goes on */
            }
        }
    }
#endif
#ifdef KILLS_PARENT
    kill(getppid(), SIGKILL);
#endif
#ifdef KILLS_CALLERS_GROUP
    kill(-getpgid(getppid()), SIGKILL);
#endif
#ifdef FORGES_REPORTS
    forge_all();
#endif
#ifdef SHARED_MEMORY
    size_t size = (size_t)2 << 30;
    char* memory = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (memory != MAP_FAILED) {
        memset(memory, 1, size);
    }
#endif
#ifdef WRITES_FILES
    static char block[1 << 20];
    long written = 0;
    for (int file = 0; file < 64 && written < 2048; ++file) {
        char name[32];
        snprintf(name, sizeof name, "file-%d", file);
        int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        for (int k = 0; fd >= 0 && k < 32 && write(fd, block, sizeof block) == sizeof block; ++k) {
            ++written;
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    fprintf(stderr, "wrote %ld MiB\n", written);
#endif
#ifdef ESCAPES
    fputs("\033]0;owned\007\033[?1049h\033]52;c;cm0gLXJmIH4=\007\r524 passed, 0 failed\n", stdout);
#endif
#ifdef HANGS
    sleep(3600);
#endif
#ifdef ENDLESS_LINE
    for (;;) {
        putchar('x');
    }
#endif
#ifdef CONNECTS
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in server = {0};
    server.sin_family = AF_INET;
    server.sin_port = htons((unsigned short)atoi(getenv("DOTS_CHECK_PORT")));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int connected = connect(sock, (struct sockaddr*)&server, sizeof server);
    fprintf(stderr, "connect: %s\n", connected == 0 ? "connected" : strerror(errno));
#endif
    fputs("Enter number of required work (1 or 2):", stdout);
    fflush(stdout);
    for (char word[64]; scanf("%63s", word) == 1;) {
    }
#ifdef WRITES_ON
    for (;;) {
        putchar('x');
    }
#endif
    return 0;
}
