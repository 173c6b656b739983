/*
 * Follows one path cell by cell and turns the first blocking cell into a contact. raytrace hands
 * each segment to operator(), which asks the shape test about that cell's block and ends the walk
 * by returning true. A block met at its edge gives a contact at the entry point, while a triangle
 * entered part way gives one pulled back onto its face.
 */
#include "zb/physics/sensortracer.h"

#include "zb/physics/raytrace.h"
#include "zb/physics/shapetest.h"

namespace zb {

namespace {

// Moves whole parts of both offsets into the block coordinates; a negative remainder borrows one.
WorldPosition normalised(unsigned x, unsigned y, double dx, double dy) {
    WorldPosition p;
    p.x = x;
    p.y = y;
    p.dx = static_cast<float>(dx);
    p.dy = static_cast<float>(dy);
    normalisePosition(p);
    return p;
}

}  // namespace

template <typename Blocks>
bool BasicSensorTracer<Blocks>::walk() {
    // The result is read from hit after the walk, so raytrace has to call this very object and not
    // a copy.
    raytrace(sx, sy, ex, ey, *this);
    return hit;
}

template <typename Blocks>
bool BasicSensorTracer<Blocks>::operator()(const Segment& segment) {
    // Segment cells can be negative; the unsigned addition wraps, so -1 gives the cell just below
    // the start's.
    Block& block = *world.getBlock(start.x + segment.x, start.y + segment.y);
    IntersectionResult result;
    if (!sensorIntersectsWithBlock(segment, geometry, block, result)) return hit;
    hit = true;
    hitBlock = block;
    if (result.sc) {
        // For OUT and PARTIAL the path begins in this cell, so there is no entry edge to stop at.
        if (segment.type == Segment::OUT || segment.type == Segment::PARTIAL)
            startedInside = true;
        else
            contactAtEntry(segment);
    } else if (result.ec) {
        contactOnFace(segment, result);
    }
    return true;
}

template <typename Blocks>
void BasicSensorTracer<Blocks>::contactAtEntry(const Segment& segment) {
    hitPosition = {start.x + segment.x, start.y + segment.y, static_cast<float>(segment.sdx),
                   static_cast<float>(segment.sdy)};
    // From sx 0.5 to ex 1.5 on a level path, entering cell 1 at sdx 0 gives cx 0.5, correction
    // -0.5 and fraction 0.25.
    double cx = segment.x + segment.sdx - sx;
    double cy = segment.y + segment.sdy - sy;
    correction[0] = cx - vx;
    correction[1] = cy - vy;
    fraction = (cx * cx + cy * cy) / lengthSquared;
    edge = segment.se;
}

template <typename Blocks>
void BasicSensorTracer<Blocks>::contactOnFace(const Segment& segment, const IntersectionResult& result) {
    hitPosition = normalised(start.x + segment.x, start.y + segment.y, segment.edx + result.edx,
                             segment.edy + result.edy);
    correction[0] = result.edx;
    correction[1] = result.edy;
    double cx = segment.x + segment.edx + result.edx - sx;
    double cy = segment.y + segment.edy + result.edy - sy;
    fraction = (cx * cx + cy * cy) / lengthSquared;
    edge = isTriangleBlock(hitBlock) ? 0 : segment.se;
}

// The member bodies are visible only here, so another block source needs its own instantiation.
template class BasicSensorTracer<World>;
template class BasicSensorTracer<ChunkReader>;

}  // namespace zb
