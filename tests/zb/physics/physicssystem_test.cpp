/*
 * Runs the physics system on small picture worlds and checks where an actor ends up and how fast
 * it then moves. A test builds a world, spawns an actor at a block plus an offset, sets a velocity
 * or a walk hook and steps frames of 1/60 s, so 6 blocks a second make 0.1 blocks a frame.
 * Building comes before spawning, because it replaces the world and the physics system and
 * registers the attributes that spawning reads. The later tests look into the actor's record as
 * well: its box, its previous step and its sensor arrays.
 */
#include "zb/physics/physicssystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "physicsfixture.h"
#include "zbtest/testlog.h"

namespace {

using zbtest::DT;

class PhysicsSystemTest : public zbtest::PhysicsTest {};

// The last string is row 0, so cell (x, y) is character x of string 5 - y. With no block in the
// picture, motion here comes from velocity and gravity alone.
const std::vector<std::string> OPEN_SKY = {"......", "......", "......", "......", "......", "......"};

// A frame moves with the velocity it started with and adds gravity afterwards: the first moves by
// 0 and leaves vy at -100/60, the second moves down 100/60 * 1/60 = 0.0278 blocks.
TEST_F(PhysicsSystemTest, StartingToFallMovesNothingInTheFirstFrame) {
    build(OPEN_SKY);
    spawnActor(2, 2, 0.5f, 0.25f, false);
    frame();
    EXPECT_EQ(feetX(), 2.5);
    EXPECT_EQ(feetY(), 2.25);
    EXPECT_FLOAT_EQ(vy(), -100.0f / 60.0f);
    EXPECT_FALSE(onGround());
    frame();
    EXPECT_NEAR(feetY(), 2.25 - 100.0 / 3600.0, 1e-6);
    EXPECT_FLOAT_EQ(vy(), -200.0f / 60.0f);
}

// The velocities ask for 120/60 = 2 blocks right and 150/60 = 2.5 down. Both steps are cut to 1
// block and both speeds to the matching 60, and gravity is added to vy after the cut. A step of
// exactly one block changes the cell and keeps the offset.
TEST_F(PhysicsSystemTest, AirStepIsClampedToOneBlockPerAxis) {
    build(OPEN_SKY);
    spawnActor(1, 4, 0.25f, 0.5f, false);
    vx() = 120.0f;
    vy() = -150.0f;
    frame();
    EXPECT_EQ(cellX(), 2u);
    EXPECT_FLOAT_EQ(dx(), 0.25f);
    EXPECT_EQ(cellY(), 3u);
    EXPECT_FLOAT_EQ(dy(), 0.5f);
    EXPECT_FLOAT_EQ(vx(), 60.0f);
    EXPECT_FLOAT_EQ(vy(), -60.0f - 100.0f / 60.0f);
}

TEST_F(PhysicsSystemTest, NormalisesAcrossBlockBordersBothWays) {
    struct Case {
        float dx, vx;
        unsigned cellX;
        float newDx;
    };
    // 0.95 + 0.1 = 1.05 carries into cell 3 with 0.05 left, 0.05 - 0.1 = -0.05 borrows from cell 2
    // and gives cell 1 with 0.95, and 0.6 stays in its cell.
    const Case cases[] = {{0.95f, 6.0f, 3, 0.05f}, {0.05f, -6.0f, 1, 0.95f}, {0.5f, 6.0f, 2, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        build(OPEN_SKY);
        spawnActor(2, 3, c.dx, 0.5f, false);
        vx() = c.vx;
        frame();
        EXPECT_EQ(cellX(), c.cellX);
        EXPECT_NEAR(dx(), c.newDx, 1e-6);
        EXPECT_GE(dx(), 0.0f);
        EXPECT_LT(dx(), 1.0f);
        EXPECT_EQ(cellY(), 3u);
    }
}

// The feet are at the top of the solid row 0, while the actor's own cell is air. The height is
// compared exactly, so not even one frame's gravity may show while it walks.
TEST_F(PhysicsSystemTest, StandingInAnAirCellWalksLevel) {
    build({"......", "......", "......", "......", "######"});
    spawnActor(1, 1, 0.5f, 0.0f, true);
    holdWalk(6.0f);
    for (int i = 1; i <= 5; ++i) {
        frame();
        EXPECT_NEAR(feetX(), 1.5 + 0.1 * i, 1e-5);
        EXPECT_EQ(feetY(), 1.0);
        EXPECT_TRUE(onGround());
    }
}

// The slots keep the map's type rule: each physics attribute, turned into another type once its
// slot is filled, throws in the next frame just as the map access does.
TEST_F(PhysicsSystemTest, AnAttributeOfAnotherTypeThrowsThroughTheSlotsAsThroughTheMap) {
    struct Case {
        const char* name;
        // A pointer to member, so that the id is read through att() after build() has registered
        // the attributes.
        std::uint16_t zb::AttReg::*id;
        bool onGround;  // vx and vy are read in the air, gv on the ground
    };
    const Case cases[] = {{"x", &zb::AttReg::x, false},   {"y", &zb::AttReg::y, false},
                          {"dx", &zb::AttReg::dx, false}, {"dy", &zb::AttReg::dy, false},
                          {"vx", &zb::AttReg::vx, false}, {"vy", &zb::AttReg::vy, false},
                          {"gv", &zb::AttReg::gv, true},  {"on_ground", &zb::AttReg::on_ground, true}};
    for (bool plain : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (plain ? ", plain" : ", slots"));
            build({"......", "......", "......", "......", "######"});
            physics->setPlainAttributeAccess(plain);
            spawnActor(1, c.onGround ? 1 : 3, 0.5f, 0.0f, c.onGround);
            holdWalk(6.0f);
            // Fills the slots while the types are still right; the swap below must come after it.
            frame();
            entity().attributes[att().*c.id] = zb::AttributeValue(std::int32_t(7));
            EXPECT_THROW(frame(), boost::bad_get);
        }
    }
}

