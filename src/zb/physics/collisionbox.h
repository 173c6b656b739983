#pragma once
// Sensor points on an entity's collision box and the small rules both collision routines share.
//
// The box spans position.dx +- halfCWidth around the position's column and from the feet
// (position.y + dy) up by cheight; its top lies in row y + height, or one lower when cheight
// falls short of that row. Each edge is kept as a block coordinate plus an offset that was moved
// into the neighbouring block once if it left its own.
#include "zb/physics/physicsdata.h"
#include "zb/physics/sensorgeometry.h"
#include "zb/world/block.h"
#include "zb/world/worldposition.h"

namespace zb {

struct BoxEdges {
    unsigned leftX, rightX, feetY, topY;
    float leftDX, rightDX, feetDY, topDY;

    // The side's edge (LEFT 0, RIGHT 1) at the height of the feet plus `row` whole blocks.
    WorldPosition atRow(int side, int row) const {
        return side == 0 ? WorldPosition{leftX, feetY + row, leftDX, feetDY}
                         : WorldPosition{rightX, feetY + row, rightDX, feetDY};
    }
    // The side's edge at the top of the box.
    WorldPosition atTop(int side) const {
        return side == 0 ? WorldPosition{leftX, topY, leftDX, topDY}
                         : WorldPosition{rightX, topY, rightDX, topDY};
    }
};

inline BoxEdges boxEdgesAt(const PhysicsData& d, const WorldPosition& p) {
    BoxEdges e{p.x,
               p.x,
               p.y,
               p.y + static_cast<unsigned>(d.height),
               p.dx - d.halfCWidth,
               p.dx + d.halfCWidth,
               p.dy,
               p.dy + d.cheight - static_cast<float>(d.height)};
    if (e.rightDX > 1.0f) {
        e.rightX += 1;
        e.rightDX -= 1.0f;
    }
    if (e.leftDX < 0.0f) {
        e.leftX -= 1;
        e.leftDX += 1.0f;
    }
    if (e.topDY < 0.0f) {
        e.topY -= 1;
        e.topDY += 1.0f;
    }
    return e;
}

inline int sensorIndex(int row, int side) { return row * 2 + side; }

inline SensorGeometry sensorGeometry(std::uint8_t flags, float north, float south, float east, float west) {
    SensorGeometry g;
    g.flags = flags;
    g.extents[SensorGeometry::NORTH] = north;
    g.extents[SensorGeometry::SOUTH] = south;
    g.extents[SensorGeometry::EAST] = east;
    g.extents[SensorGeometry::WEST] = west;
    return g;
}

// Moves a position by an offset in blocks and normalises it, x before y.
inline void addOffset(WorldPosition& p, float dx, float dy) {
    p.dx += dx;
    p.dy += dy;
    normalisePosition(p);
}

inline bool isCeilingSlope(Block b) {
    return (b.type == 1 || b.type == 5) && (b.subtype & SLOPE_BIT) && (b.subtype & CEILING_BIT);
}

// A triangle standing on the block below: something to walk on.
inline bool isRamp(Block b) { return isTriangleBlock(b) && !isCeilingSlope(b); }

// A triangle whose high side is on the left.
inline bool isMirrored(Block b) { return isTriangleBlock(b) && (b.subtype & MIRROR_BIT); }

}  // namespace zb
