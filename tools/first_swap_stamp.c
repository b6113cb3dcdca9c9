/* Preloaded into the program by tools/measure_program.sh: writes the wall-clock time of the
 * first buffer swap, in nanoseconds since the epoch, to the file named by QUORLIN_SWAP_STAMP,
 * then passes every swap on unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*SwapFunction)(void* display, unsigned long drawable);

void glXSwapBuffers(void* display, unsigned long drawable) {
    static SwapFunction next = NULL;
    static int stamped = 0;
    if (!next) next = (SwapFunction)dlsym(RTLD_NEXT, "glXSwapBuffers");
    if (next) next(display, drawable);
    if (stamped) return;
    stamped = 1;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const char* path = getenv("QUORLIN_SWAP_STAMP");
    if (!path) return;
    FILE* f = fopen(path, "wx");
    if (!f) return;
    fprintf(f, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    fclose(f);
}
