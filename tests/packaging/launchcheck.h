#pragma once
// Helpers shared by the checks of the installed game and of its Debian package: a shell for the
// install tools, file listings, and starting a launcher on a display of the test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <boost/filesystem.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zbtest/gameprocess.h"
#include "zbtest/privatedisplay.h"
#include "zbtest/x11window.h"

namespace zbtest {

struct Shell {
    int status;
    std::string output;
};

// Runs `command` with sh, stdout and stderr together.
inline Shell shell(const std::string& command) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

inline std::string quoted(const boost::filesystem::path& path) { return "'" + path.string() + "'"; }

inline std::string contents(const boost::filesystem::path& file) {
    std::ifstream in(file.string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Relative paths of the files below `dir`, symlinks followed.
inline std::set<std::string> filesBelow(const boost::filesystem::path& dir) {
    namespace fs = boost::filesystem;
    std::set<std::string> files;
    for (fs::recursive_directory_iterator it(dir), end; it != end; ++it)
        if (fs::is_regular_file(it->path())) files.insert(it->path().lexically_relative(dir).string());
    return files;
}

// Written once the game has found its Lua module in its working directory and starts loading.
const char* const STARTED_LINE = "): Loading resource scripts\n";

inline bool waitForLog(const GameProcess& game, const std::string& text, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (game.log().find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Polls for the game's window while the game still runs.
inline Window waitForWindow(X11Session& x, GameProcess& game, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (game.running() && std::chrono::steady_clock::now() < deadline)
        if (Window window = x.findWindow("Zorbin's Xmas", 0.1)) return window;
    return 0;
}

// Starts `command` (a launcher and its words) in `workDir` on a display of its own, waits for its window and
// start-up line, then closes it as a window manager does. The close request is read by the frame loop, so a
// clean exit after it means the game ran frames.
inline void expectLauncherRunsGame(const boost::filesystem::path& workDir,
                                   const std::vector<std::string>& command) {
    PrivateDisplay display;
    ASSERT_TRUE(display.ok()) << "Xvfb did not start (package xvfb)";
    X11Session x;
    ASSERT_TRUE(x.ok()) << "cannot reach the private display " << display.name();
    GameProcess game(workDir.string(), command);
    Window window = waitForWindow(x, game, 30.0);
    ASSERT_NE(window, 0u) << game.log();
    EXPECT_TRUE(waitForLog(game, STARTED_LINE, 30.0)) << game.log();
    x.requestClose(window);
    EXPECT_EQ(game.wait(30.0), 0) << game.log();
    EXPECT_EQ(game.log().find("FATAL"), std::string::npos) << game.log();
}

}  // namespace zbtest
