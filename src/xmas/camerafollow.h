#pragma once
#include "zb/world/worldposition.h"

namespace xmas {

constexpr unsigned CAMERA_LOOK_ABOVE = 6;  // rows above the player's feet the camera aims at
constexpr float CAMERA_FOLLOW_X = 20.0f;   // per second, times the distance in blocks
constexpr float CAMERA_FOLLOW_Y = 5.0f;

// a - b exactly, for block coordinates that may lie on either side of each other: no wrap-around.
double unsignedDifference(unsigned a, unsigned b);

// The camera position after one step of dt seconds toward the point CAMERA_LOOK_ABOVE rows above p.
// Each axis closes its distance by rate x dt of it, or by all of it when a step is that long.
zb::WorldPosition followPlayer(zb::WorldPosition camera, const zb::WorldPosition& p, double dt);

}  // namespace xmas
