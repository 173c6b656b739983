#pragma once
// The backstop of the script time limit. The count hook that enforces the limit runs only between
// Lua instructions, so a script stuck inside one library call (a pattern match that backtracks
// for ever) never meets it. A thread that waits for the deadline then ends the process itself:
// one FATAL line, status 1. It touches nothing of the Lua state, which the main thread is using.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace zb {

class ScriptWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    ScriptWatchdog() = default;
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;
    ~ScriptWatchdog();

    // Until stop(): once `deadline` has passed, logs `message` at FATAL level and ends the
    // process with status 1, unless a fatal message is already ending it.
    void start(Clock::time_point deadline, const std::string& message);
    void stop();

private:
    void watch();

    std::mutex mMutex;  // guards the three fields below
    std::condition_variable mWake;
    bool mWatching = false;
    Clock::time_point mDeadline;
    std::string mMessage;
    std::thread mThread;
};

}  // namespace zb
