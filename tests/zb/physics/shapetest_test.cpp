/*
 * Checks how a single block stops a sensor moving through its cell. Each table row is turned into
 * a segment and a sensor geometry, passed to `sensorIntersectsWithBlock`, and compared with one of
 * three outcomes: free, start inside, or end inside. Only the last gives a correction that moves
 * the end back onto the face. A separate test covers a segment type that the function does not
 * know.
 */
#include "zb/physics/shapetest.h"

#include <gtest/gtest.h>

namespace {

using zb::Block;
using zb::SensorGeometry;

enum Outcome { FREE, START_INSIDE, END_INSIDE };

// Coordinates are offsets inside the block's cell. A margin counts only if its bit is set in
// `flags`.
struct ShapeCase {
    const char* name;
    Block block;
    std::uint8_t flags;
    float north, south, east, west;
    double sdx, sdy, edx, edy;
    Outcome outcome;
    double onFaceX, onFaceY;  // with END_INSIDE: where the end is moved back to
};

// The second number picks the solid corner: 1 lower right, 3 lower left, 5 upper right, 7 upper
// left.
const Block SLOPE_1 = {1, 1}, SLOPE_3 = {1, 3}, SLOPE_5 = {1, 5}, SLOPE_7 = {1, 7};
const std::uint8_t N = zb::EDGE_NORTH, E = zb::EDGE_EAST, S = zb::EDGE_SOUTH, W = zb::EDGE_WEST;

// A margin moves the tested point towards its side. With an east margin of 0.5, (0.2, 0.6) is
// tested as x = 0.7 and lies under the diagonal. With a south margin of 0.25 the path from (0.1,
// 0.9) to (0.25, 0.25) meets y - 0.25 = x after 0.6875 of its length, at (0.203125, 0.453125). The
// free rows near the end use (0.9, 0.1), a point that slope 1 would count as solid.
const ShapeCase CASES[] = {
    // lower-right solid: free above the diagonal y = x
    {"slope 1 ends inside", SLOPE_1, 0, 0, 0, 0, 0, 0.2, 0.7, 0.7, 0.2, END_INSIDE, 0.45, 0.45},
    {"slope 1 starts inside", SLOPE_1, 0, 0, 0, 0, 0, 0.7, 0.2, 0.2, 0.7, START_INSIDE, 0, 0},
    {"slope 1 end on the face is free", SLOPE_1, 0, 0, 0, 0, 0, 0.1, 0.9, 0.4, 0.4, FREE, 0, 0},
    {"slope 1 start on the face is free", SLOPE_1, 0, 0, 0, 0, 0, 0.4, 0.4, 0.1, 0.9, FREE, 0, 0},
    {"slope 1 east margin catches the corner", SLOPE_1, E, 0, 0, 0.5f, 0, 0.2, 0.6, 0.2, 0.6, START_INSIDE, 0,
     0},
    {"slope 1 margin without its flag", SLOPE_1, N | W, 0, 0, 0.5f, 0, 0.2, 0.6, 0.2, 0.6, FREE, 0, 0},
    {"slope 1 south margin", SLOPE_1, S, 0, 0.25f, 0, 0, 0.1, 0.9, 0.25, 0.25, END_INSIDE, 0.203125,
     0.453125},
    // lower-left solid: free above x + y = 1
    {"slope 3 ends inside", SLOPE_3, 0, 0, 0, 0, 0, 0.8, 0.7, 0.2, 0.3, END_INSIDE, 0.5, 0.5},
    {"slope 3 end on the face is free", SLOPE_3, 0, 0, 0, 0, 0, 0.8, 0.7, 0.5, 0.5, FREE, 0, 0},
    {"slope 3 west margin", SLOPE_3, W, 0, 0, 0, 0.25f, 0.9, 0.9, 0.6, 0.6, END_INSIDE, 0.625, 0.625},
    {"slope 3 starts inside", SLOPE_3, 0, 0, 0, 0, 0, 0.2, 0.3, 0.8, 0.9, START_INSIDE, 0, 0},
    // upper-right solid: free below x + y = 1
    {"slope 5 ends inside", SLOPE_5, 0, 0, 0, 0, 0, 0.2, 0.2, 0.8, 0.8, END_INSIDE, 0.5, 0.5},
    {"slope 5 north margin", SLOPE_5, N, 0.3f, 0, 0, 0, 0.2, 0.6, 0.2, 0.6, START_INSIDE, 0, 0},
    {"slope 5 end on the face is free", SLOPE_5, 0, 0, 0, 0, 0, 0.2, 0.2, 0.5, 0.5, FREE, 0, 0},
    {"slope 5 east and north margins", SLOPE_5, N | E, 0.1f, 0, 0.1f, 0, 0.1, 0.1, 0.5, 0.5, END_INSIDE, 0.4,
     0.4},
    // upper-left solid: free below y = x
    {"slope 7 ends inside", SLOPE_7, 0, 0, 0, 0, 0, 0.8, 0.2, 0.2, 0.8, END_INSIDE, 0.5, 0.5},
    {"slope 7 end on the face is free", SLOPE_7, 0, 0, 0, 0, 0, 0.8, 0.2, 0.5, 0.5, FREE, 0, 0},
    {"slope 7 west margin", SLOPE_7, W, 0, 0, 0, 0.2f, 0.9, 0.1, 0.5, 0.5, END_INSIDE, 0.6, 0.4},
    // stairs and concrete collide as the matching slope
    {"stair as slope 1", zb::BL_DIRT_STAIR, 0, 0, 0, 0, 0, 0.2, 0.7, 0.7, 0.2, END_INSIDE, 0.45, 0.45},
    {"mirrored concrete stair as slope 3", {6, 2}, 0, 0, 0, 0, 0, 0.8, 0.7, 0.2, 0.3, END_INSIDE, 0.5, 0.5},
    {"concrete slope as slope 1", zb::BL_CONCRETE_SLOPE, 0, 0, 0, 0, 0, 0.2, 0.7, 0.7, 0.2, END_INSIDE, 0.45,
     0.45},
    // full and empty blocks
    {"dirt", zb::BL_DIRT, 0, 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, START_INSIDE, 0, 0},
    {"ore", zb::BL_IRON_ORE, 0, 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, START_INSIDE, 0, 0},
    {"smiley", zb::BL_SMILEY, 0, 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, START_INSIDE, 0, 0},
    {"air", zb::BL_AIR, 0, 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, FREE, 0, 0},
    {"type 0 with a subtype", {0, 1}, 0, 0, 0, 0, 0, 0.5, 0.5, 0.5, 0.5, FREE, 0, 0},
    {"dirt with an even subtype", {1, 2}, 0, 0, 0, 0, 0, 0.9, 0.1, 0.9, 0.1, FREE, 0, 0},
    {"stone with a subtype", {3, 1}, 0, 0, 0, 0, 0, 0.9, 0.1, 0.9, 0.1, FREE, 0, 0},
    {"unknown type", {7, 0}, 0, 0, 0, 0, 0, 0.9, 0.1, 0.9, 0.1, FREE, 0, 0},
};

zb::Segment segmentFor(const ShapeCase& c) {
    zb::Segment s;
    s.type = zb::Segment::PARTIAL;
    s.sdx = c.sdx;
    s.sdy = c.sdy;
    s.edx = c.edx;
    s.edy = c.edy;
    // The whole path lies in one cell here, so the ray is simply the segment's end minus its
    // start.
    s.rayX = c.edx - c.sdx;
    s.rayY = c.edy - c.sdy;
    return s;
}

SensorGeometry geometryFor(const ShapeCase& c) {
    SensorGeometry g;
    g.flags = c.flags;
    g.extents[SensorGeometry::NORTH] = c.north;
    g.extents[SensorGeometry::SOUTH] = c.south;
    g.extents[SensorGeometry::EAST] = c.east;
    g.extents[SensorGeometry::WEST] = c.west;
    return g;
}

TEST(ShapeTest, TableOfShapesAndMargins) {
    for (const ShapeCase& c : CASES) {
        SCOPED_TRACE(c.name);
        zb::Segment s = segmentFor(c);
        SensorGeometry g = geometryFor(c);
        Block block = c.block;
        zb::IntersectionResult r;
        bool stopped = zb::sensorIntersectsWithBlock(s, g, block, r);
        // Either kind of contact is a stop; the two flags then say which end was inside, and they
        // are not set together.
        EXPECT_EQ(stopped, c.outcome != FREE);
        EXPECT_EQ(r.sc, c.outcome == START_INSIDE);
        EXPECT_EQ(r.ec, c.outcome == END_INSIDE);
        // The face columns hold plain zeros in the other rows and mean nothing there.
        if (c.outcome != END_INSIDE) continue;
        EXPECT_NEAR(s.edx + r.edx, c.onFaceX, 1e-6);
        EXPECT_NEAR(s.edy + r.edy, c.onFaceY, 1e-6);
        // `t` is the step back from the end as a share of the ray. In the first row it is -0.5:
        // the ray is (0.5, -0.5), so the correction is (-0.25, 0.25) and the end moves from (0.7,
        // 0.2) to (0.45, 0.45).
        EXPECT_LT(r.t, 0.0);
        EXPECT_NEAR(r.edx, s.rayX * r.t, 1e-12);
        EXPECT_NEAR(r.edy, s.rayY * r.t, 1e-12);
    }
}

TEST(ShapeTest, UnknownSegmentTypeNeverStopsOnATriangle) {
    // With its normal type this row ends inside the slope, so the type alone is what makes the
    // result free.
    zb::Segment s = segmentFor(CASES[0]);
    s.type = 4;
    SensorGeometry g;
    Block block = SLOPE_1;
    zb::IntersectionResult r;
    // Set beforehand to show that the call clears an old flag even when it finds no contact.
    r.ec = true;
    EXPECT_FALSE(zb::sensorIntersectsWithBlock(s, g, block, r));
    EXPECT_FALSE(r.ec);
}

}  // namespace
