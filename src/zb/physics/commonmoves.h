#pragma once
// The two commonest frames of an actor, answered from the few blocks they read instead of through
// the sensors: a flight through nothing but air, and a level walk from an air cell to an air cell.
// Each says false, having changed nothing, for a frame that needs the whole collision, which then
// runs as usual. Neither makes a chunk that the collision would not make: the walk's block reads
// are a beginning of that collision's own, and the flight reads only chunks that exist.
#include "zb/physics/chunkreader.h"
#include "zb/physics/physicsdata.h"
#include "zb/system/entity.h"

namespace zb {

// True when every sensor path the air collision would trace this frame runs through air cells
// only: that collision would then change nothing.
bool fliesThroughAir(const PhysicsData& d, ChunkReader& blocks);

// Completes what the ground collision does for a standing frame whose feet go from an air cell
// (b, before the step) to an air cell over anything but a ramp, with air beside the box on the
// side of motion: at most walking off an edge. False when the frame is not such a one.
bool walksLevel(Block b, PhysicsData& d, Entity& entity, ChunkReader& blocks);

}  // namespace zb