TEST_F(PhysicsSystemTest, StandingOnRampsFollowsTheirFace) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        float dy;
        double rise;  // per 0.1 blocks walked to the right
    };
    // Five steps take dx from 0.2 to 0.7, so the actor stays within the ramp's cell: dy goes from
    // 0.2 to 0.7 on the first ramp and from 0.8 to 0.3 on the second.
    const Case cases[] = {
        {"subtype 1 rises", {"......", "......", "......", "......", "../###", "######"}, 0.2f, 0.1},
        {"subtype 3 sinks", {"......", "......", "......", "......", "#\\....", "######"}, 0.8f, -0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.picture);
        // The rising ramp is in column 2 of its picture, the sinking one in column 1.
        unsigned column = c.rise > 0 ? 2 : 1;
        spawnActor(column, 1, 0.2f, c.dy, true);
        holdWalk(6.0f);
        for (int i = 1; i <= 5; ++i) {
            frame();
            EXPECT_NEAR(feetX(), column + 0.2 + 0.1 * i, 1e-5);
            EXPECT_NEAR(feetY(), 1.0 + c.dy + c.rise * i, 1e-5);
            EXPECT_TRUE(onGround());
        }
    }
}

// The box is read once: a shorter box later would stop lower under a ceiling.
TEST_F(PhysicsSystemTest, CollisionHeightIsReadOnlyOnce) {
    build({"######", "......", "......", "......", "......", "......", "......", "######"});
    spawnActor(2, 1, 0.5f, 0.0f, false);
    vy() = 30.0f;
    frame();
    entity().attrib<float>(att().cheight) = 1.0f;
    // Stops in the frame that brings vy to 0, before another frame's gravity could make it
    // negative; 30 frames bound the loop.
    for (int i = 0; i < 30 && vy() > 0.0f; ++i) frame();
    EXPECT_EQ(vy(), 0.0f);
    // The ceiling's underside is at 7 and the head stops 0.1 below it, so the feet rest at 6.9 -
    // 2.9 = 4.0, by the height read in the first frame.
    EXPECT_NEAR(feetY() + 2.9, 7.0 - 0.1, 1e-5);
}

// A new record has no previous step: standing in a cell that keeps the previous step, it stays.
TEST_F(PhysicsSystemTest, NewRecordStartsWithoutAStep) {
    build({"......", "......", "......", "......", "..o...", "######"});
    spawnActor(2, 1, 0.5f, 0.0f, true);
    holdWalk(6.0f);
    frame();
    // The hook did set gv to 6, so a step of 0.1 here would mean that the cell took the walk
    // instead of the previous step.
    EXPECT_EQ(record().stepX, 0.0f);
    EXPECT_EQ(record().stepY, 0.0f);
    EXPECT_EQ(feetX(), 2.5);
    EXPECT_EQ(feetY(), 1.0);
}

