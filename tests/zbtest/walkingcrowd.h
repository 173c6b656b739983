#pragma once
// A crowd of actors walking and jumping on the ground right of the house: the physics benchmark's
// workload, and the workload of the test that shows its faster attribute access changes nothing.
#include <vector>

#include "zb/system/attreg.h"
#include "zb/system/entitysystem.h"
#include "zb/system/entreg.h"
#include "zb/system/instantiate.h"

namespace zbtest {

constexpr unsigned CROWD_GROUND_Y = 0x48000000;  // the row above the ground line
constexpr unsigned CROWD_FIRST_X = 0x80000100;   // right of the house

// `count` actors from the core templates, standing spread over `columns` columns from
// CROWD_FIRST_X, at rest. Needs the core registries.
inline std::vector<unsigned> spawnCrowd(zb::EntitySystem& entities, unsigned count, unsigned columns) {
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    std::vector<unsigned> actors;
    for (unsigned i = 0; i < count; ++i) {
        unsigned id = zb::instantiateTemplates(entities, zb::EntReg::sEntReg->actor,
                                               zb::EntReg::sEntReg->debug_screen_sprite);
        zb::Entity& e = *entities.lookup(id);
        e.attrib<unsigned>(a.x) = CROWD_FIRST_X + (i * 7) % columns;
        e.attrib<unsigned>(a.y) = CROWD_GROUND_Y + 2;
        e.attrib<float>(a.dx) = static_cast<float>(i % 10) / 10.0f;
        e.attrib<float>(a.vx) = 0.0f;
        e.attrib<float>(a.vy) = 0.0f;
        actors.push_back(id);
    }
    return actors;
}

// What the controller does for the player, for every actor in `frame`: walk while standing,
// turning now and then, and jump.
inline void driveCrowd(zb::EntitySystem& entities, const std::vector<unsigned>& actors, unsigned frame) {
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    for (unsigned i = 0; i < actors.size(); ++i) {
        zb::Entity& e = *entities.lookup(actors[i]);
        unsigned t = frame + i * 13;
        float speed = (t / 240) % 2 ? -5.0f : 5.0f;
        bool& onGround = e.attrib<bool>(a.on_ground);
        if (!onGround) {
            e.attrib<float>(a.vx) = speed;
            continue;
        }
        e.attrib<float>(a.gv) = speed;
        if (t % 90 == 0) {
            onGround = false;
            e.attrib<float>(a.vx) = speed;
            e.attrib<float>(a.vy) = 20.0f;
        }
    }
}

}  // namespace zbtest
