#pragma once
// Runs the real executable in a game folder with its log captured, for end-to-end tests.
#include <string>
#include <sys/types.h>
#include <vector>

namespace zbtest {

class GameProcess {
public:
    // Starts ./zorbin_xmas in `gameDir` (build/game by default), stdout and stderr to a log file.
    explicit GameProcess(const std::string& gameDir = ZB_GAME_DIR);
    // Starts `command` in `workDir` the same way; its first word is the program, a path or a
    // name looked up in PATH (a launcher that ends in exec keeps the pid).
    GameProcess(const std::string& workDir, const std::vector<std::string>& command);
    ~GameProcess();

    // Waits up to `seconds` for the process to end; returns its exit status, or -1 on a timeout,
    // or 128 + the signal number when a signal ended it.
    int wait(double seconds);
    bool running();
    std::string log() const;
    pid_t pid() const { return mPid; }

private:
    pid_t mPid = -1;
    int mStatus = -1;
    std::string mLogPath;
};

}  // namespace zbtest
