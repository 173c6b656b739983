// The real executable asked to end by a signal, as a terminal's Ctrl-C, a session's end or `kill`
// does: one INFO line naming the signal, the normal shutdown, status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "zbtest/copytree.h"
#include "zbtest/gameprocess.h"
#include "zbtest/privatedisplay.h"
#include "zbtest/temproot.h"
#include "zbtest/x11window.h"

namespace {

struct CloseSignal {
    int number;
    const char* name;
};
const CloseSignal CLOSE_SIGNALS[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

// The number of lines holding `text`.
int linesWith(const std::string& log, const std::string& text) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        if (line.find(text) != std::string::npos) ++count;
    return count;
}

// Polls the log until it holds `text`; false when the process ends or `seconds` pass first.
bool logShows(zbtest::GameProcess& process, const std::string& text, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (process.log().find(text) == std::string::npos) {
        if (!process.running() || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

void expectClosedBy(zbtest::GameProcess& game, const CloseSignal& signal) {
    EXPECT_EQ(game.wait(60.0), 0) << game.log();
    std::string log = game.log();
    EXPECT_EQ(linesWith(log, std::string("Received ") + signal.name + ": closing the game"), 1) << log;
    EXPECT_EQ(log.find("FATAL"), std::string::npos) << log;
}

TEST(CloseSignal, EndsTheRunningGameAsACloseRequestDoes) {
    for (const CloseSignal& signal : CLOSE_SIGNALS) {
        SCOPED_TRACE(signal.name);
        zbtest::PrivateDisplay display;
        ASSERT_TRUE(display.ok());
        zbtest::X11Session x;
        ASSERT_TRUE(x.ok());
        zbtest::GameProcess game;
        ASSERT_NE(x.findWindow("Zorbin's Xmas", 60.0), 0u) << game.log();
        ASSERT_EQ(kill(game.pid(), signal.number), 0);
        expectClosedBy(game, signal);
    }
}

// The scripts wait at start-up until the test has sent the signal: it is met at the first frame.
TEST(CloseSignal, DuringStartUpEndsTheGameOnceStartedUp) {
    zbtest::TempRoot root;
    boost::filesystem::path game = root / "game";
    zbtest::copyTree(ZB_GAME_DIR, game);
    std::ofstream((game / "core/xmas/main.lua").string(), std::ios::app)
        << "\nprint('waiting for the signal')\nwhile not pcall(require, 'core.xmas.go_on') do end\n";

    zbtest::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    zbtest::GameProcess process(game.string());
    ASSERT_TRUE(logShows(process, "waiting for the signal", 60.0)) << process.log();
    ASSERT_EQ(kill(process.pid(), SIGTERM), 0);
    std::ofstream((game / "core/xmas/go_on.lua").string()) << "return true\n";
    expectClosedBy(process, CLOSE_SIGNALS[1]);
    EXPECT_NE(process.log().find("Loaded zorbin_santa_template"), std::string::npos) << process.log();
}

}  // namespace
