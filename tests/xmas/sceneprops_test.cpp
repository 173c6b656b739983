// The scene's props stand where the house has room for them, and the frame shows one tree at a
// time: the dark one until the tree is lit, then the lit one.
#include "xmas/sceneprops.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "xmas/house.h"
#include "xmas/loopstate.h"
#include "zbtest/logcapture.h"
#include "zbtest/testlog.h"

namespace {

TEST(SceneProps, StandOnTheHouseFloorInAirAndTheDoorInTheDoorway) {
    xmas::XmasWorld world;
    const struct {
        const char* sprite;
        unsigned x;
    } expected[] = {{"xmas_tree_off", 0x8000000A}, {"xmas_tree_on", 0x8000000A}, {"door", 0x8000000D}};
    // Stops here on a different count, since the loop indexes both lists with the same i.
    ASSERT_EQ(xmas::SCENE_PROP_KINDS.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const xmas::PropKind& kind = xmas::SCENE_PROP_KINDS[i];
        SCOPED_TRACE(kind.sprite);
        EXPECT_EQ(std::string(kind.sprite), expected[i].sprite);
        EXPECT_EQ(kind.place.x, expected[i].x);
        EXPECT_EQ(kind.place.y, 0x48000001u);
        EXPECT_EQ(*world.getBlock(kind.place.x, kind.place.y), zb::BL_AIR);
        // Height grows upwards: the props stand at 0x48000001 and the floor is one below, at
        // 0x48000000.
        EXPECT_EQ(*world.getBlock(kind.place.x, kind.place.y - 1), zb::BL_DIRT) << "the floor";
    }
    // The doorway is the gap in the right wall.
    const xmas::PropKind& door = xmas::SCENE_PROP_KINDS[2];
    // Three blocks above the door's place, at 0x48000004, the wall is solid again, which bounds
    // the gap from above.
    EXPECT_EQ(*world.getBlock(door.place.x, door.place.y + 3), zb::BL_DIRT);
}

TEST(SceneProps, OneTreeShowsAtATimeAndTheDoorAlways) {
    const struct {
        bool lit;
        std::set<std::string> behindBlocks, inFront;
    } cases[] = {{false, {"door"}, {"xmas_tree_off"}}, {true, {"door"}, {"xmas_tree_on"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lit ? "lit" : "dark");
        xmas::LoopState state;
        state.xmasTreeLit = c.lit;
        std::set<std::string> behindBlocks, inFront;
        // Each kind decides from the state whether it shows, and those that do are sorted by
        // layer. Comparing whole sets catches a prop that is missing, extra or in the wrong layer.
        for (const xmas::PropKind& kind : xmas::SCENE_PROP_KINDS)
            if (kind.shown(state))
                (kind.layer == xmas::PropLayer::BehindBlocks ? behindBlocks : inFront).insert(kind.sprite);
        EXPECT_EQ(behindBlocks, c.behindBlocks);
        EXPECT_EQ(inFront, c.inFront);
    }
}

TEST(ScenePropsDeath, AskingForASpriteNoPropShowsIsFatal) {
    std::vector<xmas::SceneProp> props;
    for (const xmas::PropKind& kind : xmas::SCENE_PROP_KINDS) props.push_back({&kind, 7, 8});
    // Comparing addresses shows that the lookup returns a reference to the element in the caller's
    // list, not to a copy.
    EXPECT_EQ(&xmas::propWithSprite(props, "door"), &props[2]);
    // The statement runs in a child process, so its exit with status 1 does not end the test run.
    // The log is turned to stderr inside it, because the expected line is matched against that
    // stream.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            xmas::propWithSprite(props, "lamp");
        },
        ::testing::ExitedWithCode(1),
        zbtest::fatalLine("Check failed: prop != props.end(): no scene prop shows the sprite \"lamp\""));
}

}  // namespace
