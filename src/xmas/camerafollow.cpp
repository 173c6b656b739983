#include "xmas/camerafollow.h"

namespace xmas {

double unsignedDifference(unsigned a, unsigned b) {
    return a >= b ? static_cast<double>(a - b) : -static_cast<double>(b - a);
}

zb::WorldPosition followPlayer(zb::WorldPosition camera, const zb::WorldPosition& p, double dt) {
    double ex = unsignedDifference(p.x, camera.x) + (p.dx - camera.dx);
    double ey = unsignedDifference(p.y, camera.y - CAMERA_LOOK_ABOVE) + (p.dy - camera.dy);
    camera.dx = static_cast<float>(camera.dx + ex * CAMERA_FOLLOW_X * dt);
    camera.dy = static_cast<float>(camera.dy + ey * CAMERA_FOLLOW_Y * dt);
    zb::normalisePosition(camera);
    return camera;
}

}  // namespace xmas
