// The real executable on an X server that resets whenever its last client leaves, as a plain Xvfb
// or xvfb-run without -noreset does. Start-up checks the display with a connection of its own
// before the window opens one; were that connection closed first, the server would reset just as
// the window connects, and the graphics library aborts when that connection fails.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "zbtest/gameprocess.h"
#include "zbtest/privatedisplay.h"
#include "zbtest/x11window.h"

namespace {

// A reset lost about one start in ten; thirty starts miss that about 4 % of the time.
constexpr int STARTS = 30;

// Waits until the game's log holds `text`; false when the game ended first or time ran out.
bool waitForLogLine(zbtest::GameProcess& game, const std::string& text, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (game.log().find(text) != std::string::npos) return true;
        if (!game.running()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(ResettingDisplay, EveryStartReachesItsWindow) {
    zbtest::PrivateDisplay display(zbtest::PrivateDisplay::Reset::WhenLastClientLeaves);
    ASSERT_TRUE(display.ok()) << "Xvfb did not start";
    for (int start = 0; start < STARTS; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        zbtest::GameProcess game;
        // The test connects only once the window is there: a client of its own would keep the
        // server from resetting. Lua boots after the window is made.
        ASSERT_TRUE(waitForLogLine(game, "): Booting Lua\n", 120.0)) << "status " << game.wait(0.0) << "\n"
                                                                     << game.log();
        {
            zbtest::X11Session x;
            ASSERT_TRUE(x.ok());
            Window window = x.findWindow("Zorbin's Xmas", 60.0);
            ASSERT_NE(window, 0u) << game.log();
            x.requestClose(window);
            ASSERT_EQ(game.wait(120.0), 0) << game.log();
        }
        // The test's client was the last: the next start waits until the server's reset is over.
        ASSERT_TRUE(display.answersWithoutResetting(120.0)) << "the server stopped answering";
    }
}

}  // namespace
