#pragma once
// One definition-loader case: a temporary game folder holding the scripts, a tiny PNG sheet, a
// text file named like a sheet, a file that claims to be a PNG and is not, and named pipes called
// pipe.png and pipe.lua; the real loader run on it in a child process; and the verdict on how that
// child ended.
#include <string>

namespace zbtest {

struct LoaderOutcome {
    int status;  // exit status, 128 + signal, or -1 when it ran past the time limit
    std::string log;
};

// Runs the loader on a fresh folder whose core/xmas/main.lua is `mainScript` and whose
// core/xmas/sub.lua is `subScript`.
LoaderOutcome runLoader(const std::string& mainScript, const std::string& subScript);

// The first log line that does not start a line of its own, from its level name to the end of
// that line; empty when every one does.
std::string gluedLogLine(const std::string& log);

// Empty when the outcome keeps the rule (status 0 without a FATAL line, or status 1 with exactly
// one FATAL line; every log line on a line of its own and nothing from a sanitizer); otherwise
// what went wrong.
std::string judge(const LoaderOutcome& outcome);

}  // namespace zbtest
