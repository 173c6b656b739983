#pragma once
// Log lines of a test: while one of these lives, the engine's logger writes into it.
#include <gmock/gmock.h>

#include <regex>
#include <sstream>
#include <string>

#include "zb/logging/log.h"

namespace zbtest {

class LogCapture {
public:
    LogCapture() : mLogger(mOut), mPrevious(zb::log) { zb::log = &mLogger; }
    ~LogCapture() { zb::log = mPrevious; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return mOut.str(); }
    void clear() { mOut.str(""); }

    // True when some line has this level and, after the "file(line): " prefix, exactly this text.
    bool hasLine(const std::string& level, const std::string& message) const {
        std::istringstream lines(mOut.str());
        for (std::string line; std::getline(lines, line);) {
            auto colon = line.find("): ");
            if (line.compare(0, level.size(), level) == 0 && colon != std::string::npos &&
                line.substr(colon + 3) == message)
                return true;
        }
        return false;
    }

private:
    std::ostringstream mOut;
    cpplog::OstreamLogger mLogger;
    cpplog::BaseLogger* mPrevious;
};

// `text` as a regular expression that matches exactly it.
inline std::string literalRegex(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

// What a failing run may log before its failure: progress lines, below WARN.
inline std::string progressLines() { return "((TRACE|DEBUG|INFO ) - [^\n]*\n)*"; }

// Matches a death test's whole stderr: progress lines, then one FATAL line whose text is
// `message`, and nothing else.
inline ::testing::Matcher<const std::string&> fatalLine(const std::string& message) {
    return ::testing::MatchesRegex(progressLines() + "FATAL - [^\n]*\\): " + literalRegex(message) + "\n");
}

// Matches a death test's whole stderr: progress lines, then the ERROR line whose text is `error`
// right before the FATAL line whose text is `fatal`, and nothing else.
inline ::testing::Matcher<const std::string&> errorThenFatal(const std::string& error,
                                                             const std::string& fatal) {
    return ::testing::MatchesRegex(progressLines() + "ERROR - [^\n]*\\): " + literalRegex(error) +
                                   "\nFATAL - [^\n]*\\): " + literalRegex(fatal) + "\n");
}

// Matches a death test's whole stderr: progress lines, the ERROR line that says where in
// `script` the failing definition was made, then the FATAL line whose text is `fatal`.
inline ::testing::Matcher<const std::string&> originThenFatal(const std::string& script,
                                                              const std::string& fatal) {
    return ::testing::MatchesRegex(progressLines() + "ERROR - [^\n]*\\): [^\n]+ was defined at " +
                                   literalRegex(script) +
                                   ":[0-9]+\nFATAL - [^\n]*\\): " + literalRegex(fatal) + "\n");
}

}  // namespace zbtest
