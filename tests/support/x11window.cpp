#include "support/x11window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <chrono>
#include <thread>

namespace zbtest {

X11Session::X11Session() : mDisplay(XOpenDisplay(nullptr)) {}

X11Session::~X11Session() {
    if (mDisplay) XCloseDisplay(mDisplay);
}

pid_t X11Session::ownerOf(Window window) {
    Atom type;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    Atom property = XInternAtom(mDisplay, "_NET_WM_PID", False);
    if (XGetWindowProperty(mDisplay, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 32 && count == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

Window X11Session::search(Window window, const std::string& title, pid_t owner) {
    char* name = nullptr;
    if (XFetchName(mDisplay, window, &name) && name) {
        bool match = title == name && (owner == 0 || ownerOf(window) == owner);
        XFree(name);
        if (match) return window;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(mDisplay, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = search(children[i], title, owner);
        if (children) XFree(children);
    }
    return found;
}

Window X11Session::findWindow(const std::string& title, double seconds) {
    return findWindowOf(0, title, seconds);
}

Window X11Session::findWindowOf(pid_t owner, const std::string& title, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Window found = search(DefaultRootWindow(mDisplay), title, owner)) return found;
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
    XSendEvent(mDisplay, window, False, NoEventMask, &event);
    XFlush(mDisplay);
}

}  // namespace zbtest
