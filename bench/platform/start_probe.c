/* A program that only tells when it began: it writes the CLOCK_MONOTONIC nanoseconds at which main started into
   the file descriptor named by QUILLET_START_PROBE_FD, and ends. Plain C, so little is loaded before main. */
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fd_text = getenv("QUILLET_START_PROBE_FD");
    if (!fd_text) {
        return 1;
    }
    const int64_t stamp = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    return write(atoi(fd_text), &stamp, sizeof stamp) == (ssize_t)sizeof stamp ? 0 : 1;
}
