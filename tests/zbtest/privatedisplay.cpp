#include "zbtest/privatedisplay.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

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
