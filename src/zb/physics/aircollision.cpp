// Air collision: sensors at the box's corners (heads when rising, feet when falling), a centre
// sensor at the feet point for ramps the corners pass over, and a column of side sensors on the
// side of motion. Each stopped sensor proposes a correction back to its contact and a velocity;
// the earliest stop along the path decides, and only if it lies before the path's end.
#include "zb/physics/collision.h"
#include "zb/physics/collisionbox.h"
#include "zb/physics/physicssystem.h"
#include "zb/physics/sensortracer.h"

namespace zb {

namespace {

constexpr int LEFT = PhysicsSystem::LEFT;
constexpr int RIGHT = PhysicsSystem::RIGHT;

struct Candidate {
    bool exists = false;
    float fraction = 2.0f;
    Vector2f correction;
    Vector2f velocity;
    bool landed = false;
};

template <typename Blocks>
struct AirCollision {
    PhysicsData& d;
    const SensorArrays& s;
    Blocks& world;
    BoxEdges now, before;
    int H;
    float diff;  // how much wider the drawn box is than the collision box, per side
    bool right, left, down, up;

    AirCollision(PhysicsData& data, const SensorArrays& sensors, Blocks& w)
        : d(data),
          s(sensors),
          world(w),
          now(boxEdgesAt(data, data.position)),
          before(boxEdgesAt(data, data.startPosition)),
          H(data.height),
          diff(data.halfWidth - data.halfCWidth),
          right(data.stepX > 0),
          left(data.stepX < 0),
          down(data.stepY < 0),
          up(data.stepY > 0) {}

    void reset(float vx, float vy) {
        s.footLanded[LEFT] = s.footLanded[RIGHT] = 0;
        for (int k = 0; k < 2 * (H + 1); ++k) {
            s.velocity[k] = {vx, vy};
            s.fraction[k] = 2.0f;
            s.hit[k] = 0;
        }
    }

    void record(int k, const BasicSensorTracer<Blocks>& t) {
        s.hit[k] = 1;
        s.fraction[k] = static_cast<float>(t.fraction);
        s.correction[k] = {static_cast<float>(t.correction[0]), static_cast<float>(t.correction[1])};
    }

    // Stops the drawn box, diff wider than the collision box, at the wall.
    void wallAdjust(int k, int side) {
        if (side == LEFT && left) s.correction[k].x += diff;
        if (side == RIGHT && right) s.correction[k].x -= diff;
    }

    // The top corners, each reaching across the box's width and, when moving its way, down.
    void traceHeads() {
        for (int side : {LEFT, RIGHT}) {
            int k = sensorIndex(H, side);
            bool leading = side == LEFT ? left : right;
            std::uint8_t across = side == LEFT ? EDGE_EAST : EDGE_WEST;
            SensorGeometry g = sensorGeometry(across | (leading ? EDGE_SOUTH : 0), 0.0f,
                                              d.cheight - static_cast<float>(H) + 1, d.cwidth, d.cwidth);
            BasicSensorTracer<Blocks> t(world, g, before.atTop(side), now.atTop(side));
            if (!t.trace()) continue;
            record(k, t);
            if (t.edge == EDGE_EAST || t.edge == EDGE_WEST) {
                wallAdjust(k, side);
                s.velocity[k].x = 0.0f;
            } else if (t.edge == EDGE_NORTH || t.edge == EDGE_SOUTH) {
                s.correction[k].y -= static_cast<float>(H) - d.cheight;
                s.velocity[k].y = 0.0f;
            } else if (isTriangleBlock(t.hitBlock)) {
                wallAdjust(k, side);
                s.velocity[k] = {0.0f, 0.0f};
            }
        }
    }

    // The bottom corners; true when one was stopped by a wall or landed on a flat top. A ramp's
    // top or a triangle's other edges are left to the centre sensor.
    bool traceFeet() {
        bool resolved = false;
        for (int side : {LEFT, RIGHT}) {
            int k = sensorIndex(0, side);
            bool leading = side == LEFT ? left : right;
            std::uint8_t across = side == LEFT ? EDGE_EAST : EDGE_WEST;
            SensorGeometry g =
                sensorGeometry(across | (leading ? EDGE_NORTH : 0), 1.0f, 0.0f, d.cwidth, d.cwidth);
            BasicSensorTracer<Blocks> t(world, g, before.atRow(side, 0), now.atRow(side, 0));
            if (!t.trace()) continue;
            record(k, t);
            if (t.edge == EDGE_EAST || t.edge == EDGE_WEST) {
                wallAdjust(k, side);
                s.velocity[k].x = 0.0f;
                resolved = resolved || !t.startedInside;
            } else if (t.edge == EDGE_NORTH && !isRamp(t.hitBlock)) {
                s.velocity[k].y = 0.0f;
                s.footLanded[side] = 1;
                resolved = resolved || !t.startedInside;
            } else if (isTriangleBlock(t.hitBlock)) {
                s.hit[k] = 0;
            }
        }
        return resolved;
    }

