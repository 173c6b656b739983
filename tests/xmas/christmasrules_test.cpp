/*
 * Checks the moonbug and tree rules on real entities, without running the game. The tests place
 * moonbugs at offsets from a fixed player, call the rule once or more and read back attributes,
 * list and catch count. Where a rule draws random numbers, a test either checks bounds or reseeds
 * and repeats the draws in the same order.
 */
#include "xmas/christmasrules.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "zb/system/entreg.h"
#include "zb/system/instantiate.h"
#include "zb/world/noise.h"
#include "zbtest/corestartup.h"

namespace {

// In decimal this is column 2147483652 and row 1207959553, the numbers the placement test adds its
// draws to.
const zb::WorldPosition PLAYER{0x80000004, 0x48000001, 0.5f, 0.0f};

// Holds the moonbug list and catch count that huntMoonbugs() changes in place, so a test running
// several cases has to reset them itself.
class ChristmasRules : public zbtest::CoreStartUp {
protected:
    // A moonbug in the air at the given offset from the player, with a physics and a sprite record.
    unsigned addMoonbug(int columns, int rows) {
        const zb::EntReg& t = *zb::EntReg::sEntReg;
        unsigned id = zb::instantiateTemplates(entities, t.actor, t.debug_screen_sprite);
        zb::Entity& bug = entity(id);
        // A negative offset wraps modulo 2^32 to the right column: -1 gives 0x80000003.
        bug.attrib<unsigned>(att().x) = PLAYER.x + columns;
        bug.attrib<unsigned>(att().y) = PLAYER.y + rows;
        bug.attrib<float>(att().vx) = 0.0f;
        bug.attrib<float>(att().vy) = 0.0f;
        // systems[1] is the sprite record and systems[0] the physics record, as the removal test
        // below relies on.
        moonbugs.push_back({id, bug.systems[1].second});
        return id;
    }

    bool hunt(bool netSwinging, bool facingRight) {
        return xmas::huntMoonbugs(entities, moonbugs, PLAYER, netSwinging, facingRight, caught);
    }

    std::vector<xmas::Moonbug> moonbugs;
    int caught = 0;
};

// A catch needs a swinging net and a moonbug exactly one column away on the side faced, 0 to 4
// rows up. Rows -1 and 5 and columns 0 and -2 probe just outside that reach.
TEST_F(ChristmasRules, TheNetCatchesTheMoonbugBesideThePlayer) {
    struct Case {
        int columns, rows;
        bool facingRight, netSwinging, caught;
    } cases[] = {
        {-1, 2, false, true, true}, {-1, 2, true, true, false},   {1, 2, true, true, true},
        {1, 2, false, true, false}, {-1, 4, false, true, true},   {-1, 5, false, true, false},
        {-1, 0, false, true, true}, {-1, -1, false, true, false}, {0, 1, true, true, false},
        {0, 1, false, true, false}, {-2, 1, false, true, false},  {-1, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "," << c.rows << " right " << c.facingRight);
        moonbugs.clear();
        caught = 0;
        unsigned bug = addMoonbug(c.columns, c.rows);
        EXPECT_EQ(hunt(c.netSwinging, c.facingRight), c.caught);
        EXPECT_EQ(caught, c.caught ? 1 : 0);
        EXPECT_EQ(moonbugs.empty(), c.caught);
        EXPECT_EQ(entities.has(bug), !c.caught);
    }
}

TEST_F(ChristmasRules, ACaughtMoonbugLeavesEverySystem) {
    unsigned bug = addMoonbug(-1, 1);
    // Copied before the hunt, because the catch removes the entity and its system handles are
    // needed afterwards.
    zb::Entity copy = entity(bug);
    ASSERT_TRUE(hunt(true, false));
    EXPECT_FALSE(physics.has(copy.systems[0].second));
    EXPECT_FALSE(sprite.has(copy.systems[1].second));
    EXPECT_FALSE(entities.has(bug));
}

// Both moonbugs are within reach, so the first call must take the earlier one and leave the other
// for the second call.
TEST_F(ChristmasRules, AtMostOneCatchAFrameInListOrder) {
    unsigned first = addMoonbug(-1, 1);
    unsigned second = addMoonbug(-1, 3);
    EXPECT_TRUE(hunt(true, false));
    EXPECT_FALSE(entities.has(first));
    ASSERT_EQ(moonbugs.size(), 1u);
    EXPECT_EQ(moonbugs[0].entity, second);
    EXPECT_TRUE(hunt(true, false));
    EXPECT_EQ(caught, 2);
    EXPECT_TRUE(moonbugs.empty());
}

// At 7 columns the hop must lead away from the player: vx at most 0 on the left, at least 0 on the
// right. At 8 columns or more, and in the player's own column, vx may take either sign up to 10
// and vy lies in 0 to 20. The 1e9 bounds leave a value unchecked.
TEST_F(ChristmasRules, LandedMoonbugsHopAwayOrAtRandom) {
    struct Case {
        int columns;
        float minVx, maxVx, minVy, maxVy;
    } cases[] = {{-7, -1e9f, 0.0f, -1e9f, 1e9f},
                 {7, 0.0f, 1e9f, -1e9f, 1e9f},
                 {-8, -10, 10, 0, 20},
                 {30, -10, 10, 0, 20},
                 {0, -10, 10, 0, 20}};
    // Hops are random, so each case is repeated to give a wrong sign or range a chance to show.
    for (int trial = 0; trial < 50; ++trial)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.columns);
            // Moonbugs of earlier cases stay in the entity system, but the hunt works on this list
            // and so meets just the new one.
            moonbugs.clear();
            zb::Entity& bug = entity(addMoonbug(c.columns, 0));
            bug.attrib<bool>(att().on_ground) = true;
            // Set to nonzero so that the reset to 0 can be seen.
            bug.attrib<float>(att().gv) = 3.0f;
            hunt(false, false);
            EXPECT_FALSE(bug.attrib<bool>(att().on_ground));
            EXPECT_EQ(bug.attrib<float>(att().gv), 0.0f);
            EXPECT_GE(bug.attrib<float>(att().vx), c.minVx);
            EXPECT_LE(bug.attrib<float>(att().vx), c.maxVx);
            EXPECT_GE(bug.attrib<float>(att().vy), c.minVy);
            EXPECT_LE(bug.attrib<float>(att().vy), c.maxVy);
        }
}

