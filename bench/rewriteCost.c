/* What the file system charges for the probe's output file, apart from any
   program: rewriteCost PATH RUNS [PAUSE_US] opens PATH truncated, as the
   shell's `>temp.txt` does, writes the probe's line and closes it, RUNS
   times with PAUSE_US microseconds between rounds (the probes' own spacing;
   0 unless told), and prints the median time of one round in nanoseconds. On ext4 with delayed
   allocation and auto_da_alloc (its defaults), closing a file that was
   truncated and written again starts its writeback at once, so that a crash
   cannot leave it empty, and the next truncation waits for that writeback;
   on tmpfs the round costs next to nothing. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static int ascending(const void* a, const void* b) {
    const long x = *(const long*)a, y = *(const long*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    static const char line[] = "          1.044\t -0.270\n";
    const int runs = argc == 3 || argc == 4 ? atoi(argv[2]) : 0;
    const long pauseUs = argc == 4 ? atol(argv[3]) : 0;
    if (runs < 1 || runs > 100000 || pauseUs < 0 || pauseUs > 1000000) {
        fprintf(stderr, "usage: rewriteCost PATH RUNS [PAUSE_US] (1 to 100000 runs, up to 1 s)\n");
        return 1;
    }
    long* times = malloc(sizeof *times * (size_t)runs);
    if (times == NULL) {
        return 2;
    }
    const struct timespec pause = {pauseUs / 1000000, (pauseUs % 1000000) * 1000};
    for (int i = 0; i < runs; i++) {
        struct timespec before, after;
        if (pauseUs > 0) {
            nanosleep(&pause, NULL);
        }
        clock_gettime(CLOCK_MONOTONIC, &before);
        const int fd = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || write(fd, line, sizeof line - 1) != (ssize_t)(sizeof line - 1) || close(fd) != 0) {
            perror(argv[1]);
            return 2;
        }
        clock_gettime(CLOCK_MONOTONIC, &after);
        times[i] = (after.tv_sec - before.tv_sec) * 1000000000L + (after.tv_nsec - before.tv_nsec);
    }
    qsort(times, (size_t)runs, sizeof *times, ascending);
    printf("%ld\n", times[runs / 2]);
    free(times);
    return 0;
}
