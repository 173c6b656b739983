#pragma once
// One sensor path traced through the block world.
//
// The path runs from `start` to the end point in coordinates relative to the start's cell, which
// is cell (0, 0): (sx, sy) is the start's offset, (ex, ey) the end's offset plus the signed block
// difference. The tracer is the walk's visitor: the first cell whose block stops the path fills in
// the contact (hitPosition, correction = contact minus end, fraction = squared share of the path
// travelled) and ends the walk. A path that starts inside matter only sets startedInside; its
// fraction stays 1 and its correction 0.
#include <cstdint>

#include "zb/physics/segment.h"
#include "zb/physics/sensorgeometry.h"
#include "zb/world/block.h"
#include "zb/world/world.h"
#include "zb/world/worldposition.h"

namespace zb {

class SensorTracer {
public:
    // Lives on the stack for one path; keeps references to the world and the geometry.
    SensorTracer(World& blocks, SensorGeometry& shape, WorldPosition from, WorldPosition to);

    // Walks the path; true when something solid stopped it.
    bool trace();

    // The visitor: true stops the walk.
    bool operator()(const Segment& segment);

    World& world;
    SensorGeometry& geometry;
    WorldPosition start;
    double sx, sy;
    double ex, ey;
    double vx, vy;  // the path vector, blocks
    double lengthSquared;
    bool hit = false;
    bool startedInside = false;
    Block hitBlock = BL_AIR;
    WorldPosition hitPosition;
    double correction[2] = {0.0, 0.0};
    double fraction = 1.0;
    std::uint8_t edge = 0;  // entry edge of the contact cell, 0 for a diagonal face

private:
    // True when every cell the walk could visit holds air; false also when that is not cheap to see.
    bool passesOnlyAir();
    void contactAtEntry(const Segment& segment);
    void contactOnFace(const Segment& segment, const IntersectionResult& result);
};

}  // namespace zb
