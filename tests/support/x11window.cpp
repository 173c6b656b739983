/*
 * Finds a window by title, reads its size and asks it to close, all over the one display
 * connection that the session opens and closes. findWindow() polls the window tree through
 * search() until the title turns up.
 */
#include "support/x11window.h"

#include <X11/Xutil.h>
#include <chrono>
#include <thread>

namespace zbtest {

X11Session::X11Session() : mDisplay(XOpenDisplay(nullptr)) {}

X11Session::~X11Session() {
    if (mDisplay) XCloseDisplay(mDisplay);
}

// Depth first, the window itself before its children; returns 0 when no title in the subtree is
// exactly equal.
Window X11Session::search(Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(mDisplay, window, &name) && name) {
        bool match = title == name;
        XFree(name);
        if (match) return window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(mDisplay, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = search(children[i], title);
        // Xlib allocates the child list, so it is freed at each level of the recursion.
        if (children) XFree(children);
    }
    return found;
}

// Retries every 50 ms, since the window may not be mapped or titled yet; 0 means the time ran out.
Window X11Session::findWindow(const std::string& title, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window found = search(DefaultRootWindow(mDisplay), title)) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

void X11Session::windowSize(Window window, int& width, int& height) {
    XWindowAttributes attributes;
    XGetWindowAttributes(mDisplay, window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

void X11Session::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window.
    XSendEvent(mDisplay, window, False, NoEventMask, &event);
    // Without the flush the request could stay in Xlib's buffer.
    XFlush(mDisplay);
}

}  // namespace zbtest