TEST_F(ChristmasRules, AirborneMoonbugsNearThePlayerKeepFleeing) {
    zb::Entity& near = entity(addMoonbug(3, 5));
    zb::Entity& far = entity(addMoonbug(9, 5));
    far.attrib<float>(att().vx) = 1.5f;
    std::srand(7);
    hunt(false, false);
    // The same seed replays the hunt's draws: vx comes first and is doubled, then vy. An extra or
    // reordered draw in the rule breaks the match.
    std::srand(7);
    float expectedVx = static_cast<float>(2.0 * zb::randomN(10, 4));
    float expectedVy = static_cast<float>(zb::randomN(10, 4));
    EXPECT_EQ(near.attrib<float>(att().vx), expectedVx);
    EXPECT_EQ(near.attrib<float>(att().vy), expectedVy);
    // Nine columns away is too far to flee, so the velocity set above must survive.
    EXPECT_EQ(far.attrib<float>(att().vx), 1.5f);
}

TEST_F(ChristmasRules, MoonbugsArePlacedByThreeDrawsInOrder) {
    const zb::EntReg& t = *zb::EntReg::sEntReg;
    zb::Entity& bug = entity(zb::instantiateTemplates(entities, t.actor, t.debug_screen_sprite));
    std::srand(11);
    xmas::placeMoonbug(bug);
    std::srand(11);
    // These initializers run left to right, matching the rule's order of side, distance and
    // height.
    double side = zb::random(0, 1), distance = zb::random(30, 50), height = zb::random(0, 30);
    double column = side < 0.5 ? 2147483652.0 + distance : 2147483652.0 - distance;
    // The cast drops the fraction: a distance of 30.4 lands 30 columns away on the right, but 31
    // on the left, where 2147483621.6 becomes 2147483621.
    EXPECT_EQ(bug.attrib<unsigned>(att().x), static_cast<unsigned>(column));
    EXPECT_EQ(bug.attrib<unsigned>(att().y), static_cast<unsigned>(1207959553.0 + height));
    // The smaller column is taken from the larger, as an unsigned difference would wrap for a
    // moonbug on the left.
    unsigned offset = bug.attrib<unsigned>(att().x) > PLAYER.x ? bug.attrib<unsigned>(att().x) - PLAYER.x
                                                               : PLAYER.x - bug.attrib<unsigned>(att().x);
    EXPECT_GE(offset, 30u);
    EXPECT_LE(offset, 50u);
}

// The first call finds the tree off the ground and must leave its speed alone; the second must
// launch it upward and clear on_ground, so that it cannot hop again in mid-air.
TEST_F(ChristmasRules, TheLitTreeHopsOnlyFromTheGround) {
    const zb::EntReg& t = *zb::EntReg::sEntReg;
    zb::Entity& tree = entity(zb::instantiateTemplates(entities, t.actor, t.debug_screen_sprite));
    tree.attrib<float>(att().vx) = 0.25f;
    xmas::hopTree(tree);
    EXPECT_EQ(tree.attrib<float>(att().vx), 0.25f);
    tree.attrib<bool>(att().on_ground) = true;
    xmas::hopTree(tree);
    EXPECT_FALSE(tree.attrib<bool>(att().on_ground));
    EXPECT_GE(tree.attrib<float>(att().vx), -3.0f);
    EXPECT_LE(tree.attrib<float>(att().vx), 3.0f);
    EXPECT_GE(tree.attrib<float>(att().vy), 5.0f);
    EXPECT_LE(tree.attrib<float>(att().vy), 10.0f);
}

}  // namespace