// The packed array hands out records with their old contents: here the walker's copy, left
// behind in the last position when the first record was removed.
TEST_F(PhysicsSystemTest, ReusedRecordStartsWithoutAStepToo) {
    build({"......", "......", "......", "......", "..o...", "######"});
    unsigned first = spawnActor(4, 1, 0.0f, 0.0f, true);
    unsigned walker = spawnActor(0, 1, 0.5f, 0.0f, true);
    holdWalk(6.0f);
    frame();
    // The walker's step must be non-zero, or the contents left behind would look like a fresh
    // record and the test would prove nothing.
    ASSERT_NE(record().stepX, 0.0f);
    unsigned firstComponent = zb::componentOf(*entities.lookup(first), physics.get());
    // The last record, the walker's, is copied into the freed place, and the next spawn gets the
    // old last position with the walker's step still in it. The first entity's system list is
    // cleared next, so that it no longer refers to the removed component.
    physics->remove(firstComponent);
    entities.lookup(first)->systems.clear();
    spawnActor(2, 1, 0.5f, 0.0f, true);
    frame();
    EXPECT_EQ(feetX(), 2.5);
    EXPECT_EQ(feetY(), 1.0);
    EXPECT_NE(walker, actor);
}

TEST_F(PhysicsSystemTest, CleanupFreesTheSensorsAndANextFrameSetsThemUpAgain) {
    build(OPEN_SKY);
    spawnActor(2, 3, 0.5f, 0.5f, false);
    frame();
    EXPECT_EQ(record().sensorHit.size(), 8u);
    EXPECT_EQ(record().footLanded.size(), 2u);
    // Empties the sensor arrays but leaves the record in the system, which is why record() still
    // works below.
    physics->cleanup(record().id);
    EXPECT_TRUE(record().sensorHit.empty());
    EXPECT_TRUE(record().sensorVelocity.empty());
    frame();
    EXPECT_EQ(record().sensorFraction.size(), 8u);
}

TEST_F(PhysicsSystemTest, BadBoxSizesAreFatalAndNameTheEntity) {
    build(OPEN_SKY);
    spawnActor(2, 3, 0.5f, 0.5f, false);
    entity().attrib<int>(att().width) = 0;
    // The frame runs in a child process, and the pattern is matched against its stderr, hence the
    // log redirection inside the block. The line number is left open in the pattern.
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            frame();
        },
        ::testing::ExitedWithCode(1),
        "FATAL - physicssystem.cpp\\([0-9]+\\): Check failed: d.width >= 1: entity 0x10000 has width 0; "
        "the physics system needs a width of at least 1");
    // Makes the height the one bad value. The child's frame did not touch this process, so the
    // actor here has not been stepped and its box is still unread.
    entity().attrib<int>(att().width) = 1;
    entity().attrib<int>(att().height) = -1;
    EXPECT_EXIT(
        {
            zbtest::logToStderr();
            frame();
        },
        ::testing::ExitedWithCode(1),
        "Check failed: d.height >= 0: entity 0x10000 has height -1; the physics system needs a height of at "
        "least 0");
}

TEST_F(PhysicsSystemTest, ItemTemplateFallsToo) {
    build({"......", "......", "......", "######"});
    // Made without spawnActor, so `actor` stays InvalidID and helpers such as entity() and feetY()
    // cannot be used for the item.
    unsigned id = zb::instantiateTemplates(entities, zb::EntReg::sEntReg->item,
                                           zb::EntReg::sEntReg->debug_screen_sprite);
    zb::Entity& item = *entities.lookup(id);
    item.attrib<unsigned>(att().x) = zbtest::ORIGIN_X + 2;
    item.attrib<unsigned>(att().y) = zbtest::ORIGIN_Y + 2;
    // The item template has no offsets, collision size or ground velocity of its own.
    item.attributes[att().dx] = 0.5f;
    item.attributes[att().dy] = 0.5f;
    item.attributes[att().cwidth] = 0.5f;
    item.attributes[att().cheight] = 0.5f;
    item.attributes[att().gv] = 0.0f;
    item.attrib<float>(att().vx) = 0.0f;
    // From rest, the 1.5 blocks down to the floor take 11 frames, as 11 * 10 / 2 * 100/3600 =
    // 1.53; 60 is a generous bound.
    for (int i = 0; i < 60 && !item.attrib<bool>(att().on_ground); ++i) frame();
    EXPECT_TRUE(item.attrib<bool>(att().on_ground));
    EXPECT_EQ(item.attrib<unsigned>(att().y), zbtest::ORIGIN_Y + 1);
    EXPECT_NEAR(item.attrib<float>(att().dy), 0.0f, 1e-6);
}

}  // namespace
