#include "zb/system/scriptwatchdog.h"

#include <cstdlib>

#include "zb/logging/log.h"

namespace zb {

ScriptWatchdog::~ScriptWatchdog() { stop(); }

void ScriptWatchdog::start(Clock::time_point deadline, const std::string& message) {
    stop();
    mWatching = true;
    mDeadline = deadline;
    mMessage = message;
    mThread = std::thread(&ScriptWatchdog::watch, this);
}

void ScriptWatchdog::stop() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mWatching = false;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
}

void ScriptWatchdog::watch() {
    std::unique_lock<std::mutex> lock(mMutex);
    if (mWake.wait_until(lock, mDeadline, [this] { return !mWatching; })) return;
    // A fatal message on the main thread is already ending the process.
    if (cpplog::LogMessage::getSetFatal()) return;
    // The main thread is stuck and cannot run exit handlers safely beside this one: the flag makes
    // the FATAL message return once its line is out, and the process ends here without them.
    cpplog::LogMessage::getSetFatal() = true;
    LOG_FATAL(log) << mMessage;
    std::_Exit(1);
}

}  // namespace zb
