#pragma once
// Sensor points on an entity's collision box and the small rules both collision routines share.
//
// The box spans position.dx +- halfCWidth around the position's column and from the feet
// (position.y + dy) up by cheight; its top lies in row y + height, or one lower when cheight
// falls short of that row. Each edge is kept as a block coordinate plus an offset that was moved
// into the neighbouring block once if it left its own.
#include <cmath>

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

// The largest float not above v, for v in [0, 1): an offset that stays in its cell.
inline float roundedDown(double v) {
    float f = static_cast<float>(v);
    return f > v ? std::nextafter(f, 0.0f) : f;
}

// The left and right edges and the feet at p, the top left at the feet: all the level walk
// reads, which never uses the top; boxEdgesAt adds the top.
inline BoxEdges sideEdgesAt(const PhysicsData& d, const WorldPosition& p) {
    BoxEdges e{p.x, p.x, p.y, p.y, p.dx - d.halfCWidth, p.dx + d.halfCWidth, p.dy, p.dy};
    if (e.rightDX > 1.0f) {
        e.rightX += 1;
        e.rightDX -= 1.0f;
    }
    if (e.leftDX < 0.0f) {
        e.leftX -= 1;
        e.leftDX += 1.0f;
    }
    return e;
}

inline BoxEdges boxEdgesAt(const PhysicsData& d, const WorldPosition& p) {
    // The top is taken in double: a float sum dy + cheight lies on the coarser grid of cheight
    // (2 to 4 for an actor), and its rounding could lift a top a hair below a row border onto it,
    // into the block above, or hand a head stop a float step of error that ends the feet inside
    // the floor. Its row is decided first, then its offset rounded down, so it stays in that row.
    unsigned topRow = p.y + static_cast<unsigned>(d.height);
    double top = static_cast<double>(p.dy) + static_cast<double>(d.cheight) - d.height;
    if (top < 0.0) {
        topRow -= 1;
        top += 1.0;
    }
    BoxEdges e = sideEdgesAt(d, p);
    e.topY = topRow;
    e.topDY = roundedDown(top);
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

// Moves a position by an offset in blocks and normalises it, x before y. Most moves stay inside
// their cell, where normalising changes nothing.
inline void addOffset(WorldPosition& p, float dx, float dy) {
    p.dx += dx;
    p.dy += dy;
    if (p.dx >= 0.0f && p.dx < 1.0f && p.dy >= 0.0f && p.dy < 1.0f) return;
    normalisePosition(p);
}

// Puts the feet at a new height inside their cell, keeping the frame's step in line.
inline void setFeetHeight(PhysicsData& d, float dy) {
    d.stepY -= d.position.dy - dy;
    d.position.dy = dy;
}

inline bool isCeilingSlope(Block b) {
    return (b.type == 1 || b.type == 5) && (b.subtype & SLOPE_BIT) && (b.subtype & CEILING_BIT);
}

// A triangle standing on the block below: something to walk on.
inline bool isRamp(Block b) { return isTriangleBlock(b) && !isCeilingSlope(b); }

// A triangle whose high side is on the left.
inline bool isMirrored(Block b) { return isTriangleBlock(b) && (b.subtype & MIRROR_BIT); }

}  // namespace zb
