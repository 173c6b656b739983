#include <gtest/gtest.h>

#include "physicsfixture.h"

namespace {

using zbtest::DT;

class AirCollisionTest : public zbtest::PhysicsTest {
protected:
    // Steps until the actor stands (or the frame budget runs out); returns vy at the end of the
    // frame before the landing.
    float fallUntilLanded(int frames, double dt = DT) {
        float before = vy();
        for (int i = 0; i < frames && !onGround(); ++i) {
            before = vy();
            frame(dt);
        }
        return before;
    }
};

TEST_F(AirCollisionTest, LandingOnAFloor) {
    build({"........", "........", "........", "........", "........", "........", "########"});
    spawnActor(3, 3, 0.5f, 0.5f, false);
    vx() = 3.0f;
    float vyBefore = fallUntilLanded(120);
    ASSERT_TRUE(onGround());
    EXPECT_EQ(vy(), 0.0f);
    EXPECT_EQ(gv(), 3.0f);
    EXPECT_EQ(vx(), 3.0f);
    EXPECT_EQ(cellY(), 1u);
    EXPECT_NEAR(dy(), 0.0f, 1e-6);
    float expectedVy = static_cast<float>(vyBefore - DT * 100.0);
    for (const zbtest::RecordingSystem* system : {&sprites, &extra}) {
        ASSERT_EQ(system->received.size(), 1u) << system->displayName();
        EXPECT_EQ(system->received[0].type, zb::Message::LANDED);
        EXPECT_EQ(system->received[0].entity, actor);
        EXPECT_FLOAT_EQ(system->received[0].value, expectedVy);
        EXPECT_LT(system->received[0].value, -5.0f);
    }
    EXPECT_EQ(sprites.received[0].component, zb::componentOf(entity(), &sprites));
    EXPECT_EQ(extra.received[0].component, zb::componentOf(entity(), &extra));
    // Standing still on the floor from then on: no more messages.
    gv() = 0.0f;
    frame();
    frame();
    EXPECT_TRUE(onGround());
    EXPECT_NEAR(feetY(), 1.0, 1e-6);
    EXPECT_EQ(sprites.received.size(), 1u);
}

TEST_F(AirCollisionTest, RisingIntoACeilingStopsATenthBelowIt) {
    build({"########", "........", "........", "........", "........", "........", "########"});
    spawnActor(3, 1, 0.5f, 0.0f, false);
    vy() = 25.0f;
    vx() = 1.0f;
    float top = 0.0f;
    for (int i = 0; i < 30 && vy() > 0.0f; ++i) frame();
    EXPECT_EQ(vy(), 0.0f);
    EXPECT_EQ(vx(), 1.0f);
    top = static_cast<float>(feetY() + 2.9);
    EXPECT_NEAR(top, 6.0 - 0.1, 1e-5);
    EXPECT_FALSE(onGround());
    EXPECT_TRUE(sprites.received.empty());
}

// A room three rows high holds the 2.9-block box with its top 0.1 below the ceiling when its feet
// are on the floor, so a head stop there must end exactly on the floor. A float step lower is
// inside the floor block (cell 0, dy 0.99999994): the next fall then starts inside it and, at x10,
// its one-block step lands on the block's bottom. A top a hair below the ceiling, whose float sum
// dy + cheight rounds up onto the ceiling's row, must still be stopped.
TEST_F(AirCollisionTest, AHeadStopInARoomJustTallEnoughEndsExactlyOnTheFloor) {
    struct Case {
        const char* name;
        float dy, vy;
        double multiplier;
    };
    const Case cases[] = {{"hop at x1", 0.0f, 12.0f, 1.0},
                          {"higher hop at x1", 0.0f, 25.0f, 1.0},
                          {"hop at x10", 0.0f, 4.0f, 10.0},
                          {"top just below the ceiling, at x0.5", 0.0999998f, 4.75f, 0.5}};
    const float cheight = 2.9f;
    ASSERT_LT(double(0.0999998f) + double(cheight), 3.0);
    ASSERT_EQ(0.0999998f + cheight, 3.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build({"####################", "#..................#", "#..................#", "#..................#",
               "####################"});
        spawnActor(11, 1, 0.5358f, c.dy, false);
        vx() = -1.764f;
        vy() = c.vy;
        frame(c.multiplier * DT);
        EXPECT_EQ(vy(), 0.0f);
        EXPECT_EQ(cellY(), 1u);
        EXPECT_EQ(dy(), 0.0f);
        for (int i = 0; i < 10 && !onGround(); ++i) {
            frame(c.multiplier * DT);
            EXPECT_EQ(cellY(), 1u) << "frame " << i;
        }
        EXPECT_TRUE(onGround());
        EXPECT_EQ(feetY(), 1.0);
    }
}

TEST_F(AirCollisionTest, WallInTheAirStopsTheDrawnBoxAtIt) {
    build({"......#.", "......#.", "......#.", "......#.", "......#.", "......#.", "......#.", "......#."});
    spawnActor(4, 3, 0.5f, 0.0f, false);
    vx() = 6.0f;
    for (int i = 0; i < 30 && vx() > 0.0f; ++i) frame();
    EXPECT_EQ(vx(), 0.0f);
    EXPECT_NEAR(feetX() + 0.45, 6.0 - 0.05, 1e-5);  // collision box
    EXPECT_NEAR(feetX() + 0.5, 6.0, 1e-5);          // drawn box
    EXPECT_LT(vy(), 0.0f);                          // still falling
    EXPECT_FALSE(onGround());
}

TEST_F(AirCollisionTest, WallOnTheLeftInTheAir) {
    build({".#......", ".#......", ".#......", ".#......", ".#......", ".#......", ".#......", ".#......"});
    spawnActor(4, 3, 0.5f, 0.0f, false);
    vx() = -6.0f;
    for (int i = 0; i < 30 && vx() < 0.0f; ++i) frame();
    EXPECT_EQ(vx(), 0.0f);
    EXPECT_NEAR(feetX() - 0.5, 2.0, 1e-5);
}

TEST_F(AirCollisionTest, LandingOnARampThroughTheCentreSensor) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        {"rising to the right",
         {"........", "........", "........", "........", "........", "...//...", "########"}},
        {"rising to the left",
         {"........", "........", "........", "........", "........", "...\\\\...", "########"}},
        {"stair", {"........", "........", "........", "........", "........", "...ss...", "########"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.picture);
        spawnActor(4, 4, 0.5f, 0.0f, false);
        vx() = 0.5f;
        fallUntilLanded(120);
        ASSERT_TRUE(onGround());
        EXPECT_EQ(vx(), 0.0f);
        EXPECT_EQ(vy(), 0.0f);
        EXPECT_EQ(gv(), 0.0f);
        EXPECT_EQ(cellY(), 1u);
        bool mirrored = c.picture[5][3] == '\\';
        EXPECT_NEAR(dy(), mirrored ? 1.0f - dx() : dx(), 1e-5);  // on the face
        ASSERT_EQ(extra.received.size(), 1u);
        EXPECT_EQ(extra.received[0].type, zb::Message::LANDED);
        extra.received.clear();
    }
}

