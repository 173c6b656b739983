#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "zb/physics/physicsdata.h"
#include "zb/system/entitysystem.h"
#include "zb/system/packedarraysystem.h"
#include "zb/world/block.h"
#include "zb/world/world.h"

namespace zb {

// Moves every attached entity through the block world once per frame: pass 0 snapshots the
// positions (and sets a new record up), pass 2 integrates velocities (gravity in the air, the
// ground's slope when standing), collides the move with the blocks and writes the position back.
// Units: blocks, seconds, blocks per second; y grows upward.
class PhysicsSystem final : public PackedArraySystem<PhysicsData> {
public:
    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1;
    static constexpr float GRAVITY = 100.0f;     // blocks / s^2
    static constexpr float MAX_AIR_STEP = 1.0f;  // blocks per axis per frame

    // Neither is owned; both must outlive the system.
    PhysicsSystem(EntitySystem* entities, World* world);

    void attach(unsigned component, unsigned entity) override;
    void cleanup(unsigned component) override;
    void update(Pass pass, double dt) override;
    std::string displayName() const override { return "physics system"; }

    // True: every attribute use goes through the entity's map, as the reference for the faster
    // default, which finds each attribute once for as long as the entity's record stays put.
    // Both give the same results.
    void setPlainAttributeAccess(bool plain) { mPlainAttributes = plain; }
    // True: the collision reads every block through the world's getBlock and keeps its sensors in
    // the record, as the reference for the faster default, which reads the blocks through a
    // ChunkReader and keeps the sensors in scratch space shared by all records. Both give the
    // same results.
    void setPlainCollision(bool plain) { mPlainCollision = plain; }

    // Repairs an airborne entity's move; may land it and send the landing message.
    void doAirCollision(PhysicsData& data, Entity& entity, World& world);
    // Repairs a standing entity's move; b is the block that held the feet before the step.
    void doGroundCollision(Block& b, PhysicsData& data, Entity& entity, World& world);

private:
    void prefetchEntity(unsigned entity) const;
    static void prefetchPosition(const PhysicsAttributes& attributes);
    static void prefetchSensors(const PhysicsData& data);
    void snapshot(PhysicsData& data);
    void setUp(PhysicsData& data, Entity& entity);
    template <typename Blocks>
    void move(PhysicsData& data, double dt, Blocks& blocks, const SensorArrays& sensors);
    SensorArrays scratchSensors(const PhysicsData& data);
    void writeBack(PhysicsData& data, Entity& entity);

    EntitySystem* mEntities;
    World* mWorld;
    bool mPlainAttributes = false;
    bool mPlainCollision = false;
    // The sensors of the default collision, as large as the largest record's.
    std::vector<std::uint8_t> mScratchHit;
    std::vector<float> mScratchFraction;
    std::vector<Vector2f> mScratchCorrection;
    std::vector<Vector2f> mScratchVelocity;
    std::vector<std::uint8_t> mScratchFootLanded;
};

}  // namespace zb
