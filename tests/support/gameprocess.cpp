/*
 * Runs the game as a child process with stdout and stderr captured in a temporary file. The exit
 * status is collected in running(), which wait() polls and the destructor asks before it kills
 * anything.
 */
#include "support/gameprocess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace zbtest {

GameProcess::GameProcess(const std::string& gameDir) {
    char logTemplate[] = "/tmp/zorbin_log_XXXXXX";
    int logFd = mkstemp(logTemplate);
    mLogPath = logTemplate;
    mPid = fork();
    if (mPid == 0) {
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        // 127 is the shell's status for a command that could not start; _exit keeps the child from
        // running the parent's exit handlers.
        if (chdir(gameDir.c_str()) != 0) _exit(127);
        execl("./zorbin_xmas", "zorbin_xmas", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(logFd);
}

GameProcess::~GameProcess() {
    if (running()) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    std::remove(mLogPath.c_str());
}

bool GameProcess::running() {
    // Once reaped, the pid may belong to another process.
    if (mStatus != -1) return false;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
        // Death by SIGKILL (9) gives 137.
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

int GameProcess::wait(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Still -1 if time ran out first.
    return mStatus;
}

std::string GameProcess::log() const {
    std::ifstream in(mLogPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace zbtest
