#include "zb/physics/physicssystem.h"

#include "zb/logging/log.h"
#include "zb/physics/chunkreader.h"
#include "zb/physics/collision.h"
#include "zb/physics/collisionbox.h"
#include "zb/physics/commonmoves.h"
#include "zb/system/attreg.h"

namespace zb {

namespace {

// The standing step for the block that holds the feet: along the ground, or along a ramp's
// 45-degree face. Kinds one cannot walk in keep the previous frame's step.
void groundStep(Block b, float g, float& stepX, float& stepY) {
    bool slope = (b.type == 1 || b.type == 5) && (b.subtype & SLOPE_BIT) && !(b.subtype & CEILING_BIT);
    bool stair = b.type == 2 || b.type == 6;
    if (b == BL_AIR) {
        stepX = g;
        stepY = 0.0f;
    } else if (slope || stair) {
        stepX = g;
        stepY = (b.subtype & MIRROR_BIT) ? -g : g;
    }
}

// One axis of an airborne step, at most MAX_AIR_STEP either way; a clamped step slows the
// velocity to what the step covers.
float clampedAirStep(float& v, double dt) {
    const float most = PhysicsSystem::MAX_AIR_STEP;
    float step = static_cast<float>(dt * v);
    if (step < -most) {
        v = static_cast<float>(-most / dt);
        return -most;
    }
    if (step > most) {
        v = static_cast<float>(most / dt);
        return most;
    }
    return step;
}

// The reference reads every block through the world and runs the whole collision.
void collideAirborne(PhysicsData& d, const SensorArrays& s, Entity& e, World& world) {
    collideInAir(d, s, e, world);
}
void collideStanding(Block b, PhysicsData& d, const SensorArrays& s, Entity& e, World& world) {
    collideOnGround(b, d, s, e, world);
}

// The default way first tries the shortcuts for the commonest frames.
void collideAirborne(PhysicsData& d, const SensorArrays& s, Entity& e, ChunkReader& blocks) {
    if (!fliesThroughAir(d, blocks)) collideInAir(d, s, e, blocks);
}
void collideStanding(Block b, PhysicsData& d, const SensorArrays& s, Entity& e, ChunkReader& blocks) {
    if (!walksLevel(b, d, e, blocks)) collideOnGround(b, d, s, e, blocks);
}

}  // namespace

PhysicsSystem::PhysicsSystem(EntitySystem* entities, World* world) : mEntities(entities), mWorld(world) {}

void PhysicsSystem::attach(unsigned component, unsigned entity) {
    PhysicsData& d = *lookup(component);
    d.entity = entity;
    d.initialised = false;
    d.attributes.clear();
}

// Frees the sensor arrays; the record is set up afresh should it be updated again.
void PhysicsSystem::cleanup(unsigned component) {
    PhysicsData& d = *lookup(component);
    if (!d.initialised) return;
    d.sensorHit = {};
    d.sensorFraction = {};
    d.sensorCorrection = {};
    d.sensorVelocity = {};
    d.footLanded = {};
    d.initialised = false;
    d.attributes.clear();
}

// Each entity's first touch in a pass misses the cache, so the loops ask for a later record's
// entity and attribute nodes while working on this one (not in the plain way, the reference).
// Prefetches change no memory.
void PhysicsSystem::update(Pass pass, double dt) {
    constexpr unsigned AHEAD = 8;
    bool ahead = !mPlainAttributes;
    if (pass == PASS_SNAPSHOT) {
        for (unsigned i = 0; i < numObjects; ++i) {
            if (ahead && i + AHEAD < numObjects) {
                prefetchEntity(objects[i + AHEAD].entity);
                prefetchPosition(objects[i + AHEAD].attributes);
            }
            snapshot(objects[i]);
        }
    } else if (pass == PASS_SIMULATE && mPlainCollision) {
        for (unsigned i = 0; i < numObjects; ++i) {
            if (ahead && i + AHEAD < numObjects) {
                __builtin_prefetch(objects[i + AHEAD].entityRecord);
                objects[i + AHEAD].attributes.prefetch();
                prefetchSensors(objects[i + AHEAD]);
            }
            move(objects[i], dt, *mWorld, sensorsOf(objects[i]));
        }
    } else if (pass == PASS_SIMULATE) {
        ChunkReader blocks(*mWorld);
        for (unsigned i = 0; i < numObjects; ++i) {
            if (ahead && i + AHEAD < numObjects) {
                __builtin_prefetch(objects[i + AHEAD].entityRecord);
                objects[i + AHEAD].attributes.prefetch();
            }
            move(objects[i], dt, blocks, scratchSensors(objects[i]));
        }
    }
}

// The record's address without the live check, which stays with the lookup itself; a free slot's
// position 0xFFFF still lies inside the array.
void PhysicsSystem::prefetchEntity(unsigned entity) const {
    unsigned position = mEntities->indices[entity & 0xFFFF].index;
    __builtin_prefetch(&mEntities->objects[position]);
}

// Pass 0 reads only the position; the other slots' nodes would be fetched for nothing there.
void PhysicsSystem::prefetchPosition(const PhysicsAttributes& at) {
    for (PhysicsAttributes::Slot s :
         {PhysicsAttributes::X, PhysicsAttributes::Y, PhysicsAttributes::DX, PhysicsAttributes::DY})
        at.prefetch(s);
}

void PhysicsSystem::prefetchSensors(const PhysicsData& d) {
    __builtin_prefetch(d.sensorHit.data(), 1);
    __builtin_prefetch(d.sensorFraction.data(), 1);
    __builtin_prefetch(d.sensorCorrection.data(), 1);
    __builtin_prefetch(d.sensorVelocity.data(), 1);
    __builtin_prefetch(d.footLanded.data(), 1);
}

void PhysicsSystem::snapshot(PhysicsData& d) {
    d.entityRecord = mEntities->lookup(d.entity);
    Entity& e = *d.entityRecord;
    if (!d.initialised) setUp(d, e);
    if (mPlainAttributes)
        d.attributes.clear();
    else if (d.attributes.owner != &e)
        d.attributes.fetch(e);
    PhysicsAttributes& at = d.attributes;
    d.startPosition.dy = at.get<float>(e, PhysicsAttributes::DY);
    d.startPosition.dx = at.get<float>(e, PhysicsAttributes::DX);
    d.startPosition.y = at.get<unsigned>(e, PhysicsAttributes::Y);
    d.startPosition.x = at.get<unsigned>(e, PhysicsAttributes::X);
    d.position = d.startPosition;
}

// Reads the box once. The sensors come in a left and a right column of height + 1 rows, so a
// width below 1 or a negative height would put them outside their arrays.
void PhysicsSystem::setUp(PhysicsData& d, Entity& e) {
    const AttReg& a = *AttReg::sAttReg;
    d.initialised = true;
    d.width = e.attrib<int>(a.width);
    d.height = e.attrib<int>(a.height);
    d.cwidth = e.attrib<float>(a.cwidth);
    d.cheight = e.attrib<float>(a.cheight);
    CHECK(d.width >= 1) << "entity 0x" << std::hex << d.entity << std::dec << " has width " << d.width
                        << "; the physics system needs a width of at least 1";
    CHECK(d.height >= 0) << "entity 0x" << std::hex << d.entity << std::dec << " has height " << d.height
                         << "; the physics system needs a height of at least 0";
    // A record handed out again keeps its last occupant's step; a new entity has moved nowhere yet.
    d.stepX = 0.0f;
    d.stepY = 0.0f;
    d.halfWidth = static_cast<float>(d.width) * 0.5f;
    d.halfCWidth = d.cwidth * 0.5f;
    std::size_t sensors = sensorCount(d);
    d.sensorHit.assign(sensors, 0);
    d.sensorFraction.assign(sensors, 0.0f);
    d.sensorCorrection.assign(sensors, Vector2f());
    d.sensorVelocity.assign(sensors, Vector2f());
    d.footLanded.assign(static_cast<std::size_t>(d.width + 1), 0);
    if (mScratchHit.size() < sensors) {
        mScratchHit.resize(sensors);
        mScratchFraction.resize(sensors);
        mScratchCorrection.resize(sensors);
        mScratchVelocity.resize(sensors);
    }
    if (mScratchFootLanded.size() < d.footLanded.size()) mScratchFootLanded.resize(d.footLanded.size());
}

// The count is worked out from the record's sizes, so that its own arrays are not read at all.
SensorArrays PhysicsSystem::scratchSensors(const PhysicsData& d) {
    return {mScratchHit.data(),      mScratchFraction.data(),   mScratchCorrection.data(),
            mScratchVelocity.data(), mScratchFootLanded.data(), sensorCount(d)};
}

// The slots are trusted only while the record looked up at pass 0 still holds the same entity.
// In the air at most one block per axis per frame, so a sensor path never skips a cell.
template <typename Blocks>
void PhysicsSystem::move(PhysicsData& d, double dt, Blocks& blocks, const SensorArrays& sensors) {
    Entity& e = *d.entityRecord;
    if (e.id != d.entity) d.attributes.clear();
    PhysicsAttributes& at = d.attributes;
    if (!at.get<bool>(e, PhysicsAttributes::ON_GROUND)) {
        float& vx = at.get<float>(e, PhysicsAttributes::VX);
        float& vy = at.get<float>(e, PhysicsAttributes::VY);
        d.stepX = clampedAirStep(vx, dt);
        d.stepY = clampedAirStep(vy, dt);
        addOffset(d.position, d.stepX, d.stepY);
        vy = static_cast<float>(vy - dt * GRAVITY);
        collideAirborne(d, sensors, e, blocks);
    } else {
        Block b = *blocks.getBlock(d.position.x, d.position.y);
        float g = static_cast<float>(dt * at.get<float>(e, PhysicsAttributes::GV));
        groundStep(b, g, d.stepX, d.stepY);
        addOffset(d.position, d.stepX, d.stepY);
        collideStanding(b, d, sensors, e, blocks);
    }
    writeBack(d, e);
}

void PhysicsSystem::writeBack(PhysicsData& d, Entity& e) {
    PhysicsAttributes& at = d.attributes;
    at.get<unsigned>(e, PhysicsAttributes::X) = d.position.x;
    at.get<unsigned>(e, PhysicsAttributes::Y) = d.position.y;
    at.get<float>(e, PhysicsAttributes::DX) = d.position.dx;
    at.get<float>(e, PhysicsAttributes::DY) = d.position.dy;
}

}  // namespace zb
