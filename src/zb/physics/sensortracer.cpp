#include "zb/physics/sensortracer.h"

#include "zb/physics/raytrace.h"
#include "zb/physics/shapetest.h"

namespace zb {

namespace {

// floor(v) for the small offsets of a path, without the library call.
int cellOf(double v) {
    int i = static_cast<int>(v);
    return v < i ? i - 1 : i;
}

double signedDifference(unsigned a, unsigned b) { return static_cast<std::int32_t>(a - b); }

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

SensorTracer::SensorTracer(World& blocks, SensorGeometry& shape, WorldPosition from, WorldPosition to)
    : world(blocks),
      geometry(shape),
      start(from),
      sx(from.dx),
      sy(from.dy),
      ex(to.dx + signedDifference(to.x, from.x)),
      ey(to.dy + signedDifference(to.y, from.y)),
      vx(ex - sx),
      vy(ey - sy),
      lengthSquared(vx * vx + vy * vy) {}

// Most paths stay within the 2 x 2 cells around their start (a step is at most a block per axis;
// an edge offset of exactly 1 lies in the next cell), and most of those cells hold air, which
// stops nothing: the walk would visit them, find air and end. Such a path is answered from its
// blocks alone, without setting the walk up. The blocks are read in the walk's order, or only
// inside the start's chunk, so no chunk is made that the walk would not make.
bool SensorTracer::trace() {
    if (passesOnlyAir()) return false;
    raytrace(sx, sy, ex, ey, *this);
    return hit;
}

bool SensorTracer::passesOnlyAir() {
    int x0 = cellOf(sx), y0 = cellOf(sy), x1 = cellOf(ex), y1 = cellOf(ey);
    if (x1 < x0 - 1 || x1 > x0 + 1 || y1 < y0 - 1 || y1 > y0 + 1) return false;
    auto air = [this](int cx, int cy) { return *world.getBlock(start.x + cx, start.y + cy) == BL_AIR; };
    if (!air(x0, y0)) return false;
    if (x0 == x1 || y0 == y1) return air(x1, y1);
    unsigned ax = start.x + x0, bx = start.x + x1, ay = start.y + y0, by = start.y + y1;
    if (ax >> 8 != bx >> 8 || ay >> 8 != by >> 8) return false;
    return air(x1, y0) && air(x0, y1) && air(x1, y1);
}

bool SensorTracer::operator()(const Segment& segment) {
    Block& block = *world.getBlock(start.x + segment.x, start.y + segment.y);
    IntersectionResult result;
    if (!sensorIntersectsWithBlock(segment, geometry, block, result)) return hit;
    hit = true;
    hitBlock = block;
    if (result.sc) {
        if (segment.type == Segment::OUT || segment.type == Segment::PARTIAL)
            startedInside = true;
        else
            contactAtEntry(segment);
    } else if (result.ec) {
        contactOnFace(segment, result);
    }
    return true;
}

void SensorTracer::contactAtEntry(const Segment& segment) {
    hitPosition = {start.x + segment.x, start.y + segment.y, static_cast<float>(segment.sdx),
                   static_cast<float>(segment.sdy)};
    double cx = segment.x + segment.sdx - sx;
    double cy = segment.y + segment.sdy - sy;
    correction[0] = cx - vx;
    correction[1] = cy - vy;
    fraction = (cx * cx + cy * cy) / lengthSquared;
    edge = segment.se;
}

void SensorTracer::contactOnFace(const Segment& segment, const IntersectionResult& result) {
    hitPosition = normalised(start.x + segment.x, start.y + segment.y, segment.edx + result.edx,
                             segment.edy + result.edy);
    correction[0] = result.edx;
    correction[1] = result.edy;
    double cx = segment.x + segment.edx + result.edx - sx;
    double cy = segment.y + segment.edy + result.edy - sy;
    fraction = (cx * cx + cy * cy) / lengthSquared;
    edge = isTriangleBlock(hitBlock) ? 0 : segment.se;
}

}  // namespace zb
