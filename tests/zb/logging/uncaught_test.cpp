/*
 * Checks in a child process that an uncaught exception becomes one fatal log line and exit status
 * 1.
 */
#include "zb/logging/uncaught.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "zbtest/testlog.h"

namespace {

// What the runtime does when an exception finds no handler.
[[noreturn]] void escape() {
    try {
        throw std::runtime_error("unable to make cast");
    } catch (...) {
        // Inside the handler the exception is still current, so its type and text can be read
        // during termination.
        std::terminate();
    }
}

TEST(UncaughtDeath, AnEscapingExceptionIsOneFatalLineAndStatusOne) {
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            zb::logUncaughtExceptionsAsFatal();
            escape();
        },
        ::testing::ExitedWithCode(1),
        "^FATAL - uncaught.cpp\\([0-9]+\\): Uncaught exception std::runtime_error: unable to make cast\n$");
}

}  // namespace
