/*
 * Gives a test freshly created registries, filled before its body runs. SetUp hands four fake
 * systems to the start-up registration, then registers the core attributes and entities; tests
 * reach the results through att() and entity().
 */
#pragma once
// The registries as main builds them at start-up, with small stand-ins for the game's systems.
#include <gtest/gtest.h>

#include <string>

#include "zb/system/attreg.h"
#include "zb/system/coresystems.h"
#include "zb/system/coretemplates.h"
#include "zb/system/entitysystem.h"
#include "zb/system/ids.h"
#include "zb/system/packedarraysystem.h"
#include "zb/system/systemregistry.h"

namespace zbtest {

struct FakeComponent {
    // Stays InvalidID until attach() stores an entity, so a test can tell an unattached component.
    unsigned id = 0;
    unsigned entity = zb::InvalidID;
};

// Remembers which entity each component was attached to.
class FakeSystem final : public zb::PackedArraySystem<FakeComponent> {
public:
    explicit FakeSystem(std::string name) : mName(std::move(name)) {}
    void attach(unsigned component, unsigned entity) override { lookup(component)->entity = entity; }
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return mName; }

private:
    std::string mName;
};

class CoreStartUp : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come first: the calls below register into what it creates.
        zb::createRegistries();
        zb::registerStartUpSystems(&renderer, &physics, &sprite, &compositeSprite);
        zb::registerCoreAttributesV1();
        zb::registerCoreEntitiesV1();
    }

    const zb::AttReg& att() const { return *zb::AttReg::sAttReg; }
    // The lookup result is dereferenced unchecked, so `id` must belong to an existing entity.
    zb::Entity& entity(unsigned id) { return *entities.lookup(id); }

    // Members, not locals of SetUp, because they are registered by address and must live through
    // the test's body.
    FakeSystem renderer{"render system"};
    FakeSystem physics{"physics system"};
    FakeSystem sprite{"sprite system"};
    FakeSystem compositeSprite{"composite sprite system"};
    zb::EntitySystem entities;
};

}  // namespace zbtest
