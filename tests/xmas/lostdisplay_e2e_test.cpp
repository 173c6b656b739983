// The real executable losing its X connection, because the server ended or its client was killed
// (`xdotool windowkill`): one FATAL line saying so, status 1, and nothing of Xlib's own.
#include <gtest/gtest.h>

#include <string>

#include "zbtest/gameprocess.h"
#include "zbtest/privatedisplay.h"
#include "zbtest/x11window.h"
#include "zbtest/xdotool.h"

namespace {

TEST(LostDisplay, EndsTheGameWithOneFatalLine) {
    for (bool serverEnds : {true, false}) {
        SCOPED_TRACE(serverEnds ? "the server ends" : "the window's client is killed");
        zbtest::PrivateDisplay display;
        ASSERT_TRUE(display.ok());
        zbtest::GameProcess game;
        {
            // Closed before the server goes, which would end this process through Xlib as well.
            zbtest::X11Session x;
            ASSERT_TRUE(x.ok());
            Window window = x.findWindow("Zorbin's Xmas", 60.0);
            ASSERT_NE(window, 0u) << game.log();
            if (!serverEnds) {
                ASSERT_TRUE(zbtest::xdotool("windowkill " + std::to_string(window)));
            }
        }
        if (serverEnds) display.stop();
        EXPECT_EQ(game.wait(60.0), 1) << game.log();
        std::string log = game.log();
        std::string fatal = "): Lost the connection to the display \"" + display.name() + "\"\n";
        std::size_t at = log.find("FATAL - window.cpp(");
        ASSERT_NE(at, std::string::npos) << log;
        EXPECT_EQ(log.substr(log.find("): ", at)), fatal) << "the last line, and the only FATAL one: " << log;
        EXPECT_EQ(log.find("FATAL"), at) << log;
        EXPECT_EQ(log.find("XIO"), std::string::npos) << log;
    }
}

}  // namespace
