// Ground collision: keeps the feet on a ramp's face, carries them between ramps and flat ground,
// notices walking off an edge, and stops the walk at a wall with a column of side sensors on the
// side of motion (any hit counts, whatever its fraction).
#include "zb/physics/collision.h"
#include "zb/physics/collisionbox.h"
#include "zb/physics/physicssystem.h"
#include "zb/physics/sensortracer.h"

namespace zb {

namespace {

constexpr int LEFT = PhysicsSystem::LEFT;
constexpr int RIGHT = PhysicsSystem::RIGHT;

struct GroundMove {
    bool flat = true;
    int startRow = 0;  // the lowest side sensor row; the feet row is skipped on a ramp
};

// Steps 1-3: the feet's cell after the step decides whether the ground is flat and where the
// feet stand.
template <typename Blocks>
GroundMove placeFeet(Block b, PhysicsData& d, Blocks& world) {
    WorldPosition& p = d.position;
    Block here = *world.getBlock(p.x, p.y);
    Block below = *world.getBlock(p.x, p.y - 1);
    bool mirrored = isMirrored(here);
    GroundMove m;
    if (isRamp(here)) {
        m.flat = false;
        m.startRow = d.stepY >= 0.0f ? 1 : 0;
        // Walking uphill the feet follow the face.
        if (d.stepX > 0.0f && !mirrored) setFeetHeight(d, p.dx);
        if (d.stepX < 0.0f && mirrored) setFeetHeight(d, 1.0f - p.dx);
    }
    if (isTriangleBlock(b) && isSolidBlock(here) && d.stepY < 0.0f) {
        // Carried down off a ramp into the block below: back on top of it.
        d.stepY -= 1.0f - p.dy;
        p.y += 1;
        p.dy = 0.0f;
        m.flat = false;
    } else if (isTriangleBlock(b) && here == BL_AIR && isSolidBlock(below)) {
        p.dy = 0.0f;  // off a ramp onto flat ground
        m.flat = false;
    } else if (b == BL_AIR && isRamp(below)) {
        // From flat ground onto a ramp that goes down.
        p.y -= 1;
        p.dy = isMirrored(below) ? 1.0f - p.dx : p.dx;
        m.startRow = 1;
        m.flat = false;
    }
    return m;
}

// Step 5: nothing but air-kind cells under both box edges; `now` are the edges at d.position.
template <typename Blocks>
bool overTheEdge(const PhysicsData& d, const BoxEdges& now, Blocks& world) {
    return world.getBlock(now.leftX, d.position.y - 1)->type == 0 &&
           world.getBlock(now.rightX, d.position.y - 1)->type == 0;
}

// Step 6: the side column from startRow up to the row below the top; returns the row of the
// earliest stop (the lowest on a tie), or -1. The feet row ignores the ramp being walked up.
template <typename Blocks>
int traceSides(PhysicsData& d, const SensorArrays& s, const BoxEdges& now, Blocks& world, int startRow) {
    for (std::size_t k = 0; k < s.count; ++k) {
        s.hit[k] = 0;
        s.correction[k] = Vector2f();
    }
    if (d.stepX == 0.0f) return -1;
    int side = d.stepX > 0.0f ? RIGHT : LEFT;
    float diff = d.halfWidth - d.halfCWidth;
    BoxEdges before = boxEdgesAt(d, d.startPosition);
    int H = d.height;
    int bestRow = -1;
    double best = 2.0;
    for (int r = startRow; r <= H - 1; ++r) {
        float north = r == H - 1 ? d.cheight - static_cast<float>(H) + 1 : 1.0f;
        SensorGeometry g = sensorGeometry(EDGE_NORTH, north, 0.0f, 0.0f, 0.0f);
        BasicSensorTracer<Blocks> t(world, g, before.atRow(side, r), now.atRow(side, r));
        if (!t.trace()) continue;
        bool uphill = isRamp(t.hitBlock) && (side == LEFT ? isMirrored(t.hitBlock) : !isMirrored(t.hitBlock));
        if (r == 0 && uphill) continue;
        int k = sensorIndex(r, side);
        s.hit[k] = 1;
        s.correction[k] = {static_cast<float>(t.correction[0]) + (side == LEFT ? diff : -diff),
                           static_cast<float>(t.correction[1])};
        s.fraction[k] = static_cast<float>(t.fraction);
        if (s.fraction[k] < best) {
            best = s.fraction[k];
            bestRow = r;
        }
    }
    return bestRow;
}

template <typename Blocks>
void collide(Block b, PhysicsData& d, const SensorArrays& s, Entity& entity, Blocks& world) {
    PhysicsAttributes& at = d.attributes;
    // 1-3. Where the feet stand after the step.
    GroundMove m = placeFeet(b, d, world);
    BoxEdges now = boxEdgesAt(d, d.position);
    // 5. Walked off an edge: airborne from the next frame.
    if (m.flat && overTheEdge(d, now, world)) at.get<bool>(entity, PhysicsAttributes::ON_GROUND) = false;
    // 6-7. A wall on the side of motion stops the walk, the drawn box touching it.
    int row = traceSides(d, s, now, world, m.startRow);
    if (row >= 0) {
        Vector2f c = s.correction[sensorIndex(row, d.stepX > 0.0f ? RIGHT : LEFT)];
        addOffset(d.position, c.x, c.y);
        at.get<float>(entity, PhysicsAttributes::GV) = 0.0f;
    }
    // 8. Still standing: feet on the face of the ramp they ended in. That ramp's own orientation
    // counts: stepping down onto a ramp, or being pushed back from a wall, can end in another cell
    // than the one the step reached.
    if (!at.get<bool>(entity, PhysicsAttributes::ON_GROUND)) return;
    Block last = *world.getBlock(d.position.x, d.position.y);
    if (isRamp(last)) setFeetHeight(d, isMirrored(last) ? 1.0f - d.position.dx : d.position.dx);
}

}  // namespace

void collideOnGround(Block b, PhysicsData& d, const SensorArrays& s, Entity& entity, World& world) {
    collide(b, d, s, entity, world);
}

void collideOnGround(Block b, PhysicsData& d, const SensorArrays& s, Entity& entity, ChunkReader& world) {
    collide(b, d, s, entity, world);
}

void PhysicsSystem::doGroundCollision(Block& b, PhysicsData& d, Entity& entity, World& world) {
    collide(b, d, sensorsOf(d), entity, world);
}

}  // namespace zb
