#include <gtest/gtest.h>

#include "physicsfixture.h"

namespace {

class GroundCollisionTest : public zbtest::PhysicsTest {};

// Walking right over a ramp in cell (rampX, 1): on it the feet follow its face, off it they stand
// level on the flat ground at either end, and never sink below the lower ground's top.
TEST_F(GroundCollisionTest, WalkingOverARampFollowsItsFace) {
    struct Case {
        const char* name;
        std::vector<std::string> picture;
        unsigned startX, startY;
        unsigned rampX;
        bool mirrored;  // falls to the right: the face is at dy = 1 - dx
        double goalX;
        unsigned endY;
    };
    const Case cases[] = {
        {"up and on over its top",
         {"..........", "..........", "..........", "..........", "...../####", "##########"},
         2,
         1,
         5,
         false,
         8.5,
         2},
        {"down onto the ground below",
         {"..........", "..........", "..........", "..........", "####\\.....", "##########"},
         1,
         2,
         4,
         true,
         7.5,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build(c.picture);
        spawnActor(c.startX, c.startY, 0.5f, 0.0f, true);
        holdWalk(6.0f);
        int framesOnRamp = 0;
        for (int i = 0; i < 90 && feetX() < c.goalX; ++i) {
            frame();
            ASSERT_TRUE(onGround()) << "frame " << i;
            if (cellX() == c.rampX && cellY() == 1) {
                ++framesOnRamp;
                EXPECT_NEAR(dy(), c.mirrored ? 1.0f - dx() : dx(), 1e-5) << "frame " << i;
            } else {
                EXPECT_NEAR(dy(), 0.0f, 1e-5) << "frame " << i;
            }
            EXPECT_GE(feetY(), 1.0 - 1e-6);
        }
        EXPECT_GE(framesOnRamp, 8);
        EXPECT_GE(feetX(), c.goalX);
        EXPECT_EQ(cellY(), c.endY);
        EXPECT_NEAR(dy(), 0.0f, 1e-6);
    }
}

TEST_F(GroundCollisionTest, WalkingOffAnEdgeFallsFromTheNextFrame) {
    build({"..........", "..........", "..........", "..........", "..........", "#####....."});
    spawnActor(3, 1, 0.5f, 0.0f, true);
    holdWalk(6.0f);
    double leftEdge = 0.0;
    for (int i = 0; i < 60 && onGround(); ++i) {
        leftEdge = feetX() - 0.45;
        frame();
    }
    ASSERT_FALSE(onGround());
    EXPECT_LT(leftEdge, 5.0);               // the frame before, the left edge was still over the floor
    EXPECT_GE(feetX() - 0.45, 5.0 - 1e-5);  // now both edges are over air
    EXPECT_EQ(feetY(), 1.0);                // this frame still walked level
    EXPECT_EQ(vy(), 0.0f);
    frame();
    EXPECT_LT(vy(), 0.0f);  // airborne: gravity
    frame();
    EXPECT_LT(feetY(), 1.0);
}

TEST_F(GroundCollisionTest, WalkingIntoAWallStopsTheDrawnBoxAtIt) {
    struct Case {
        const char* name;
        float gv;
        double wallFace;
        double side;  // which edge of the drawn box touches
    };
    const Case cases[] = {{"to the right", 6.0f, 7.0, 0.5}, {"to the left", -6.0f, 3.0, -0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build({"..........", "..#....#..", "..#....#..", "..#....#..", "..#....#..", "##########"});
        spawnActor(5, 1, 0.0f, 0.0f, true);
        holdWalk(c.gv);
        int frames = 0;
        do frame();
        while (gv() != 0.0f && ++frames < 60);
        EXPECT_EQ(gv(), 0.0f);
        EXPECT_NEAR(feetX() + c.side, c.wallFace, 1e-5);
        EXPECT_TRUE(onGround());
        EXPECT_NEAR(feetY(), 1.0, 1e-6);
        // Pushing on keeps the box where it is.
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_NEAR(feetX() + c.side, c.wallFace, 1e-5);
    }
}

TEST_F(GroundCollisionTest, StandingStillStaysPut) {
    build({"..........", "..........", "..........", "..........", "..........", "##########"});
    spawnActor(4, 1, 0.25f, 0.0f, true);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(onGround());
    EXPECT_EQ(feetX(), 4.25);
    EXPECT_EQ(feetY(), 1.0);
}

}  // namespace
