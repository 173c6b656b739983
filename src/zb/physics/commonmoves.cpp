#include "zb/physics/commonmoves.h"

#include <algorithm>
#include <cstdint>

#include "zb/physics/collisionbox.h"
#include "zb/physics/physicssystem.h"

namespace zb {

namespace {

// The cell of an offset in [0, 1] relative to its block: 1 for exactly 1, as a box edge can be.
// False for any other offset, which the whole collision handles.
bool offsetCell(float v, int& cell) {
    if (!(v >= 0.0f && v <= 1.0f)) return false;
    cell = v >= 1.0f ? 1 : 0;
    return true;
}

int blocksFrom(unsigned origin, unsigned block) { return static_cast<std::int32_t>(block - origin); }

// The cells of a box's edges relative to block (x, y): columns of the left and right edges, rows
// of the feet, of the top side-sensor row (height - 1 above the feet) and of the top.
struct EdgeCells {
    int left, right, feet, sideTop, top;
};

bool edgeCells(const BoxEdges& e, int height, unsigned x, unsigned y, EdgeCells& c) {
    int leftCell, rightCell, feetCell, topCell;
    if (!offsetCell(e.leftDX, leftCell) || !offsetCell(e.rightDX, rightCell) ||
        !offsetCell(e.feetDY, feetCell) || !offsetCell(e.topDY, topCell))
        return false;
    c.left = blocksFrom(x, e.leftX) + leftCell;
    c.right = blocksFrom(x, e.rightX) + rightCell;
    c.feet = blocksFrom(y, e.feetY) + feetCell;
    c.sideTop = c.feet + std::max(height - 1, 0);
    c.top = blocksFrom(y, e.topY) + topCell;
    return true;
}

// The part of [first, last] in first's chunk ends at `split`; the rest, if any, is in the next.
unsigned chunkSplit(unsigned first, unsigned last) { return std::min(last, first | 255u); }

// Every block of columns x0..x1 and rows y0..y1, all in one chunk, holds air. False too when the
// chunk does not exist yet: this frame then goes to the whole collision, which makes it or not.
bool airInChunk(ChunkReader& blocks, unsigned x0, unsigned x1, unsigned y0, unsigned y1) {
    // The blocks right of a block up to its chunk's edge follow it in memory, the rows above it
    // a chunk's width apart.
    const Block* row = blocks.findBlock(x0, y0);
    if (!row) return false;
    for (unsigned y = y0;; ++y, row += Chunk::CHUNK_SIZE) {
        for (unsigned c = 0; c <= x1 - x0; ++c)
            if (row[c] != BL_AIR) return false;
        if (y == y1) return true;
    }
}

constexpr int MOST_COLUMNS = 8;
constexpr int MOST_ROWS = 16;

}  // namespace

// Every path runs between two points of the boxes before and after the step (edges, corners, the
// feet point), and the cells a path visits lie between its two end cells; so when every cell of
// the rectangle around both boxes holds air, no sensor can stop. Without a step no sensor is
// traced at all. The rectangle may reach into up to four chunks, and is read only where they
// exist: the whole collision, whose reads lie in the rectangle, would make no chunk then either.
bool fliesThroughAir(const PhysicsData& d, ChunkReader& blocks) {
    if (d.stepX == 0.0f && d.stepY == 0.0f) return true;
    const WorldPosition& s = d.startPosition;
    const WorldPosition& p = d.position;
    EdgeCells before, now;
    int startX, startY, endX, endY;
    if (!edgeCells(boxEdgesAt(d, s), d.height, s.x, s.y, before) ||
        !edgeCells(boxEdgesAt(d, p), d.height, s.x, s.y, now) || !offsetCell(s.dx, startX) ||
        !offsetCell(s.dy, startY) || !offsetCell(p.dx, endX) || !offsetCell(p.dy, endY))
        return false;
    endX += blocksFrom(s.x, p.x);
    endY += blocksFrom(s.y, p.y);
    int left = std::min({before.left, now.left, startX, endX});
    int right = std::max({before.right, now.right, startX, endX});
    int bottom = std::min({before.feet, now.feet, before.top, now.top, startY, endY});
    int top = std::max({before.sideTop, now.sideTop, before.top, now.top, startY, endY});
    if (right - left >= MOST_COLUMNS || top - bottom >= MOST_ROWS) return false;
    unsigned x0 = s.x + static_cast<unsigned>(left), x1 = s.x + static_cast<unsigned>(right);
    unsigned y0 = s.y + static_cast<unsigned>(bottom), y1 = s.y + static_cast<unsigned>(top);
    if (x0 > x1 || y0 > y1) return false;  // across the coordinates' wrap
    // Small as it is, the rectangle reaches at most one chunk further each way.
    unsigned xSplit = chunkSplit(x0, x1), ySplit = chunkSplit(y0, y1);
    if (!airInChunk(blocks, x0, xSplit, y0, ySplit)) return false;
    if (xSplit < x1 && !airInChunk(blocks, xSplit + 1, x1, y0, ySplit)) return false;
    if (ySplit == y1) return true;
    if (!airInChunk(blocks, x0, xSplit, ySplit + 1, y1)) return false;
    return xSplit == x1 || airInChunk(blocks, xSplit + 1, x1, ySplit + 1, y1);
}

namespace {

// What the side sensors of a level walk meet. Their paths are one path raised row by row, so a
// row that meets a full block meets it as every other such row does, and the lowest one decides.
enum class SideSensors { FREE, WALL, OTHER };

// Rows 0 to height - 1 on the side of motion, each path's cells read as its sensor reads them,
// start first. At a wall, `correction` is what the sensor's walk gives for entering the block
// next to its start cell (its start and end in one row, so the path has no height), made into
// the ground collision's correction of the box.
SideSensors traceSides(const PhysicsData& d, const BoxEdges& now, ChunkReader& blocks, Vector2f& correction) {
    int side = d.stepX > 0.0f ? PhysicsSystem::RIGHT : PhysicsSystem::LEFT;
    BoxEdges before = sideEdgesAt(d, d.startPosition);
    WorldPosition from = before.atRow(side, 0), to = now.atRow(side, 0);
    int fromX, fromY, toX, toY;
    if (!offsetCell(from.dx, fromX) || !offsetCell(from.dy, fromY) || !offsetCell(to.dx, toX) ||
        !offsetCell(to.dy, toY))
        return SideSensors::OTHER;
    unsigned startX = from.x + static_cast<unsigned>(fromX), endX = to.x + static_cast<unsigned>(toX);
    unsigned startY = from.y + static_cast<unsigned>(fromY), endY = to.y + static_cast<unsigned>(toY);
    int across = blocksFrom(startX, endX);
    if (from.y != to.y || from.dy != to.dy || startY != endY || across < -1 || across > 1)
        return SideSensors::OTHER;
    bool wall = false;
    for (int r = 0; r < d.height; ++r) {
        unsigned y = startY + static_cast<unsigned>(r);
        if (*blocks.getBlock(startX, y) != BL_AIR) return SideSensors::OTHER;
        if (across == 0) continue;
        Block end = *blocks.getBlock(endX, y);
        if (end == BL_AIR) continue;
        if (!isSolidBlock(end)) return SideSensors::OTHER;
        wall = true;
    }
    if (!wall) return SideSensors::FREE;
    // The walk's arithmetic for its second cell, entered through the edge it faces.
    double sx = from.dx, sy = from.dy;
    double ex = to.dx + static_cast<double>(blocksFrom(from.x, to.x));
    double ey = to.dy + static_cast<double>(blocksFrom(from.y, to.y));
    double vx = ex - sx, vy = ey - sy;
    double lengthSquared = vx * vx + vy * vy;
    double entryX = across > 0 ? 0.0 : 1.0;
    double cellY = fromY;
    double cx = (static_cast<double>(fromX + across) + entryX) - sx;
    double cy = (cellY + (sy - cellY)) - sy;
    float fraction = static_cast<float>((cx * cx + cy * cy) / lengthSquared);
    if (!(fraction < 2.0)) return SideSensors::FREE;
    float diff = d.halfWidth - d.halfCWidth;
    correction = {static_cast<float>(cx - vx) + (side == PhysicsSystem::LEFT ? diff : -diff),
                  static_cast<float>(cy - vy)};
    return SideSensors::WALL;
}

}  // namespace

// With the feet in air before and after the step over a block that is no ramp, the feet stay as
// they are and the ground is flat. Nothing beside the box leaves the feet in the air cell they
// reached; a wall pushes the box back to it and stops the ground velocity.
bool walksLevel(Block b, PhysicsData& d, Entity& entity, ChunkReader& blocks) {
    WorldPosition& p = d.position;
    if (b != BL_AIR || *blocks.getBlock(p.x, p.y) != BL_AIR || isRamp(*blocks.getBlock(p.x, p.y - 1)))
        return false;
    BoxEdges now = sideEdgesAt(d, p);
    bool offTheEdge =
        blocks.getBlock(now.leftX, p.y - 1)->type == 0 && blocks.getBlock(now.rightX, p.y - 1)->type == 0;
    SideSensors sides = SideSensors::FREE;
    Vector2f correction;
    if (d.stepX != 0.0f) sides = traceSides(d, now, blocks, correction);
    if (sides == SideSensors::OTHER) return false;
    PhysicsAttributes& at = d.attributes;
    if (offTheEdge) at.get<bool>(entity, PhysicsAttributes::ON_GROUND) = false;
    if (sides == SideSensors::FREE) return true;
    addOffset(p, correction.x, correction.y);
    at.get<float>(entity, PhysicsAttributes::GV) = 0.0f;
    if (!at.get<bool>(entity, PhysicsAttributes::ON_GROUND)) return true;
    Block last = *blocks.getBlock(p.x, p.y);
    if (isRamp(last)) setFeetHeight(d, isMirrored(last) ? 1.0f - p.dx : p.dx);
    return true;
}

}  // namespace zb
