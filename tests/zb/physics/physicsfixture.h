#pragma once
// An actor in a world drawn as a picture, stepped frame by frame as the game does: pass 0, then
// whatever the controller would do before physics (the `beforeMove` hook), then passes 1 and 2.
// The actor is made from the actor template and the screen-sprite template, so it belongs to the
// physics system and to a recording stand-in for the sprite system; a second recorder is appended
// to its system list to see that messages reach every system.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "asciiworld.h"
#include "zb/physics/physicssystem.h"
#include "zb/system/attreg.h"
#include "zb/system/coresystems.h"
#include "zb/system/coretemplates.h"
#include "zb/system/entitysystem.h"
#include "zb/system/entreg.h"
#include "zb/system/instantiate.h"
#include "zb/system/packedarraysystem.h"
#include "zb/system/systemregistry.h"

namespace zbtest {

struct RecordedComponent {
    unsigned id = 0;
    unsigned entity = zb::InvalidID;
};

struct ReceivedMessage {
    int type;
    unsigned entity;
    float value;
    unsigned component;
};

class RecordingSystem final : public zb::PackedArraySystem<RecordedComponent> {
public:
    void attach(unsigned component, unsigned entity) override { lookup(component)->entity = entity; }
    void onMessage(zb::Message* m, unsigned component) override {
        received.push_back({m->type, m->entity, m->value, component});
    }
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "recording system"; }

    std::vector<ReceivedMessage> received;
};

constexpr double DT = 1.0 / 60.0;

class PhysicsTest : public ::testing::Test {
protected:
    // Builds the world from the picture and the registries as main does.
    void build(std::vector<std::string> picture) {
        world = std::make_unique<AsciiWorld>(std::move(picture));
        physics = std::make_unique<zb::PhysicsSystem>(&entities, world.get());
        zb::createRegistries();
        zb::registerStartUpSystems(&renderer, physics.get(), &sprites, &composites);
        zb::registerCoreAttributesV1();
        zb::registerCoreEntitiesV1();
    }

    // An actor with its feet at (x + dx, y + dy) relative to the picture's bottom-left block, at rest.
    unsigned spawnActor(unsigned x, unsigned y, float dx, float dy, bool onGround) {
        unsigned id = zb::instantiateTemplates(entities, zb::EntReg::sEntReg->actor,
                                               zb::EntReg::sEntReg->debug_screen_sprite);
        zb::Entity& e = *entities.lookup(id);
        e.systems.emplace_back(&extra, extra.add());
        const zb::AttReg& a = att();
        e.attrib<unsigned>(a.x) = ORIGIN_X + x;
        e.attrib<unsigned>(a.y) = ORIGIN_Y + y;
        e.attrib<float>(a.dx) = dx;
        e.attrib<float>(a.dy) = dy;
        e.attrib<float>(a.vx) = 0.0f;
        e.attrib<float>(a.vy) = 0.0f;
        e.attrib<bool>(a.on_ground) = onGround;
        actor = id;
        return id;
    }

    void frame(double dt = DT) {
        physics->update(zb::PASS_SNAPSHOT, dt);
        if (beforeMove) beforeMove();
        physics->update(zb::PASS_MIDDLE, dt);
        physics->update(zb::PASS_SIMULATE, dt);
    }

    const zb::AttReg& att() const { return *zb::AttReg::sAttReg; }
    zb::Entity& entity() { return *entities.lookup(actor); }
    float& vx() { return entity().attrib<float>(att().vx); }
    float& vy() { return entity().attrib<float>(att().vy); }
    float& gv() { return entity().attrib<float>(att().gv); }
    bool& onGround() { return entity().attrib<bool>(att().on_ground); }
    // World coordinates of the feet relative to the picture's bottom-left corner.
    double feetX() {
        return double(entity().attrib<unsigned>(att().x) - ORIGIN_X) + entity().attrib<float>(att().dx);
    }
    double feetY() {
        return double(entity().attrib<unsigned>(att().y) - ORIGIN_Y) + entity().attrib<float>(att().dy);
    }
    unsigned cellX() { return entity().attrib<unsigned>(att().x) - ORIGIN_X; }
    unsigned cellY() { return entity().attrib<unsigned>(att().y) - ORIGIN_Y; }
    float dx() { return entity().attrib<float>(att().dx); }
    float dy() { return entity().attrib<float>(att().dy); }
    zb::PhysicsData& record() { return *physics->lookup(zb::componentOf(entity(), physics.get())); }

    // The controller's part while a walk key is held: a ground velocity every frame.
    void holdWalk(float velocity) {
        beforeMove = [this, velocity] {
            if (onGround()) gv() = velocity;
        };
    }

    RecordingSystem renderer, sprites, composites, extra;
    zb::EntitySystem entities;
    std::unique_ptr<AsciiWorld> world;
    std::unique_ptr<zb::PhysicsSystem> physics;
    std::function<void()> beforeMove;
    unsigned actor = zb::InvalidID;
};

}  // namespace zbtest
