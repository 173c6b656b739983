// Preloaded into a program that is timed from its start to its first frame shown. Its initialiser
// runs after those of the libraries the program was linked with (the dynamic loader initialises
// a preloaded library after every library loaded behind it) and notes the time: the program's own
// code starts then. The first buffer swap is passed on and waited for (glFinish, as the in-process
// start-up figures wait), then that time, in nanoseconds of CLOCK_MONOTONIC, goes to the file
// descriptor named by ZB_SHOWN_FRAME_FD in one write, and the program ends at once, before any
// teardown, which no player waits for.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

std::int64_t librariesLoaded = 0;

__attribute__((constructor)) void noteLibrariesLoaded() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    librariesLoaded = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
    using Swap = void (*)(void*, unsigned long);
    using Finish = void (*)();
    auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    auto finish = reinterpret_cast<Finish>(dlsym(RTLD_DEFAULT, "glFinish"));
    if (swap) swap(display, drawable);
    if (finish) finish();
    if (const char* fd = std::getenv("ZB_SHOWN_FRAME_FD")) {
        if (write(std::atoi(fd), &librariesLoaded, sizeof librariesLoaded) != sizeof librariesLoaded)
            _exit(1);
    }
    _exit(0);
}
