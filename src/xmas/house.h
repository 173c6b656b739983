#pragma once
// Where the house stands and what the game puts in and around it, all counted from where the world
// stamps the house (xmasworld.h).
#include "xmas/camerafollow.h"
#include "xmas/xmasworld.h"
#include "zb/world/worldposition.h"

namespace xmas {

// The house's left wall and its floor, as world blocks.
constexpr unsigned HOUSE_LEFT = HOUSE_CHUNK_X * zb::Chunk::CHUNK_SIZE + HOUSE_LEFT_IN_CHUNK;
constexpr unsigned HOUSE_FLOOR = HOUSE_CHUNK_Y * zb::Chunk::CHUNK_SIZE;

// Standing on the floor, `column` blocks right of the left wall.
constexpr zb::WorldPosition onTheFloor(unsigned column, float dx) {
    return {HOUSE_LEFT + column, HOUSE_FLOOR + 1, dx, 0.0f};
}

constexpr zb::WorldPosition PLAYER_START = onTheFloor(3, 0.5f);
constexpr zb::WorldPosition CAMERA_START{PLAYER_START.x, PLAYER_START.y + CAMERA_LOOK_ABOVE, PLAYER_START.dx,
                                         PLAYER_START.dy};
constexpr zb::WorldPosition TREE_PLACE = onTheFloor(9, 0.0f);
constexpr zb::WorldPosition DOOR_PLACE = onTheFloor(12, 0.0f);

// The back wall is drawn, not built: from the left wall's foot, BACK_WALL_COLUMNS right and
// BACK_WALL_ROWS up.
constexpr zb::WorldPosition BACK_WALL_CORNER{HOUSE_LEFT, HOUSE_FLOOR, 0.0f, 0.0f};
constexpr unsigned BACK_WALL_COLUMNS = 13;
constexpr unsigned BACK_WALL_ROWS = 7;

}  // namespace xmas
