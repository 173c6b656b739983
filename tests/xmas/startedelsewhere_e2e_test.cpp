// The real executable started from a folder that is not its game folder: one FATAL line that
// says how to start it, instead of Lua's list of the places it looked for its first script.
#include <gtest/gtest.h>

#include <string>

#include "zbtest/gameprocess.h"
#include "zbtest/privatedisplay.h"

namespace {

TEST(StartedElsewhere, TheFatalLineSaysWhereToStartTheGame) {
    zbtest::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    zbtest::GameProcess game("/", {std::string(ZB_GAME_DIR) + "/zorbin_xmas"});
    EXPECT_EQ(game.wait(30.0), 1) << game.log();
    const std::string fatal =
        "): cannot find \"./core/main.lua\" from the working folder \"/\": run the game from its game folder "
        "(the one that holds core/main.lua) or through the zorbin-xmas launcher\n";
    std::string log = game.log();
    std::size_t at = log.find("\nFATAL - ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("\nFATAL - ", at + 1), std::string::npos) << log;
    EXPECT_NE(log.find(fatal, at), std::string::npos) << log;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

}  // namespace
