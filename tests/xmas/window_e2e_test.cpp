// The real executable under the test display: its window, its first log lines, a close request.
#include <gtest/gtest.h>

#include "zbtest/gameprocess.h"
#include "zbtest/privatedisplay.h"
#include "zbtest/x11window.h"

namespace {

// Runs the game from start to a requested close, which must end it with exit code 0. The log is
// checked after the exit, when it is complete.
TEST(GameWindow, OpensTitledAndClosesOnRequest) {
    zbtest::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    zbtest::X11Session x;
    ASSERT_TRUE(x.ok()) << "no X display; scripts/test runs the tests under xvfb-run";
    zbtest::GameProcess game;
    Window window = x.findWindow("Zorbin's Xmas", 20.0);
    ASSERT_NE(window, 0u) << game.log();
    int width = 0, height = 0;
    x.windowSize(window, width, height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    x.requestClose(window);
    EXPECT_EQ(game.wait(20.0), 0) << game.log();
    std::string log = game.log();
    // Position 0 means the very first line; the next check spans a line break, so the second line
    // must follow it directly.
    EXPECT_EQ(log.find("TRACE - zorbin_xmas.cpp("), 0u) << log;
    EXPECT_NE(log.find("): Logger Initialised\nTRACE - zorbin_xmas.cpp("), std::string::npos) << log;
    EXPECT_NE(log.find("): Initialising window (800,600)\n"), std::string::npos) << log;
}

// A reader that stops after two lines closes the pipe while start-up is still logging.
TEST(GameWindow, AClosedOutputDoesNotEndTheGame) {
    zbtest::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    zbtest::X11Session x;
    ASSERT_TRUE(x.ok());
    // A pipeline normally reports the status of its last command, here head. PIPESTATUS[0] passes
    // on the game's own status instead, and it is a bash array, hence bash rather than sh.
    zbtest::GameProcess pipeline(ZB_GAME_DIR,
                                 {"bash", "-c", "./zorbin_xmas | head -2; exit ${PIPESTATUS[0]}"});
    Window window = x.findWindow("Zorbin's Xmas", 20.0);
    ASSERT_NE(window, 0u) << pipeline.log();
    x.requestClose(window);
    EXPECT_EQ(pipeline.wait(20.0), 0) << pipeline.log();
    std::string log = pipeline.log();
    EXPECT_NE(log.find("): Initialising window (800,600)\n"), std::string::npos) << log;
    // head prints two lines and ends, so this later start-up line in the output would mean the
    // pipe had stayed open.
    EXPECT_EQ(log.find("Loading resource scripts"), std::string::npos)
        << "more than two lines passed: " << log;
}

}  // namespace
