// The real executable where no X display can be opened: one FATAL line and status 1, not an
// abort inside the graphics library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "zbtest/gameprocess.h"

namespace {

TEST(NoDisplay, EndsWithOneFatalLineAndStatusOne) {
    const char* old = std::getenv("DISPLAY");
    std::string saved = old ? old : "";
    setenv("DISPLAY", ":987", 1);  // no server listens there
    zbtest::GameProcess game;
    if (old) {
        setenv("DISPLAY", saved.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    EXPECT_EQ(game.wait(30.0), 1) << game.log();
    EXPECT_NE(game.log().find("FATAL - "), std::string::npos) << game.log();
    EXPECT_NE(game.log().find("): Cannot open the display \":987\""), std::string::npos) << game.log();
}

}  // namespace
