#include "zb/system/scriptwatchdog.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "zbtest/testlog.h"

namespace {

using Clock = zb::ScriptWatchdog::Clock;

// True once every thread but the calling one is asleep (state S in /proc).
bool otherThreadsAsleep() {
    namespace fs = boost::filesystem;
    std::string self = std::to_string(syscall(SYS_gettid));
    for (fs::directory_iterator it("/proc/self/task"), end; it != end; ++it) {
        if (it->path().filename() == self) continue;
        std::ifstream stat((it->path() / "stat").string());
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::size_t state = text.rfind(')') + 2;
        if (state >= text.size() || text[state] != 'S') return false;
    }
    return true;
}

TEST(ScriptWatchdog, StopReturnsAtOnceWhateverTheDeadline) {
    zb::ScriptWatchdog watchdog;
    watchdog.start(Clock::now() + std::chrono::seconds(30), "never logged");
    // As in a script run, the watchdog is waiting for its deadline when it is stopped.
    Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
    while (!otherThreadsAsleep() && Clock::now() < giveUp) std::this_thread::yield();
    Clock::time_point before = Clock::now();
    watchdog.stop();
    // Every script run stops its watchdog: waiting out the deadline would add it to each run.
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(5));
}

int threadsOfThisProcess() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 8, "Threads:") == 0) return std::stoi(line.substr(8));
    return -1;
}

int gThreadsBeforeTheWatchdog = 0;

// Keeps the exit under way until the watchdog's thread has seen its deadline pass and ended.
void waitForTheWatchdogToEnd() {
    Clock::time_point giveUp = Clock::now() + std::chrono::seconds(30);
    while (threadsOfThisProcess() > gThreadsBeforeTheWatchdog && Clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

TEST(ScriptWatchdogDeath, AddsNoLineToAnExitAlreadyUnderWay) {
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            gThreadsBeforeTheWatchdog = threadsOfThisProcess();
            auto* watchdog = new zb::ScriptWatchdog;  // outlives the exit, as the game's does
            // Far enough off that the FATAL line below comes first, on a busy machine too.
            watchdog->start(Clock::now() + std::chrono::seconds(2), "the watchdog's line");
            std::atexit(waitForTheWatchdogToEnd);
            LOG_FATAL(zb::log) << "the first line";
        },
        ::testing::ExitedWithCode(1), "^FATAL - scriptwatchdog_test.cpp\\([0-9]+\\): the first line\n$");
}

TEST(ScriptWatchdogDeath, EndsAStuckRunWithItsLine) {
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zb::ScriptWatchdog watchdog;
            watchdog.start(Clock::now() + std::chrono::milliseconds(50), "stuck");
            std::this_thread::sleep_for(std::chrono::seconds(30));
        },
        ::testing::ExitedWithCode(1), "^FATAL - scriptwatchdog.cpp\\([0-9]+\\): stuck\n$");
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zb::ScriptWatchdog watchdog;
            watchdog.start(Clock::now() + std::chrono::milliseconds(50), "stuck at the end",
                           zb::ScriptWatchdog::FINISH_SHUTDOWN);
            std::this_thread::sleep_for(std::chrono::seconds(30));
        },
        ::testing::ExitedWithCode(0), "^WARN  - scriptwatchdog.cpp\\([0-9]+\\): stuck at the end\n$");
}

}  // namespace
