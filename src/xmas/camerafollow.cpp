#include "xmas/camerafollow.h"

namespace xmas {

double unsignedDifference(unsigned a, unsigned b) {
    return a >= b ? static_cast<double>(a - b) : -static_cast<double>(b - a);
}

namespace {

// The part of the distance e that one step of dt seconds covers at the given rate per second.
// A long step covers all of it: a larger share would overshoot, and above twice the distance the
// camera would swing ever farther from the player.
double followStep(double e, float rate, double dt) { return rate * dt <= 1.0 ? e * rate * dt : e; }

}  // namespace

zb::WorldPosition followPlayer(zb::WorldPosition camera, const zb::WorldPosition& p, double dt) {
    double ex = unsignedDifference(p.x, camera.x) + (p.dx - camera.dx);
    double ey = unsignedDifference(p.y, camera.y - CAMERA_LOOK_ABOVE) + (p.dy - camera.dy);
    camera.dx = static_cast<float>(camera.dx + followStep(ex, CAMERA_FOLLOW_X, dt));
    camera.dy = static_cast<float>(camera.dy + followStep(ey, CAMERA_FOLLOW_Y, dt));
    zb::normalisePosition(camera);
    return camera;
}

}  // namespace xmas
