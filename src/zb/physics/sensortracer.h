#pragma once
// One sensor path traced through the block world.
//
// The path runs from `start` to the end point in coordinates relative to the start's cell, which
// is cell (0, 0): (sx, sy) is the start's offset, (ex, ey) the end's offset plus the signed block
// difference. The tracer is the walk's visitor: the first cell whose block stops the path fills in
// the contact (hitPosition, correction = contact minus end, fraction = squared share of the path
// travelled) and ends the walk. A path that starts inside matter only sets startedInside; its
// fraction stays 1 and its correction 0. `Blocks` is what the blocks are read from: the World
// itself, or a ChunkReader in front of it, which reads the same blocks.
#include <cstdint>

#include "zb/physics/chunkreader.h"
#include "zb/physics/segment.h"
#include "zb/physics/sensorgeometry.h"
#include "zb/world/block.h"
#include "zb/world/world.h"
#include "zb/world/worldposition.h"

namespace zb {

template <typename Blocks>
class BasicSensorTracer {
public:
    // Lives on the stack for one path; keeps references to the blocks and the geometry.
    BasicSensorTracer(Blocks& blocks, SensorGeometry& shape, WorldPosition from, WorldPosition to);

    // Walks the path; true when something solid stopped it.
    bool trace() { return !passesOnlyAir() && walk(); }

    // The visitor: true stops the walk.
    bool operator()(const Segment& segment);

    Blocks& world;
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
    // The whole walk over the cells, with the contact filled in.
    bool walk();
    // True when every cell the walk could visit holds air; false also when that is not cheap to see.
    bool passesOnlyAir();
    void contactAtEntry(const Segment& segment);
    void contactOnFace(const Segment& segment, const IntersectionResult& result);

    // floor(v) for the small offsets of a path, without the library call.
    static int cellOf(double v) {
        int i = static_cast<int>(v);
        return v < i ? i - 1 : i;
    }
    static double signedDifference(unsigned a, unsigned b) { return static_cast<std::int32_t>(a - b); }
};

// Built for every sensor of every actor in every frame, so the set-up and the quick answer below
// are inline.
template <typename Blocks>
inline BasicSensorTracer<Blocks>::BasicSensorTracer(Blocks& blocks, SensorGeometry& shape, WorldPosition from,
                                                    WorldPosition to)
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
template <typename Blocks>
inline bool BasicSensorTracer<Blocks>::passesOnlyAir() {
    int x0 = cellOf(sx), y0 = cellOf(sy), x1 = cellOf(ex), y1 = cellOf(ey);
    if (x1 < x0 - 1 || x1 > x0 + 1 || y1 < y0 - 1 || y1 > y0 + 1) return false;
    auto air = [this](int cx, int cy) { return *world.getBlock(start.x + cx, start.y + cy) == BL_AIR; };
    if (!air(x0, y0)) return false;
    if (x0 == x1 && y0 == y1) return true;
    if (x0 == x1 || y0 == y1) return air(x1, y1);
    unsigned ax = start.x + x0, bx = start.x + x1, ay = start.y + y0, by = start.y + y1;
    if (ax >> 8 != bx >> 8 || ay >> 8 != by >> 8) return false;
    return air(x1, y0) && air(x0, y1) && air(x1, y1);
}

using SensorTracer = BasicSensorTracer<World>;

extern template class BasicSensorTracer<World>;
extern template class BasicSensorTracer<ChunkReader>;

}  // namespace zb
