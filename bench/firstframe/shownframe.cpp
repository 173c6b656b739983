// Preloaded into a program that is timed from its start to its first frame shown: the first buffer
// swap is passed on and waited for (glFinish, as the in-process start-up figures wait), then one
// byte goes to the file descriptor named by ZB_SHOWN_FRAME_FD and the program ends at once, before
// any teardown, which no player waits for.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

extern "C" void glXSwapBuffers(void* display, unsigned long drawable) {
    using Swap = void (*)(void*, unsigned long);
    using Finish = void (*)();
    auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    auto finish = reinterpret_cast<Finish>(dlsym(RTLD_DEFAULT, "glFinish"));
    if (swap) swap(display, drawable);
    if (finish) finish();
    if (const char* fd = std::getenv("ZB_SHOWN_FRAME_FD")) {
        const char shown = 1;
        if (write(std::atoi(fd), &shown, 1) != 1) _exit(1);
    }
    _exit(0);
}
