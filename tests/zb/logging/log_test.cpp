/*
 * Checks the exact text that log statements produce and how fatal ones end the process. The
 * in-process tests point a logger at a string stream, log through a temporary message and compare
 * the whole stream, so a stray or missing newline also fails. The death tests run their statement
 * in a child process, send logging to its standard error there, and match exit status and output.
 * Notes, the fatal flag and the mid-line state outlast a single message, so several tests check
 * what one statement leaves behind for the next.
 */
#include "zb/logging/log.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <string>

#include "zbtest/testlog.h"

namespace {

// The temporary message is destroyed at the end of its statement, which completes the line, so the
// stream must be read only afterwards.
std::string logLine(unsigned level, const char* file, unsigned line, const std::string& text) {
    std::ostringstream out;
    cpplog::OstreamLogger logger(out);
    cpplog::LogMessage(file, line, level, &logger).getStream() << text;
    return out.str();
}

TEST(Log, LineFormat) {
    struct Case {
        unsigned level;
        const char* file;
        std::string text;
        std::string expected;
    } cases[] = {
        {0, "src/a.cpp", "x", "TRACE - a.cpp(7): x\n"},
        {1, "src/a.cpp", "x", "DEBUG - a.cpp(7): x\n"},
        {2, "src/a.cpp", "x", "INFO  - a.cpp(7): x\n"},
        {3, "src/a.cpp", "x", "WARN  - a.cpp(7): x\n"},
        {4, "src/a.cpp", "x", "ERROR - a.cpp(7): x\n"},
        {5 + 4, "src/a.cpp", "x", "OTHER - a.cpp(7): x\n"},
        {2, "plain.cpp", "x", "INFO  - plain.cpp(7): x\n"},
        {2, "C:\\src\\win.cpp", "x", "INFO  - win.cpp(7): x\n"},
        {2, "C:\\src\\zb/logging/mixed.cpp", "x", "INFO  - mixed.cpp(7): x\n"},
        {2, "src/a.cpp", "already ended\n", "INFO  - a.cpp(7): already ended\n"},
        {2, "src/a.cpp", "", "INFO  - a.cpp(7): \n"},
        {2, "src/a.cpp", std::string("a\0b", 3), "INFO  - a.cpp(7): a\\0b\n"},
        {2, "src/a.cpp", std::string("\0\0", 2), "INFO  - a.cpp(7): \\0\\0\n"},
        {2, "src/a.cpp", std::string("ends\n\0", 6), "INFO  - a.cpp(7): ends\n\\0\n"},
    };
    // A level outside the named ones, such as 9, prints OTHER. A final newline is not doubled, but
    // "ends\n\0" ends in an escaped zero byte, so it still gains one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(logLine(c.level, c.file, 7, c.text), c.expected);
    }
}

TEST(Log, StreamedValuesUseDefaultFormatting) {
    std::ostringstream out;
    cpplog::OstreamLogger logger(out);
    // setw(4) pads 7 to "   7"; with the separating space before it, four spaces follow 42.
    cpplog::LogMessage("f.cpp", 3, cpplog::LL_DEBUG, &logger).getStream()
        << "Time Multiplier: " << 1.1 << " " << 42 << " " << std::setw(4) << 7;
    EXPECT_EQ(out.str(), "DEBUG - f.cpp(3): Time Multiplier: 1.1 42    7\n");
}

TEST(Log, LongTextIsCutToTheRecord) {
    std::string text(30000, 'a');
    // The prefix "INFO  - a.cpp(1): " takes 18 characters and the newline one, so 19980 of the
    // 30000 letters survive.
    std::string line = logLine(2, "a.cpp", 1, text);
    // 19999 characters then the terminator fill the 20000-character record.
    ASSERT_EQ(line.size(), cpplog::LOG_BUFFER_SIZE - 1);
    EXPECT_EQ(line.substr(0, 14), "INFO  - a.cpp(");
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line[line.size() - 2], 'a');
}

// Each zero byte becomes two characters: the cut keeps the record's size and never splits one.
TEST(Log, ZeroBytesInALongTextAreCutWhole) {
    // After the 18-character prefix and the newline, 19980 characters remain. With no leading
    // letter, 9990 pairs fill them exactly; with one, 19979 remain, so 9989 pairs fit and the line
    // is one character shorter.
    for (std::size_t before : {0, 1}) {
        SCOPED_TRACE(before);
        std::string text = std::string(before, 'a') + std::string(30000, '\0');
        std::string line = logLine(2, "a.cpp", 1, text);
        EXPECT_LE(line.size(), cpplog::LOG_BUFFER_SIZE - 1);
        EXPECT_GE(line.size(), cpplog::LOG_BUFFER_SIZE - 2);
        EXPECT_EQ(line.find('\0'), std::string::npos);
        EXPECT_EQ(line.substr(line.size() - 3), "\\0\n");
    }
}

TEST(Log, TextThatJustFitsIsKeptWhole) {
    std::string prefix = "INFO  - a.cpp(1): ";
    // Leaves room for the newline and the terminator: 20000 - 2 - 18 = 19980 characters, the
    // longest text that loses nothing.
    std::string text(cpplog::LOG_BUFFER_SIZE - 2 - prefix.size(), 'b');
    EXPECT_EQ(logLine(2, "a.cpp", 1, text), prefix + text + "\n");
}

