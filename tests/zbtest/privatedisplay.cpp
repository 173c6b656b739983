#include "zbtest/privatedisplay.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

namespace zbtest {

PrivateDisplay::PrivateDisplay(Reset reset) {
    if (const char* display = std::getenv("DISPLAY")) {
        mHadDisplay = true;
        mOldDisplay = display;
    }
    int ready[2];
    if (pipe(ready) != 0) return;
    // Xvfb picks a free display number and writes it to this descriptor once it accepts clients.
    std::string readyFd = std::to_string(ready[1]);
    const char* resetFlag = reset == Reset::Never ? "-noreset" : nullptr;
    mPid = fork();
    if (mPid == 0) {
        close(ready[0]);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", readyFd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
               "tcp", resetFlag, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c;
    while (mPid > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return;
    mName = ":" + number;
    setenv("DISPLAY", mName.c_str(), 1);
}

// One round trip on a connection of its own. A client that leaves in the RetainTemporary close-down
// mode does not count as the last one gone, so the server does not reset behind it. (The XCB
// library reports a lost connection where Xlib would end the process.)
static bool answeredWithoutResetting(const std::string& name) {
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    bool answered = false;
    if (!xcb_connection_has_error(connection)) {
        xcb_set_close_down_mode(connection, XCB_CLOSE_DOWN_RETAIN_TEMPORARY);
        xcb_generic_error_t* error = nullptr;
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), &error);
        answered = reply != nullptr && error == nullptr;
        free(reply);
        free(error);
    }
    xcb_disconnect(connection);
    return answered;
}

bool PrivateDisplay::answersWithoutResetting(double seconds) const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!answeredWithoutResetting(mName)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

PrivateDisplay::~PrivateDisplay() {
    stop();
    if (mHadDisplay)
        setenv("DISPLAY", mOldDisplay.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

void PrivateDisplay::stop() {
    if (mPid <= 0) return;
    kill(mPid, SIGTERM);
    waitpid(mPid, nullptr, 0);
    mPid = -1;
}

}  // namespace zbtest
