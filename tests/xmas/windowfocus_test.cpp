// Held keys and buttons count only while the game's window has the focus: from its creation until
// it loses the focus, and again from when it regains it.
#include <gtest/gtest.h>

#include <vector>

#include "xmas/camerafollow.h"
#include "zbtest/gamefixture.h"

namespace {

sf::Event focusEvent(sf::Event::EventType type) {
    sf::Event e;
    e.type = type;
    return e;
}

const sf::Event LOST = focusEvent(sf::Event::LostFocus);
const sf::Event GAINED = focusEvent(sf::Event::GainedFocus);

class WindowFocus : public zbtest::GameFixture {
protected:
    // Playing, and the player standing still on the floor of the house.
    void startStanding() {
        startPlaying();
        for (int i = 0; i < 60; ++i) step();
    }

    // The player's column with its offset, in blocks from the start.
    double column() {
        zb::WorldPosition p = xmas::positionOf(player());
        return xmas::unsignedDifference(p.x, xmas::PLAYER_START.x) + p.dx;
    }
};

struct FocusChange {
    const char* what;
    std::vector<sf::Event> events;
    bool moves;
};

class HeldMovementKeys : public WindowFocus, public ::testing::WithParamInterface<FocusChange> {};

TEST_P(HeldMovementKeys, CountOnlyWhileFocused) {
    const FocusChange& c = GetParam();
    startStanding();
    double before = column();
    heldKeys = {sf::Keyboard::D, sf::Keyboard::W};
    step(c.events);
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(column() > before + 2.0, c.moves) << "from " << before << " to " << column();
    EXPECT_EQ(player().attrib<bool>(att().on_ground), !c.moves) << "jumped";
}

INSTANTIATE_TEST_SUITE_P(Focus, HeldMovementKeys,
                         ::testing::Values(FocusChange{"FocusedSinceTheWindowOpened", {}, true},
                                           FocusChange{"FocusLost", {LOST}, false},
                                           FocusChange{"LostAndRegainedWithinTheFrame", {LOST, GAINED}, true},
                                           FocusChange{
                                               "RegainedAndLostWithinTheFrame", {GAINED, LOST}, false}),
                         [](const ::testing::TestParamInfo<FocusChange>& row) { return row.param.what; });

TEST_F(WindowFocus, KeysCountAgainOnceTheFocusReturns) {
    startStanding();
    double before = column();
    heldKeys = {sf::Keyboard::D};
    step({LOST});
    for (int i = 0; i < 30; ++i) step();
    EXPECT_EQ(column(), before);
    step({GAINED});
    for (int i = 0; i < 30; ++i) step();
    EXPECT_GT(column(), before + 2.0);
}

TEST_F(WindowFocus, LosingTheFocusEndsTheNetSwingAndTheBlockPainting) {
    startStanding();
    heldButtons = {sf::Mouse::Left, sf::Mouse::Right};
    step({button(sf::Event::MouseButtonPressed, sf::Mouse::Right)});
    step();
    ASSERT_TRUE(state().netSwinging);
    ASSERT_TRUE(state().paintingBlocks);

    step({LOST});
    EXPECT_FALSE(state().netSwinging);
    EXPECT_FALSE(xmas::G->controller->lookup(0)->whackingRight);
    EXPECT_FALSE(state().paintingBlocks);

    // The left button still held swings again; painting waits for a new press.
    step({GAINED});
    EXPECT_TRUE(state().netSwinging);
    EXPECT_FALSE(state().paintingBlocks);
}

}  // namespace
