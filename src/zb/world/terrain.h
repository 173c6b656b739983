#pragma once
#include "zb/world/world.h"

namespace zb {

// The default world's terrain for a fresh all-air chunk: noise-shaped dirt, stone and ores below
// the ground line y = 0x48000000, air above, then slopes where a cell sits in a corner.
void generateDefaultTerrain(Chunk& chunk);

// Turns non-solid cells with solid above (or below) and solid on exactly one side into dirt
// slopes; only cells off the chunk border, judged from this chunk alone, in place.
void addSlopes(Chunk& chunk);

// The highest chunk row that holds ground.
constexpr unsigned LAST_GROUND_CHUNK_ROW = 0x47FFFF;

}  // namespace zb
