#include "zb/system/scriptwatchdog.h"

#include <cstdlib>

#include "zb/logging/log.h"

namespace zb {

ScriptWatchdog::~ScriptWatchdog() { stop(); }

void ScriptWatchdog::start(Clock::time_point deadline, const std::string& message, Ending ending) {
    stop();
    mWatching = true;
    mDeadline = deadline;
    mMessage = message;
    mEnding = ending;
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
    // A fatal message on the main thread is already ending the process. Otherwise the main thread
    // is stuck and cannot run exit handlers safely beside this one: the claimed flag makes the
    // message below return once its line is out, and the process ends here without them.
    if (cpplog::LogMessage::getSetFatal().exchange(true)) return;
    if (mEnding == FINISH_SHUTDOWN) {
        LOG_WARN(log) << mMessage;
        std::_Exit(0);
    }
    LOG_FATAL(log) << mMessage;
    std::_Exit(1);
}

}  // namespace zb
