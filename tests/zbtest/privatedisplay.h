#pragma once
// A virtual X server of a test's own, so that game windows of tests running side by side on the
// shared display never meet (the game's window carries no owner pid to tell them apart).
#include <sys/types.h>

#include <string>

namespace zbtest {

class PrivateDisplay {
public:
    // A plain X server resets whenever its last client leaves, and a client that connects during
    // the reset fails; test servers are kept from it unless a test is about exactly that.
    enum class Reset { Never, WhenLastClientLeaves };

    // Starts Xvfb on a free display and points DISPLAY at it, for this process and every process
    // it starts from now on; ok() is false when no server came up.
    explicit PrivateDisplay(Reset reset = Reset::Never);
    // Stops the server and gives DISPLAY back its old value.
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ok() const { return !mName.empty(); }
    // Ends the server now, under the clients still connected to it.
    void stop();
    // ":N"
    const std::string& name() const { return mName; }
    // Waits, at most `seconds`, until the server answers a client again, as it does once a reset
    // is over, and leaves it without setting off another; false when it did not answer in time.
    bool answersWithoutResetting(double seconds) const;

private:
    pid_t mPid = -1;
    std::string mName;
    bool mHadDisplay = false;
    std::string mOldDisplay;
};

}  // namespace zbtest
