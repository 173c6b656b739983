#pragma once
// Finds and drives a top-level X window the way a window manager or a player would.
#include <X11/Xlib.h>

#include <string>

#include "zbtest/windowpicture.h"

namespace zbtest {

class X11Session {
public:
    X11Session();
    ~X11Session();
    bool ok() const { return mDisplay != nullptr; }

    // Polls for a window whose name is `title`; 0 when none appears within `seconds`.
    Window findWindow(const std::string& title, double seconds);
    // The window's client area size in pixels.
    void windowSize(Window window, int& width, int& height);
    // Asks the window to close, as a window manager does, with a WM_DELETE_WINDOW message.
    void requestClose(Window window);
    // A small plain window at the top left corner of the screen, as another program's; it lasts
    // as long as the session.
    Window openOtherWindow();
    // Gives the keyboard focus to the window, as a window manager does when it is clicked.
    void focus(Window window);
    // Lets the keyboard focus follow the pointer from now on, as where no window manager runs:
    // the window under the pointer gets the keys.
    void letFocusFollowThePointer();
    // The window's pixels as they are on the screen now; empty when the window cannot be read.
    Picture capture(Window window);
    // From now on the session is sent the key presses the window is sent, as the window is.
    void watchKeyPresses(Window window);
    // The key presses of the watched window so far, with those the display repeats for a held key.
    int keyPressesSeen();

private:
    Window search(Window root, const std::string& title);
    Display* mDisplay = nullptr;
    int mKeyPresses = 0;
};

}  // namespace zbtest
