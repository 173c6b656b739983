// The camera's step toward the player at every time multiplier.
#include "xmas/camerafollow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "xmas/frameloop.h"

namespace {

using xmas::followPlayer;
using xmas::unsignedDifference;

// The step as the game always took it at normal speeds: each offset moves by the distance times
// rate x dt.
zb::WorldPosition proportionalStep(zb::WorldPosition camera, const zb::WorldPosition& p, double dt) {
    double ex = unsignedDifference(p.x, camera.x) + (p.dx - camera.dx);
    double ey = unsignedDifference(p.y, camera.y - xmas::CAMERA_LOOK_ABOVE) + (p.dy - camera.dy);
    camera.dx = static_cast<float>(camera.dx + ex * xmas::CAMERA_FOLLOW_X * dt);
    camera.dy = static_cast<float>(camera.dy + ey * xmas::CAMERA_FOLLOW_Y * dt);
    zb::normalisePosition(camera);
    return camera;
}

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

// A player who runs right, jumps and falls back, crossing chunk seams on both axes.
zb::WorldPosition runningPlayer(int frame) {
    zb::WorldPosition p{0x800000F0u, 0x480000FEu, 0.25f, 0.0f};
    p.dx += 0.37f * static_cast<float>(frame);
    p.dy += static_cast<float>(std::sin(frame * 0.05) * 9.0);
    zb::normalisePosition(p);
    return p;
}

TEST(CameraFollow, UpToThreeTimesSpeedEveryStepIsTheProportionalOne) {
    for (double multiplier : {0.5, 1.0, 1.5, 2.0, 2.5, 2.9, 3.0}) {
        SCOPED_TRACE(multiplier);
        const double dt = multiplier * xmas::FRAME_STEP;
        zb::WorldPosition camera{0x80000004u, 0x48000107u, 0.5f, 0.0f};
        zb::WorldPosition expected = camera;
        for (int frame = 0; frame < 600; ++frame) {
            zb::WorldPosition p = runningPlayer(frame);
            camera = followPlayer(camera, p, dt);
            expected = proportionalStep(expected, p, dt);
            ASSERT_EQ(camera.x, expected.x) << "frame " << frame;
            ASSERT_EQ(camera.y, expected.y) << "frame " << frame;
            ASSERT_EQ(camera.dx, expected.dx) << "frame " << frame;
            ASSERT_EQ(camera.dy, expected.dy) << "frame " << frame;
        }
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
