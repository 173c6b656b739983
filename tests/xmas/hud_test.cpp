#include "xmas/hud.h"

#include <gtest/gtest.h>

namespace {

TEST(Hud, HelpTextCountsCatchesAgainstTheTenNeeded) {
    struct Case {
        int caught;
        const char* counterLine;
    } cases[] = {{0, "moonbugs: 0 caught (10 needed)\n"}, {3, "moonbugs: 3 caught (10 needed)\n"},
                 {12, "moonbugs: 12 caught (10 needed)\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caught);
        EXPECT_EQ(xmas::helpText(c.caught),
                  std::string("help: wasd/arrows: move\nleft-click: use net, right-click: add/remove blocks\n"
                              "t: teleport, z/Z: zoom\n") +
                      c.counterLine);
    }
}

TEST(Hud, ClosingMessageEndsWithTheMakersAddressInBrackets) {
    std::string message = xmas::closingMessage();
    EXPECT_EQ(message.find("Yay, xmas is saved! You showed those moonbug jerks!\n"
                           "Stay tuned, zorbin will have more adventures in 2012! ["),
              0u);
    EXPECT_EQ(message.back(), ']');
    EXPECT_NE(message.find(xmas::MAKER_ADDRESS), std::string::npos);
}

}  // namespace