// Text written between log lines may stop mid-line; the next log line on that stream, and only
// on that stream, starts a line of its own.
TEST(Log, ALogLineAfterUnfinishedTextStartsALineOfItsOwn) {
    const struct {
        std::string between;
        std::string expected;
    } cases[] = {
        {"partial", "INFO  - a.cpp(1): first\npartial\nINFO  - a.cpp(2): second\n"},
        {"whole\n", "INFO  - a.cpp(1): first\nwhole\nINFO  - a.cpp(2): second\n"},
        {"two\nlines", "INFO  - a.cpp(1): first\ntwo\nlines\nINFO  - a.cpp(2): second\n"},
        {"", "INFO  - a.cpp(1): first\nINFO  - a.cpp(2): second\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.between);
        std::ostringstream out, other;
        cpplog::OstreamLogger logger(out);
        cpplog::LogMessage("a.cpp", 1, cpplog::LL_INFO, &logger).getStream() << "first";
        cpplog::writeBetweenLines(out, c.between.data(), c.between.size());
        // Leaves another stream mid-line just before the second message. If that state were shared
        // between streams, the "whole\n" and empty cases would gain a blank line.
        cpplog::writeBetweenLines(other, "elsewhere", 9);
        cpplog::LogMessage("a.cpp", 2, cpplog::LL_INFO, &logger).getStream() << "second";
        EXPECT_EQ(out.str(), c.expected);
    }
}

TEST(LogDeath, FatalEndsTheProcessAfterTheWholeLine) {
    // The pattern is anchored at both ends, so any further output from the child fails the test.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            LOG_FATAL(zb::log) << "the end " << 5;
        },
        ::testing::ExitedWithCode(1), "^FATAL - log_test.cpp\\([0-9]+\\): the end 5\n$");
}

TEST(LogDeath, AFatalLineAfterAZeroByteStartsALineOfItsOwn) {
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            LOG_INFO(zb::log) << std::string("moon\0bug", 8);
            LOG_FATAL(zb::log) << "the end";
        },
        ::testing::ExitedWithCode(1),
        "^INFO  - log_test.cpp\\([0-9]+\\): moon\\\\0bug\nFATAL - log_test.cpp\\([0-9]+\\): the end\n$");
}

TEST(LogDeath, TheInnermostLiveNoteExplainsTheFatalLineOnce) {
    // Only the innermost note still in scope runs, and only for a fatal line: "gone" has left its
    // scope, "outer" is shadowed, and the info line triggers nothing.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            cpplog::FatalNote outer([] { LOG_ERROR(zb::log) << "outer"; });
            {
                cpplog::FatalNote gone([] { LOG_ERROR(zb::log) << "gone"; });
            }
            cpplog::FatalNote inner([] {
                LOG_ERROR(zb::log) << "inner";
                // A fatal line inside a note ends the process without running the note again, so
                // "the end" is never printed.
                LOG_FATAL(zb::log) << "while explaining";
            });
            LOG_INFO(zb::log) << "not explained";
            LOG_FATAL(zb::log) << "the end";
        },
        ::testing::ExitedWithCode(1),
        "^INFO  - log_test.cpp\\([0-9]+\\): not explained\n"
        "ERROR - log_test.cpp\\([0-9]+\\): inner\n"
        "FATAL - log_test.cpp\\([0-9]+\\): while explaining\n$");
    // With its only note out of scope, the fatal line stands alone.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            {
                cpplog::FatalNote gone([] { LOG_ERROR(zb::log) << "gone"; });
            }
            LOG_FATAL(zb::log) << "the end";
        },
        ::testing::ExitedWithCode(1), "^FATAL - log_test.cpp\\([0-9]+\\): the end\n$");
}

TEST(LogDeath, FailedCheckNamesItsCondition) {
    int blocks = 3;
    // The condition appears as source text, so the output shows "blocks == 4" and not the value 3.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            CHECK(blocks == 4) << "Couldn't load "
                               << "skybox!";
        },
        ::testing::ExitedWithCode(1),
        "^FATAL - log_test.cpp\\([0-9]+\\): Check failed: blocks == 4: Couldn't load skybox!\n$");
}

TEST(LogDeath, FailedCheckWithoutMessage) {
    bool loaded = false;
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            CHECK(loaded);
        },
        ::testing::ExitedWithCode(1), "Check failed: loaded: \n$");
}

TEST(Log, PassingCheckEvaluatesNothingElse) {
    int evaluated = 0;
    auto sideEffect = [&] { return ++evaluated; };
    // The streamed operand is not evaluated when the condition holds, so messages must not carry
    // needed side effects.
    CHECK(evaluated == 0) << sideEffect();
    EXPECT_EQ(evaluated, 0);
}

TEST(Log, FatalAfterTheFlagIsSetReturns) {
    std::ostringstream out;
    cpplog::OstreamLogger logger(out);
    // While this flag is set, a fatal message writes its line and returns. It is shared by the
    // whole process, so it must be cleared again or later fatal lines would return too.
    cpplog::LogMessage::getSetFatal() = true;
    cpplog::LogMessage("x.cpp", 1, cpplog::LL_FATAL, &logger).getStream() << "late";
    cpplog::LogMessage::getSetFatal() = false;
    EXPECT_EQ(out.str(), "FATAL - x.cpp(1): late\n");
}

}  // namespace
