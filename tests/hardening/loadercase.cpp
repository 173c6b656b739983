#include "loadercase.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>

#include "zbtest/gameprocess.h"
#include "zbtest/temproot.h"

namespace zbtest {

namespace {

// Sanitized children are slower; a loader that is merely slow still ends well within this.
constexpr double TIME_LIMIT_SECONDS = 60.0;

int countFatalLines(const std::string& log) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, 5, "FATAL") == 0) ++count;
    return count;
}

bool sanitizerSpoke(const std::string& log) {
    return log.find("Sanitizer") != std::string::npos || log.find("runtime error:") != std::string::npos;
}

// The loader owns everything it makes, so a leak on any of its exits is a finding; the suite's
// general setting may turn leak checks off for programs where they are not.
void keepLeakCheckOn() {
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string text = options ? options : "";
    if (text.find("detect_leaks=1") != std::string::npos) return;
    setenv("ASAN_OPTIONS", (text + (text.empty() ? "" : ":") + "detect_leaks=1").c_str(), 1);
}

}  // namespace

std::string gluedLogLine(const std::string& log) {
    for (const char* prefix : {"TRACE - ", "DEBUG - ", "INFO  - ", "WARN  - ", "ERROR - ", "FATAL - "}) {
        for (std::size_t at = log.find(prefix); at != std::string::npos; at = log.find(prefix, at + 1))
            if (at > 0 && log[at - 1] != '\n') return log.substr(at, log.find('\n', at) - at);
    }
    return "";
}

LoaderOutcome runLoader(const std::string& mainScript, const std::string& subScript) {
    TempRoot root;
    root.write("core/main.lua", "");
    root.write("core/xmas/main.lua", mainScript);
    root.write("core/xmas/sub.lua", subScript);
    root.png("core/xmas/sheet.png", 4, 4, sf::Color::Red);
    root.write("core/xmas/sheet.txt", "not a picture");
    root.write("core/xmas/bad.png", "not a picture either");
    // A sheet and a script that an ordinary open would wait on for ever.
    for (const char* pipe : {"core/xmas/pipe.png", "core/xmas/pipe.lua"})
        ::mkfifo((root / pipe).c_str(), 0644);
    keepLeakCheckOn();
    GameProcess loader(root.dir().string(), {ZB_LOAD_DEFINITIONS});
    int status = loader.wait(TIME_LIMIT_SECONDS);
    return {status, loader.log()};
}

std::string judge(const LoaderOutcome& outcome) {
    if (sanitizerSpoke(outcome.log)) return "sanitizer report";
    int fatal = countFatalLines(outcome.log);
    if (outcome.status == -1) return "hang: still running after the time limit";
    if (outcome.status >= 128) return "killed by signal " + std::to_string(outcome.status - 128);
    std::string glued = gluedLogLine(outcome.log);
    if (!glued.empty()) return "a log line glued onto the one before: " + glued;
    if (outcome.status == 0 && fatal == 0) return "";
    if (outcome.status == 1 && fatal == 1) return "";
    return "status " + std::to_string(outcome.status) + " with " + std::to_string(fatal) + " FATAL lines";
}

}  // namespace zbtest
