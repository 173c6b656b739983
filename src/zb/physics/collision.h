#pragma once
// The air and the ground collision for both ways of reading the blocks: through the world, the
// reference, or through a ChunkReader, which reads the same blocks; they give the same results.
#include "zb/physics/chunkreader.h"
#include "zb/physics/physicsdata.h"
#include "zb/system/entity.h"
#include "zb/world/world.h"

namespace zb {

// Repairs an airborne entity's move; may land it and send the landing message.
void collideInAir(PhysicsData& d, const SensorArrays& s, Entity& entity, World& world);
void collideInAir(PhysicsData& d, const SensorArrays& s, Entity& entity, ChunkReader& world);

// Repairs a standing entity's move; b is the block that held the feet before the step.
void collideOnGround(Block b, PhysicsData& d, const SensorArrays& s, Entity& entity, World& world);
void collideOnGround(Block b, PhysicsData& d, const SensorArrays& s, Entity& entity, ChunkReader& world);

}  // namespace zb
