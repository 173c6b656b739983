#include "zb/physics/shapetest.h"

namespace zb {

namespace {

// A triangle's solid half with the box's margins folded into its face: `free` tells whether a
// point is outside the solid half, `t` the multiple of the path that brings the end point back
// onto the face.
struct TriangleFace {
    bool mirrored;  // solid on the left
    bool ceiling;   // hangs from the top
    double n, e, s, w;

    bool free(double px, double py) const {
        if (!mirrored && !ceiling) return px + e <= py - s;
        if (mirrored && !ceiling) return 1.0 - (py - s) <= px - w;
        if (!mirrored) return px + e <= 1.0 - (py + n);
        return py + n <= px - w;
    }

    double t(const Segment& seg) const {
        double along, across;
        if (!mirrored && !ceiling) {
            along = (seg.edy - s) - (seg.edx + e);
            across = seg.rayX - seg.rayY;
        } else if (mirrored && !ceiling) {
            along = (1.0 - (seg.edy - s)) - (seg.edx - w);
            across = seg.rayX + seg.rayY;
        } else if (!mirrored) {
            along = (1.0 - (seg.edy + n)) - (seg.edx + e);
            across = seg.rayX + seg.rayY;
        } else {
            along = (seg.edy + n) - (seg.edx - w);
            across = seg.rayX - seg.rayY;
        }
        // A path parallel to the face can only end inside it by rounding: leave the end where it is.
        return across == 0.0 ? 0.0 : along / across;
    }
};

TriangleFace faceOf(Block block, const SensorGeometry& g) {
    return {(block.subtype & MIRROR_BIT) != 0,           (block.subtype & CEILING_BIT) != 0,
            g.margin(EDGE_NORTH, SensorGeometry::NORTH), g.margin(EDGE_EAST, SensorGeometry::EAST),
            g.margin(EDGE_SOUTH, SensorGeometry::SOUTH), g.margin(EDGE_WEST, SensorGeometry::WEST)};
}

bool knownType(std::int32_t type) { return type >= Segment::IN && type <= Segment::PARTIAL; }

}  // namespace

bool sensorIntersectsWithBlock(const Segment& segment, const SensorGeometry& geometry, Block& block,
                               IntersectionResult& result) {
    if (block == BL_AIR) return false;
    result = IntersectionResult();
    if (isSolidBlock(block)) {
        result.sc = true;
        return true;
    }
    if (!isTriangleBlock(block) || !knownType(segment.type)) return false;
    TriangleFace face = faceOf(block, geometry);
    if (!face.free(segment.sdx, segment.sdy)) {
        result.sc = true;
        return true;
    }
    if (!face.free(segment.edx, segment.edy)) {
        result.ec = true;
        result.t = face.t(segment);
        result.edx = segment.rayX * result.t;
        result.edy = segment.rayY * result.t;
        return true;
    }
    return false;
}

}  // namespace zb
