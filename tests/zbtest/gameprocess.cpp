/*
 * Runs a command in a forked child whose output goes to a temporary file, and follows it by
 * polling. running() is where an exit is noticed and its status kept; wait() and the destructor
 * both build on it.
 */
#include "zbtest/gameprocess.h"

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

GameProcess::GameProcess(const std::string& gameDir) : GameProcess(gameDir, {"./zorbin_xmas"}) {}

GameProcess::GameProcess(const std::string& workDir, const std::vector<std::string>& command) {
    // A writable array, since mkstemp replaces the X's in place; the path is copied only
    // afterwards.
    char logTemplate[] = "/tmp/zorbin_log_XXXXXX";
    int logFd = mkstemp(logTemplate);
    mLogPath = logTemplate;
    // Built before the fork: the child only calls what is safe there.
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    mPid = fork();
    if (mPid == 0) {
        dup2(logFd, STDOUT_FILENO);
        dup2(logFd, STDERR_FILENO);
        // A failed chdir or exec shows up as exit status 127. _exit keeps the child from flushing
        // stdio buffers copied from the test process.
        if (chdir(workDir.c_str()) != 0) _exit(127);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(logFd);
}

GameProcess::~GameProcess() {
    // An ended child is reaped by running() itself, so the signal goes only to a pid still held.
    if (running()) {
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    std::remove(mLogPath.c_str());
}

bool GameProcess::running() {
    // A child can be reaped only once, so its status is cached; -1 means not reaped yet. Death by
    // SIGKILL, signal 9, gives 137.
    if (mStatus != -1) return false;
    int status = 0;
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
        mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return false;
    }
    return true;
}

int GameProcess::wait(double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Polling comes before the clock check, so even zero seconds notices a process that has
    // already ended. A timeout leaves it running.
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return mStatus;
}

std::string GameProcess::log() const {
    std::ifstream in(mLogPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace zbtest