    // The bare feet point. Starting inside lifts the feet to the top of their cell with a negative
    // fraction, so it beats every other sensor.
    Candidate traceCentre() {
        Candidate c;
        SensorGeometry bare;
        BasicSensorTracer<Blocks> t(world, bare, d.startPosition, d.position);
        if (!t.trace()) return c;
        if (t.startedInside) {
            c.exists = true;
            c.correction = {0.0f, 1.0f - d.position.dy};
            c.fraction = (1.0f - d.position.dy) / d.stepY;
        } else if (t.edge == 0 && isTriangleBlock(t.hitBlock)) {
            c.exists = true;
            c.correction = {static_cast<float>(t.correction[0]), static_cast<float>(t.correction[1])};
            c.fraction = static_cast<float>(t.fraction);
        }
        return c;
    }

    SensorGeometry sideGeometry(int r, int side) const {
        float north = r == H - 1 ? d.cheight - static_cast<float>(H) + 1 : 1.0f;
        float south = r == H ? d.cheight - static_cast<float>(H) + 1 : 1.0f;
        std::uint8_t flags = (r < H ? EDGE_NORTH : 0) | (r > 0 ? EDGE_SOUTH : 0);
        // Over a foot that met nothing, the row above the feet does not reach down into the
        // cell the feet are falling into.
        if (down && r == 1 && s.hit[sensorIndex(0, side)] == 0) flags = r < H ? EDGE_NORTH : 0;
        return sensorGeometry(flags, north, south, 0.0f, 0.0f);
    }

    // The column on the side of motion, skipping the rows the corner sensors already cover.
    void traceSides() {
        int side = right ? RIGHT : LEFT;
        int first = down ? 1 : 0;
        int last = up ? H - 1 : H;
        for (int r = first; r <= last; ++r) {
            int k = sensorIndex(r, side);
            SensorGeometry g = sideGeometry(r, side);
            BasicSensorTracer<Blocks> t(world, g, r < H ? before.atRow(side, r) : before.atTop(side),
                                        r < H ? now.atRow(side, r) : now.atTop(side));
            if (!t.trace()) continue;
            if (s.hit[k] != 0 && t.fraction > s.fraction[k]) continue;
            record(k, t);
            s.correction[k].x += right ? -diff : diff;
            s.velocity[k].x = 0.0f;
            if (t.edge == 0 && isTriangleBlock(t.hitBlock) && r != 0) s.velocity[k] = {0.0f, 0.0f};
        }
    }

    bool anyHit() const {
        for (int k = 0; k < 2 * (H + 1); ++k)
            if (s.hit[k]) return true;
        return false;
    }

    // The earliest stop; later sensors win ties, and the centre sensor beats them all on a tie.
    Candidate choose(const Candidate& centre) const {
        Candidate best;
        for (int side : {LEFT, RIGHT}) {
            for (int row = 0; row <= H; ++row) {
                int k = sensorIndex(row, side);
                if (!s.hit[k] || s.fraction[k] > best.fraction) continue;
                best.exists = true;
                best.fraction = s.fraction[k];
                best.correction = s.correction[k];
                best.velocity = s.velocity[k];
                best.landed = row == 0 && s.footLanded[side];
            }
        }
        if (centre.exists && centre.fraction <= best.fraction) {
            best = centre;
            best.velocity = {0.0f, 0.0f};
            best.landed = true;
        }
        return best;
    }
};

template <typename Blocks>
void collide(PhysicsData& d, const SensorArrays& s, Entity& entity, Blocks& world) {
    PhysicsAttributes& at = d.attributes;
    float& vx = at.get<float>(entity, PhysicsAttributes::VX);
    float& vy = at.get<float>(entity, PhysicsAttributes::VY);
    AirCollision<Blocks> air(d, s, world);
    // 1. Every sensor starts unhit, proposing the current velocity.
    air.reset(vx, vy);
    // 2-3. Corners in the vertical direction of motion, then the centre if no foot settled it.
    Candidate centre;
    if (air.up) air.traceHeads();
    if (air.down && !air.traceFeet()) centre = air.traceCentre();
    // 4. The side of motion.
    if (d.stepX != 0.0f) air.traceSides();
    // 5-6. A stop exactly at the end of the path changes nothing.
    if (!centre.exists && !air.anyHit()) return;
    Candidate best = air.choose(centre);
    if (best.fraction >= 1.0f) return;
    // 7. Back to the contact, with the chosen velocity.
    addOffset(d.position, best.correction.x, best.correction.y);
    d.stepX += best.correction.x;
    d.stepY += best.correction.y;
    float oldVy = vy;
    vx = best.velocity.x;
    vy = best.velocity.y;
    at.get<bool>(entity, PhysicsAttributes::ON_GROUND) = best.landed;
    if (!best.landed) return;
    at.get<float>(entity, PhysicsAttributes::GV) = best.velocity.x;
    Message landing;
    landing.type = Message::LANDED;
    landing.entity = entity.id;
    landing.value = oldVy;
    entity.send(&landing);
}

}  // namespace

void collideInAir(PhysicsData& d, const SensorArrays& s, Entity& entity, World& world) {
    collide(d, s, entity, world);
}

void collideInAir(PhysicsData& d, const SensorArrays& s, Entity& entity, ChunkReader& world) {
    collide(d, s, entity, world);
}

void PhysicsSystem::doAirCollision(PhysicsData& d, Entity& entity, World& world) {
    collide(d, sensorsOf(d), entity, world);
}

}  // namespace zb
