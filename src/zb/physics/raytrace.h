#pragma once
// The walk of a straight path over the unit grid, visiting every cell the path crosses in order.
//
// The walk keeps `err`, the signed distance (scaled by the path's extents) between the next
// vertical and the next horizontal cell border along the path: positive means the path reaches
// the next row border first, so the walk steps in y; otherwise it steps in x. At an exact corner
// err is 0 and x goes first. `n` is the number of cells to visit, fixed up front from the start and
// end cells, so the walk always ends in the end point's cell.
#include <cmath>
#include <limits>
#include <type_traits>

#include "zb/physics/segment.h"

namespace zb {

struct GridWalk {
    GridWalk(double x0, double y0, double x1, double y1)
        : adx(std::fabs(x1 - x0)),
          ady(std::fabs(y1 - y0)),
          cx(static_cast<int>(std::floor(x0))),
          cy(static_cast<int>(std::floor(y0))) {
        const double inf = std::numeric_limits<double>::infinity();
        if (adx == 0.0) {
            err = inf;
        } else if (x1 > x0) {
            stepX = 1;
            n += static_cast<int>(std::floor(x1)) - cx;
            err = (cx + 1 - x0) * ady;
        } else {
            stepX = -1;
            n += cx - static_cast<int>(std::floor(x1));
            err = (x0 - cx) * ady;
        }
        if (ady == 0.0) {
            err -= inf;
        } else if (y1 > y0) {
            stepY = 1;
            n += static_cast<int>(std::floor(y1)) - cy;
            err -= (cy + 1 - y0) * adx;
        } else {
            stepY = -1;
            n += cy - static_cast<int>(std::floor(y1));
            err -= (y0 - cy) * adx;
        }
    }

    bool nextStepIsY() const { return err > 0; }

    void step() {
        if (err > 0) {
            cy += stepY;
            err -= adx;
        } else {
            cx += stepX;
            err += ady;
        }
    }

    double adx, ady;
    int cx, cy;
    int stepX = 0;
    int stepY = 0;
    int n = 1;
    double err = 0.0;
};

// Builds the segments of a walk one cell at a time, each entering where the previous one left.
class SegmentBuilder {
public:
    SegmentBuilder(const GridWalk& walk, double x0, double y0, double x1, double y1) {
        const double inf = std::numeric_limits<double>::infinity();
        mSegment.dxdy = walk.ady == 0.0 ? inf : (walk.stepX < 0 ? -walk.adx : walk.adx) / walk.ady;
        mSegment.dydx = walk.adx == 0.0 ? inf : (walk.stepY < 0 ? -walk.ady : walk.ady) / walk.adx;
        mSegment.rayX = walk.stepX < 0 ? -walk.adx : walk.adx;
        mSegment.rayY = walk.stepY < 0 ? -walk.ady : walk.ady;
        mSegment.sdx = x0 - walk.cx;
        mSegment.sdy = y0 - walk.cy;
        mEndX = x1 - std::floor(x1);
        mEndY = y1 - std::floor(y1);
    }

    // The segment of the walk's current cell; `remaining` counts this cell, n down to 1.
    const Segment& build(const GridWalk& walk, int remaining) {
        Segment& s = mSegment;
        bool first = remaining == walk.n;
        s.x = walk.cx;
        s.y = walk.cy;
        if (first) {
            s.type = walk.n == 1 ? Segment::PARTIAL : Segment::OUT;
        } else {
            s.type = remaining == 1 ? Segment::IN : Segment::INOUT;
            enterFrom(s.ee);
        }
        if (s.type == Segment::IN || s.type == Segment::PARTIAL) {
            s.edx = mEndX;
            s.edy = mEndY;
            s.ee = 0;
        } else {
            leave(walk);
        }
        return s;
    }

private:
    // Enters through the edge opposite the previous cell's exit, at the previous exit point.
    void enterFrom(std::uint8_t previousExit) {
        Segment& s = mSegment;
        s.sdx = s.edx;
        s.sdy = s.edy;
        switch (previousExit) {
            case EDGE_EAST:
                s.se = EDGE_WEST;
                s.sdx = 0.0;
                break;
            case EDGE_WEST:
                s.se = EDGE_EAST;
                s.sdx = 1.0;
                break;
            case EDGE_NORTH:
                s.se = EDGE_SOUTH;
                s.sdy = 0.0;
                break;
            default:
                s.se = EDGE_NORTH;
                s.sdy = 1.0;
                break;
        }
    }

    // Leaves through the edge the walk's next step crosses. A path with no extent in the other
    // axis keeps that coordinate as it is.
    void leave(const GridWalk& walk) {
        Segment& s = mSegment;
        if (walk.nextStepIsY()) {
            s.ee = walk.stepY > 0 ? EDGE_NORTH : EDGE_SOUTH;
            s.edy = walk.stepY > 0 ? 1.0 : 0.0;
            double run = walk.stepY > 0 ? 1.0 - s.sdy : s.sdy;
            s.edx = walk.adx == 0.0 ? s.sdx : s.sdx + run * s.dxdy;
        } else {
            s.ee = walk.stepX > 0 ? EDGE_EAST : EDGE_WEST;
            s.edx = walk.stepX > 0 ? 1.0 : 0.0;
            double run = walk.stepX > 0 ? 1.0 - s.sdx : s.sdx;
            s.edy = walk.ady == 0.0 ? s.sdy : s.sdy + run * s.dydx;
        }
    }

    Segment mSegment;
    double mEndX, mEndY;
};

// The plain walk: calls cell(x, y) for every cell from (x0, y0) to (x1, y1), never stopping early.
template <typename CellFunction,
          typename std::enable_if<std::is_invocable<CellFunction&, int, int>::value, int>::type = 0>
void raytrace(double x0, double y0, double x1, double y1, CellFunction&& cell) {
    GridWalk walk(x0, y0, x1, y1);
    for (int i = walk.n; i > 0; --i) {
        cell(walk.cx, walk.cy);
        walk.step();
    }
}

// The walk with segments: calls visitor(segment) for every cell in order until it returns true.
template <typename Visitor,
          typename std::enable_if<std::is_invocable_r<bool, Visitor&, const Segment&>::value, int>::type = 0>
void raytrace(double x0, double y0, double x1, double y1, Visitor&& visitor) {
    GridWalk walk(x0, y0, x1, y1);
    SegmentBuilder builder(walk, x0, y0, x1, y1);
    for (int i = walk.n; i > 0; --i) {
        if (visitor(builder.build(walk, i))) return;
        walk.step();
    }
}

}  // namespace zb
