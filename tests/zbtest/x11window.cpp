/*
 * Talks to the X server over one connection, which every method shares. Windows are found by
 * walking the window tree, driven with focus requests and client messages, and read back as a
 * Picture whose colours are unpacked through the image's channel masks. Xlib buffers requests, so
 * the methods that change something and must have it in force on return end with XSync. Key
 * presses have to be selected with watchKeyPresses before keyPressesSeen can count them.
 */
#include "zbtest/x11window.h"

#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace zbtest {

// Connects to the display DISPLAY names at this moment, so a PrivateDisplay must be started before
// the session.
X11Session::X11Session() : mDisplay(XOpenDisplay(nullptr)) {}

X11Session::~X11Session() {
    if (mDisplay) XCloseDisplay(mDisplay);
}

// Depth first, a window before its children; the whole name must match. Returns 0 when nothing in
// this subtree does.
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
        if (children) XFree(children);
    }
    return found;
}

Window X11Session::findWindow(const std::string& title, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The deadline is checked only between searches, so a slow walk of the tree can overrun it.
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

void X11Session::watchKeyPresses(Window window) {
    // The selection belongs to this connection alone; the window's own client keeps getting its
    // keys.
    XSelectInput(mDisplay, window, KeyPressMask);
    XSync(mDisplay, False);
}

int X11Session::keyPressesSeen() {
    // XNextEvent blocks on an empty queue, so XPending is asked first. Other events are dropped,
    // and the total carries over from call to call.
    while (XPending(mDisplay)) {
        XEvent event;
        XNextEvent(mDisplay, &event);
        if (event.type == KeyPress) ++mKeyPresses;
    }
    return mKeyPresses;
}

void X11Session::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(mDisplay, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(mDisplay, window, False, NoEventMask, &event);
    XFlush(mDisplay);
}

Window X11Session::openOtherWindow() {
    int screen = DefaultScreen(mDisplay);
    Window window = XCreateSimpleWindow(mDisplay, RootWindow(mDisplay, screen), 0, 0, 100, 100, 0,
                                        BlackPixel(mDisplay, screen), WhitePixel(mDisplay, screen));
    XMapWindow(mDisplay, window);
    XSync(mDisplay, False);
    return window;
}

void X11Session::focus(Window window) {
    XSetInputFocus(mDisplay, window, RevertToPointerRoot, CurrentTime);
    XSync(mDisplay, False);
}

void X11Session::letFocusFollowThePointer() {
    XSetInputFocus(mDisplay, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(mDisplay, False);
}

namespace {

// Xlib's default handler ends the process on an error; a window that is gone or off the screen
// only makes the capture fail.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// One colour channel of an image's pixels, scaled to 0..255.
class Channel {
public:
    // Mask 0xF800 gives shift 11 and maximum 31, so a field value of 16 becomes 16 * 255 / 31 =
    // 131.
    explicit Channel(unsigned long mask) : mMask(mask) {
        while (mask && !(mask & 1)) mask >>= 1, ++mShift;
        mMax = mask;
    }
    unsigned char of(unsigned long pixel) const {
        // An image without this channel's mask would otherwise divide by zero.
        if (!mMax) return 0;
        return static_cast<unsigned char>(((pixel & mMask) >> mShift) * 255 / mMax);
    }

private:
    unsigned long mMask;
    int mShift = 0;
    unsigned long mMax = 0;
};

}  // namespace

Picture X11Session::capture(Window window) {
    Picture picture;
    XWindowAttributes attributes{};
    // Flushes out errors of earlier requests while the usual handler is still in place; the
    // handler is shared by the whole process.
    XSync(mDisplay, False);
    auto previous = XSetErrorHandler(ignoreError);
    bool known = XGetWindowAttributes(mDisplay, window, &attributes);
    XImage* image =
        known ? XGetImage(mDisplay, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)
              : nullptr;
    // Errors of the requests above must arrive before the old handler returns, or it would get
    // them.
    XSync(mDisplay, False);
    XSetErrorHandler(previous);
    if (!image) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    Channel red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            picture.pixels.push_back({red.of(pixel), green.of(pixel), blue.of(pixel)});
        }
    XDestroyImage(image);
    return picture;
}

}  // namespace zbtest
