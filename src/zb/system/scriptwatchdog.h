#pragma once
// The backstop of the script time limit. The count hook that enforces the limit runs only between
// Lua instructions, so a script stuck inside one library call (a pattern match that backtracks
// for ever) never meets it, nor does a finaliser, which runs with hooks off. A thread that waits
// for the deadline then ends the process itself. It touches nothing of the Lua state, which the
// main thread is using.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zb {

class ScriptWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    // How the process ends when the deadline passes: a FATAL line and status 1 while starting
    // up, a WARN line and status 0 while shutting down, which was asked for.
    enum Ending { FAIL, FINISH_SHUTDOWN };

    ScriptWatchdog() = default;
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;
    ~ScriptWatchdog();

    // Until stop(): once `deadline` has passed, logs `message` and ends the process as `ending`
    // says, unless a fatal message is already ending it.
    void start(Clock::time_point deadline, const std::string& message, Ending ending = FAIL);
    // Returns at once, whatever the deadline.
    void stop();

private:
    void watch();

    std::mutex mMutex;  // guards the four fields below
    std::condition_variable mWake;
    bool mWatching = false;
    Clock::time_point mDeadline;
    std::string mMessage;
    Ending mEnding = FAIL;
    std::thread mThread;
};

}  // namespace zb
