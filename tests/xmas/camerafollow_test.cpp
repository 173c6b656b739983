// The camera's step toward the player at every time multiplier.
#include "xmas/camerafollow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "xmas/frameloop.h"

namespace {

using xmas::followPlayer;
using xmas::unsignedDifference;

// Signed distance from the camera to the point it aims at, per axis, in blocks.
double distanceX(const zb::WorldPosition& camera, const zb::WorldPosition& p) {
    return unsignedDifference(p.x, camera.x) + (p.dx - camera.dx);
}
double distanceY(const zb::WorldPosition& camera, const zb::WorldPosition& p) {
    return unsignedDifference(p.y, camera.y - xmas::CAMERA_LOOK_ABOVE) + (p.dy - camera.dy);
}

// Never farther and never beyond the player: the distance keeps its sign or reaches zero, up to
// the rounding of a float offset next to a few hundred blocks.
bool closesIn(double before, double after) {
    const double rounding = 1e-4;
    return std::fabs(after) <= std::fabs(before) + rounding && after * (before < 0 ? -1 : 1) >= -rounding;
}

TEST(CameraFollow, TakesExactUnsignedDifferences) {
    struct Case {
        unsigned a, b;
        double difference;
    } cases[] = {{0xFFFFFFFF, 0, 4294967295.0},
                 {0, 0xFFFFFFFF, -4294967295.0},
                 {5, 7, -2.0},
                 {7, 5, 2.0},
                 {3, 3, 0.0}};
    for (const Case& c : cases) EXPECT_EQ(unsignedDifference(c.a, c.b), c.difference);
}

// One step, worked out by hand: each axis closes rate x dt of its distance (20 a second across,
// 5 up and down, aiming 6 rows above the feet), all of it once that share reaches one.
TEST(CameraFollow, OneStepClosesItsShareOfTheDistance) {
    struct Case {
        const char* what;
        zb::WorldPosition camera, player;
        double multiplier;
        zb::WorldPosition moved;
    } cases[] = {
        // -1.5 blocks across: 0.25 - 1.5 x 20 / 60 = -0.25, one column left at 0.75.
        {"left, normal speed", {7, 106, 0.25f, 0.0f}, {5, 100, 0.75f, 0.0f}, 1.0, {6, 106, 0.75f, 0.0f}},
        {"left, twice the speed", {7, 106, 0.25f, 0.0f}, {5, 100, 0.75f, 0.0f}, 2.0, {6, 106, 0.25f, 0.0f}},
        {"left, a share of one", {7, 106, 0.25f, 0.0f}, {5, 100, 0.75f, 0.0f}, 3.0, {5, 106, 0.75f, 0.0f}},
        {"left, never past the player",
         {7, 106, 0.25f, 0.0f},
         {5, 100, 0.75f, 0.0f},
         10.0,
         {5, 106, 0.75f, 0.0f}},
        // The aim is row 0x48000001, three rows under the player: 3 x 5 / 60 = 0.25.
        {"up, normal speed",
         {0x80000004, 0x48000007, 0.5f, 0.0f},
         {0x80000004, 0x48000004, 0.5f, 0.0f},
         1.0,
         {0x80000004, 0x48000007, 0.5f, 0.25f}},
        {"up, a share of one",
         {0x80000004, 0x48000007, 0.5f, 0.0f},
         {0x80000004, 0x48000004, 0.5f, 0.0f},
         12.0,
         {0x80000004, 0x4800000A, 0.5f, 0.0f}},
        // -1.5 rows: 0.5 - 1.5 x 5 / 60 = 0.375.
        {"down, normal speed",
         {0x80000004, 0x48000007, 0.5f, 0.5f},
         {0x80000004, 0x48000000, 0.5f, 0.0f},
         1.0,
         {0x80000004, 0x48000007, 0.5f, 0.375f}},
        // Across the chunk seam below column 0x80000100: 0.5 + 2 x 20 / 60 = 1.1667.
        {"right over a seam",
         {0x800000FF, 0x48000007, 0.5f, 0.0f},
         {0x80000101, 0x48000001, 0.5f, 0.0f},
         1.0,
         {0x80000100, 0x48000007, 1.0f / 6.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zb::WorldPosition moved = followPlayer(c.camera, c.player, c.multiplier * xmas::FRAME_STEP);
        EXPECT_EQ(moved.x, c.moved.x);
        EXPECT_EQ(moved.y, c.moved.y);
        EXPECT_NEAR(moved.dx, c.moved.dx, 1e-5);
        EXPECT_NEAR(moved.dy, c.moved.dy, 1e-5);
    }
}

TEST(CameraFollow, AtAnySpeedTheCameraClosesInWithoutPassingThePlayer) {
    // The player stands 300 columns left of the camera and 40 rows below its aim, across chunk seams.
    const zb::WorldPosition p{0x7FFFFF80u, 0x480000F0u, 0.75f, 0.5f};
    for (double multiplier : {3.0, 3.5, 4.0, 6.0, 6.5, 10.0, 12.0, 30.0, 1000.0}) {
        SCOPED_TRACE(multiplier);
        const double dt = multiplier * xmas::FRAME_STEP;
        zb::WorldPosition camera{0x800000ACu, 0x4800011Eu, 0.25f, 0.0f};
        double ex = distanceX(camera, p), ey = distanceY(camera, p);
        for (int frame = 0; frame < 120; ++frame) {
            camera = followPlayer(camera, p, dt);
            double nx = distanceX(camera, p), ny = distanceY(camera, p);
            ASSERT_TRUE(closesIn(ex, nx)) << "frame " << frame << ": " << ex << " -> " << nx;
            ASSERT_TRUE(closesIn(ey, ny)) << "frame " << frame << ": " << ey << " -> " << ny;
            ex = nx;
            ey = ny;
        }
        EXPECT_LT(std::fabs(ex), 1e-3);
        EXPECT_LT(std::fabs(ey), 1e-3);
    }
}

}  // namespace
