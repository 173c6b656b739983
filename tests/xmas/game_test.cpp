/*
 * Plays the game one frame at a time through GameFixture and reads the outcome from state(),
 * xmas::G, the player's attributes and the captured log. A test sets the held keys, held buttons
 * or mouse first and then calls step(), which takes the events of that frame. Because the story
 * screen takes input first, tests of normal play begin with startPlaying(). Painting and Winning
 * add helpers that several of their tests or phases share.
 */
#include <gtest/gtest.h>

#include <set>

#include "xmas/camerafollow.h"
#include "zb/world/camera.h"
#include "zbtest/gamefixture.h"

namespace {

using zbtest::GameFixture;
using Game = GameFixture;

TEST_F(Game, StartsOnTheStoryScreenWithTheSceneBuilt) {
    EXPECT_TRUE(state().showIntro);
    EXPECT_EQ(state().moonbugs.size(), 30u);
    EXPECT_EQ(xmas::positionOf(player()).x, 0x80000004u);
    EXPECT_EQ(xmas::positionOf(player()).y, 0x48000001u);
    EXPECT_EQ(xmas::G->camera->getZoom(), 3.0f);
    // The player belongs to physics, the composite sprite system and the controller, in that order.
    ASSERT_EQ(player().systems.size(), 3u);
    EXPECT_EQ(player().systems[0].first, xmas::G->physicsSystem.get());
    EXPECT_EQ(player().systems[1].first, xmas::G->compositeSpriteSystem.get());
    EXPECT_EQ(player().systems[2].first, xmas::G->controller.get());
    EXPECT_EQ(player().systems[2].second, zb::InvalidID);
}

TEST_F(Game, KeysDoNothingButDismissWhileTheStoryShows) {
    // D stays held through all five frames, so the facing would leave FacingUnset if the
    // controller acted on keys while the story shows.
    heldKeys.insert(sf::Keyboard::D);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_TRUE(state().showIntro);
    EXPECT_EQ(xmas::G->controller->lookup(0)->facing, xmas::Facing::FacingUnset);
    // During play this key would take the zoom from 3 to 4, so a level still at 3 shows that the
    // story screen used up the press.
    step({keyPress(sf::Keyboard::Z)});
    EXPECT_FALSE(state().showIntro);
    EXPECT_EQ(state().zoomLevel, 3);  // the dismissing press does nothing else
}

// One way to leave the story screen. The text in what becomes the test's name suffix, so it has to
// be unique and made of letters, digits or underscores.
struct Dismissal {
    const char* what;
    sf::Event event;
};

class Dismissing : public GameFixture, public ::testing::WithParamInterface<Dismissal> {};

TEST_P(Dismissing, AnyKeyOrButtonDismissesAndEquipsTheNetInThatFrame) {
    heldKeys = {sf::Keyboard::D};
    step({GetParam().event});
    EXPECT_FALSE(state().showIntro);
    // The net is recognised by a newPart on sub-driver 5 of the player's composite sprite, whose
    // record is found through the component id kept in the state.
    auto* record = xmas::G->compositeSpriteSystem->lookup(state().playerCompositeComponent);
    EXPECT_TRUE(record->driver.subDrivers[5].newPart);
    // The controller ran in this same frame: the player, still falling, turned to the held D.
    EXPECT_EQ(xmas::G->controller->lookup(0)->facing, xmas::Facing::FacingRight);
    EXPECT_GT(player().attrib<float>(att().vx), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Events, Dismissing,
    ::testing::Values(
        Dismissal{"Key", GameFixture::keyPress(sf::Keyboard::Space)},
        Dismissal{"ButtonPress", GameFixture::button(sf::Event::MouseButtonPressed, sf::Mouse::Left)},
        Dismissal{"ButtonRelease", GameFixture::button(sf::Event::MouseButtonReleased, sf::Mouse::Right)}),
    [](const ::testing::TestParamInfo<Dismissal>& row) { return row.param.what; });

TEST_F(Game, ClosingDuringTheStoryEndsTheLoop) {
    // No startPlaying() here: the close event has to get through although the story screen is
    // still up.
    step({closed()});
    EXPECT_FALSE(xmas::G->window->isOpen());
}

TEST_F(Game, ZoomStepsByOneAndNeverBelowOne) {
    startPlaying();
    step({keyPress(sf::Keyboard::Z)});
    EXPECT_EQ(state().zoomLevel, 4);
    EXPECT_EQ(xmas::G->camera->getZoom(), 4.0f);
    // The second argument means Shift, which zooms out. From 4 the five presses give 3, 2, 1, 1,
    // 1, so the last two run into the lower limit.
    for (int i = 0; i < 5; ++i) step({keyPress(sf::Keyboard::Z, true)});
    EXPECT_EQ(state().zoomLevel, 1);
    EXPECT_NE(logText.str().find("): Zoom: 4\n"), std::string::npos);
    // The pattern spans two lines: another line from input.cpp has to follow directly on a Zoom: 1
    // line.
    EXPECT_NE(logText.str().find("): Zoom: 1\nDEBUG - input.cpp("), std::string::npos);
}

// Sets the Shift flag carried by the event against the keys held when the frame handles it.
// Starting at zoom 3, a press with Shift gives 2 and one without gives 4, whatever
// heldWhenTheFrameRuns says.
struct ZoomPress {
    const char* what;
    bool shiftAtPress;
    std::set<sf::Keyboard::Key> heldWhenTheFrameRuns;
    int level;
};

class ZoomDirection : public GameFixture, public ::testing::WithParamInterface<ZoomPress> {};

TEST_P(ZoomDirection, IsTheShiftStateOfThePressItself) {
    const ZoomPress& c = GetParam();
    startPlaying();
    // Set after startPlaying() and before the step, so the frame sees these keys as held. If the
    // zoom went by them instead of the event, the first row would end at 4 rather than 2.
    heldKeys = c.heldWhenTheFrameRuns;
    step({keyPress(sf::Keyboard::Z, c.shiftAtPress)});
    EXPECT_EQ(state().zoomLevel, c.level);
    EXPECT_EQ(xmas::G->camera->getZoom(), static_cast<float>(c.level));
}

INSTANTIATE_TEST_SUITE_P(
    Presses, ZoomDirection,
    ::testing::Values(ZoomPress{"ShiftReleasedBeforeTheFrame", true, {}, 2},
                      ZoomPress{"ShiftStillHeld", true, {sf::Keyboard::LShift}, 2},
                      ZoomPress{"LeftShiftPressedAfterThePress", false, {sf::Keyboard::LShift}, 4},
                      ZoomPress{"RightShiftPressedAfterThePress", false, {sf::Keyboard::RShift}, 4}),
    [](const ::testing::TestParamInfo<ZoomPress>& row) { return row.param.what; });

TEST_F(Game, TimeMultiplierStepsAndStopsAtZero) {
    startPlaying();
    step({keyPress(sf::Keyboard::Add)});
    EXPECT_DOUBLE_EQ(game->timeMultiplier, 1.1);
    EXPECT_NE(logText.str().find("): Time Multiplier: 1.1\n"), std::string::npos);
    for (int i = 0; i < 11; ++i) step({keyPress(sf::Keyboard::Subtract)});
    // Taking 0.1 from 1.1 eleven times need not reach zero exactly in binary floating point, hence
    // the tolerance. The next press would go to about -0.1 and is held at exactly 0, so that check
    // can be strict.
    EXPECT_NEAR(game->timeMultiplier, 0.0, 1e-12);
    step({keyPress(sf::Keyboard::Subtract)});
    EXPECT_EQ(game->timeMultiplier, 0.0);
    EXPECT_NE(logText.str().find("): Time Multiplier: 0\n"), std::string::npos);
    // Keys of the main keyboard are not the numpad's.
    step({keyPress(sf::Keyboard::Equal), keyPress(sf::Keyboard::Hyphen)});
    EXPECT_EQ(game->timeMultiplier, 0.0);
}

TEST_F(Game, PivotToggleLogsOneOrZero) {
    startPlaying();
    step({keyPress(sf::Keyboard::P)});
    EXPECT_TRUE(state().showPivots);
    step({keyPress(sf::Keyboard::P)});
    EXPECT_FALSE(state().showPivots);
    std::string log = logText.str();
    EXPECT_LT(log.find("Show Pivots And Anchors: 1\n"), log.find("Show Pivots And Anchors: 0\n"));
}

TEST_F(Game, TeleportPutsThePlayerAndCameraBackAtTheStart) {
    startPlaying();
    // Player and camera both start 252 columns from home (0x100 - 0x04), and the player gets a
    // speed of 7, so none of the checks below can pass on values that were there already.
    xmas::setPosition(player(), {0x80000100, 0x48000020, 0.3f, 0.6f});
    xmas::G->camera->setPosition({0x80000100, 0x48000026, 0.3f, 0.6f});
    player().attrib<float>(att().vx) = 7.0f;
    step({keyPress(sf::Keyboard::T)});
    // One frame of physics has run since the teleport; the column stays the start column.
    EXPECT_EQ(xmas::positionOf(player()).x, 0x80000004u);
    EXPECT_EQ(player().attrib<float>(att().vx), 0.0f);
    // The camera starts over at home too, and the frame's follow toward the player barely moves it.
    zb::WorldPosition camera = xmas::G->camera->getPosition();
    // A position is a whole block plus a fraction. Subtracting the whole parts first keeps the
    // small distance precise despite the huge coordinates: a camera at column 0x80000004 with dx
    // 0.5 gives 0 + 0.
    EXPECT_NEAR(xmas::unsignedDifference(camera.x, 0x80000004) + (camera.dx - 0.5), 0.0, 0.05);
    EXPECT_NEAR(xmas::unsignedDifference(camera.y, 0x48000007) + camera.dy, 0.0, 0.05);
}

class Painting : public GameFixture {
protected:
    // The block under the pointer, as the game sees it with the view of the last frame.
    zb::Block& pointed() {
        // The mouse counts y down from the top edge, while the conversion is given y counted from
        // the bottom: in a window 600 high, mouse y 100 becomes 500. The result is a reference
        // into the world, so tests can also write the block through it.
        int flipped = static_cast<int>(xmas::G->window->getSize().y) - mouse.y;
        zb::WorldPosition at =
            zb::windowToWorldCoords(*xmas::G->window, state().view, *xmas::G->camera, mouse.x, flipped);
        return *xmas::G->world->getBlock(at.x, at.y);
    }
    // Supplies both halves of a press: the event starts the stroke and picks what to paint, and
    // the held button keeps the stroke going in later frames.
    void pressRight() {
        heldButtons.insert(sf::Mouse::Right);
        step({button(sf::Event::MouseButtonPressed, sf::Mouse::Right)});
    }
};

TEST_F(Painting, PressOnAirPaintsDirtWhileHeld) {
    startPlaying();
    mouse = {400, 100};  // the sky above the house
    ASSERT_EQ(pointed(), zb::BL_AIR);
    pressRight();
    EXPECT_EQ(pointed(), zb::BL_AIR);  // the press itself writes nothing
    // Painting starts one frame after the press, with what the press chose: air under the pointer
    // means dirt.
    step();
    EXPECT_EQ(pointed(), zb::BL_DIRT);
    // The button is still held, so the stroke carries on at the new place without another press
    // event.
    mouse = {430, 100};
    step();
    EXPECT_EQ(pointed(), zb::BL_DIRT);
    heldButtons.clear();
    step();
    EXPECT_FALSE(state().paintingBlocks);
}

TEST_F(Painting, PressOnAnythingElsePaintsAir) {
    startPlaying();
    mouse = {400, 100};
    zb::Block slope{1, 3};
    pointed() = slope;
    pressRight();
    step();
    EXPECT_EQ(pointed(), zb::BL_AIR);
    // The stroke has to end before the next press, so that the second press makes its own choice
    // from the block it lands on.
    heldButtons.clear();
    step();
    // Air is matched on type and subtype together. If the type alone counted, this press would
    // choose dirt and the check below would fail.
    pointed() = zb::Block{0, 5};  // air type, other subtype: not air
    pressRight();
    step();
    EXPECT_EQ(pointed(), zb::BL_AIR);
}

TEST_F(Painting, PressAndReleaseBetweenFramesPaintsOneBlock) {
    startPlaying();
    mouse = {400, 100};
    // The event comes without a held button, as after a quick click. This frame starts the stroke,
    // the next writes one block, finds the button up and stops, and the third leaves the sky at
    // the new place alone.
    step({button(sf::Event::MouseButtonPressed, sf::Mouse::Right)});
    EXPECT_TRUE(state().paintingBlocks);
    step();
    EXPECT_EQ(pointed(), zb::BL_DIRT);
    EXPECT_FALSE(state().paintingBlocks);
    mouse = {430, 100};
    step();
    EXPECT_EQ(pointed(), zb::BL_AIR);
}

}  // namespace

namespace {

class Winning : public zbtest::GameFixture {
protected:
    // Lets everything land, then puts one moonbug just left of the player and swings the net.
    void catchOne() {
        zb::WorldPosition p = xmas::positionOf(player());
        // Takes the last moonbug in the list. A catch shortens that list, so another call works on
        // a different bug.
        zb::Entity& bug = *xmas::G->entitySystem->lookup(state().moonbugs.back().entity);
        xmas::setPosition(bug, {p.x - 1, p.y + 2, 0.5f, 0.0f});
        // Clears what the bug had from its earlier flight or landing, so that it starts the swing
        // frame at rest beside the player.
        bug.attrib<bool>(att().on_ground) = false;
        bug.attrib<float>(att().vx) = 0.0f;
        bug.attrib<float>(att().vy) = 0.0f;
        // The button is down for one frame and up for the next, which lets a later call begin a
        // new swing.
        heldButtons.insert(sf::Mouse::Left);
        step();
        heldButtons.clear();
        step();
    }
};

TEST_F(Winning, TheTenthCatchLightsTheTreeAndBringsThePlayerHome) {
    startPlaying();
    // Gives the scene 90 frames to settle; the tree has to be standing before its hop can be
    // tested.
    for (int i = 0; i < 90; ++i) step();
    // Column 0x30 is 44 columns from the start at 0x04, far enough for the homecoming to show. The
    // 30 frames after it let the player land there.
    xmas::setPosition(player(), {0x80000030, 0x48000000, 0.5f, 0.0f});
    for (int i = 0; i < 30; ++i) step();
    // Set to one short of ten, so a single catch crosses the winning count.
    xmas::G->moonbugsCaught = 9;
    zb::Entity& tree =
        *xmas::G->entitySystem->lookup(xmas::propWithSprite(state().props, "xmas_tree_on").entity);
    // Without this the later check that the tree is off the ground would prove nothing, as it
    // might never have landed.
    ASSERT_TRUE(tree.attrib<bool>(att().on_ground));

    catchOne();
    EXPECT_EQ(xmas::G->moonbugsCaught, 10);
    EXPECT_TRUE(state().xmasTreeLit);
    EXPECT_EQ(state().moonbugs.size(), 29u);
    EXPECT_EQ(xmas::positionOf(player()).x, 0x80000004u);
    EXPECT_FALSE(tree.attrib<bool>(att().on_ground));  // it hopped in the winning frame
    // The camera restarted at home: the winning frame's follow still aims at where the player was
    // (44 columns out), which one frame at 20 blocks per block-second covers only a third of.
    zb::WorldPosition camera = xmas::G->camera->getPosition();
    EXPECT_LT(xmas::unsignedDifference(camera.x, 0x80000004), 20.0);

    // Goes back to the same spot for an eleventh catch. The win belongs to reaching ten, so the
    // count goes up while the player stays at column 0x30.
    xmas::setPosition(player(), {0x80000030, 0x48000000, 0.5f, 0.0f});
    for (int i = 0; i < 30; ++i) step();
    catchOne();
    EXPECT_EQ(xmas::G->moonbugsCaught, 11);
    EXPECT_EQ(xmas::positionOf(player()).x, 0x80000030u);  // no second homecoming
}

}  // namespace
