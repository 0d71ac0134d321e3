/* A program that only tells when it began: it writes the CLOCK_MONOTONIC nanoseconds at which main started into
   the FIFO named by QUILLET_START_PROBE_FIFO, and ends. Plain C, so little is loaded before main. */
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const char* fifo = getenv("QUILLET_START_PROBE_FIFO");
    const int fd = fifo ? open(fifo, O_WRONLY | O_CLOEXEC) : -1;
    if (fd < 0) {
        return 1;
    }
    const int64_t stamp = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    return write(fd, &stamp, sizeof stamp) == (ssize_t)sizeof stamp ? 0 : 1;
}
