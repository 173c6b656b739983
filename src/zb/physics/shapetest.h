#pragma once
#include "zb/physics/segment.h"
#include "zb/physics/sensorgeometry.h"
#include "zb/world/block.h"

namespace zb {

// Tests one segment against one block. True when the block stops it: result.sc when the segment
// starts inside matter (any full block, or a triangle's solid half), result.ec when it starts free
// and ends strictly inside a triangle's solid half, with the offset back onto the face. A point
// exactly on a triangle's face is free.
bool sensorIntersectsWithBlock(const Segment& segment, const SensorGeometry& geometry, Block& block,
                               IntersectionResult& result);

}  // namespace zb
