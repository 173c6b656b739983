#pragma once
// A virtual X server of a test's own, so that game windows of tests running side by side on the
// shared display never meet (the game's window carries no owner pid to tell them apart).
#include <sys/types.h>

#include <string>

namespace zbtest {

class PrivateDisplay {
public:
    // Starts Xvfb on a free display and points DISPLAY at it, for this process and every process
    // it starts from now on; ok() is false when no server came up.
    PrivateDisplay();
    // Stops the server and gives DISPLAY back its old value.
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ok() const { return !mName.empty(); }
    // ":N"
    const std::string& name() const { return mName; }

private:
    pid_t mPid = -1;
    std::string mName;
    bool mHadDisplay = false;
    std::string mOldDisplay;
};

}  // namespace zbtest