// A contact exactly at the end of a sensor's path does not count.
TEST_F(AirCollisionTest, StopAtTheVeryEndOfThePathChangesNothing) {
    build({"..#.....", "..#.....", "..#.....", "..#.....", "..#....."});
    spawnActor(1, 1, 0.45f, 0.5f, false);
    frame();
    zb::PhysicsData& d = record();
    d.startPosition = {zbtest::ORIGIN_X + 1, zbtest::ORIGIN_Y + 1, 0.45f, 0.5f};
    d.position = {zbtest::ORIGIN_X + 1, zbtest::ORIGIN_Y + 1, 0.55f, 0.5f};
    ASSERT_EQ(d.position.dx + d.halfCWidth, 1.0f);  // the right edge ends exactly on the wall
    d.stepX = 0.1f;
    d.stepY = 0.0f;
    vx() = 6.0f;
    vy() = 0.0f;
    physics->doAirCollision(d, entity(), *world);
    int k = 0 * 2 + zb::PhysicsSystem::RIGHT;
    EXPECT_EQ(d.sensorHit[k], 1);
    EXPECT_EQ(d.sensorFraction[k], 1.0f);
    EXPECT_EQ(d.position.dx, 0.55f);
    EXPECT_EQ(d.stepX, 0.1f);
    EXPECT_EQ(vx(), 6.0f);
    EXPECT_FALSE(onGround());
}

// Ten times the step: the one-block clamp keeps every sensor path short enough to meet the floor.
TEST_F(AirCollisionTest, FastFallFromHighAboveLandsOnTheFloor) {
    std::vector<std::string> picture(60, "........");
    picture.push_back("########");
    build(picture);
    spawnActor(3, 55, 0.5f, 0.3f, false);
    double lowest = feetY();
    for (int i = 0; i < 120 && !onGround(); ++i) {
        frame(10.0 / 60.0);
        lowest = std::min(lowest, feetY());
    }
    ASSERT_TRUE(onGround());
    EXPECT_EQ(cellY(), 1u);
    EXPECT_NEAR(dy(), 0.0f, 1e-6);
    EXPECT_GE(lowest, 1.0 - 1e-6);
    EXPECT_EQ(vy(), 0.0f);
    ASSERT_EQ(sprites.received.size(), 1u);
    EXPECT_FLOAT_EQ(sprites.received[0].value, -6.0f - 1000.0f / 60.0f);
}

}  // namespace
