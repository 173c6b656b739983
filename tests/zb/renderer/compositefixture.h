#pragma once
// A composite sprite system over hand-made humanoids: each test builds its sprites, maps and
// templates with the kit, makes characters from them and steps whole frames.
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <string>

#include "zb/renderer/compositespritesystem.h"
#include "zb/system/attreg.h"
#include "zb/system/systemregistry.h"
#include "zbtest/spritekit.h"

namespace zbtest {

// All seven part keys naming one sprite map.
inline std::string everyPart(const std::string& map) {
    std::string table = "{";
    for (const char* key : {"legs", "larm", "itml", "tors", "head", "itmr", "rarm"})
        table += std::string(key) + "='" + map + "', ";
    return table + "}";
}

// A picture whose three pivots lie on its anchor, so the parts hung on it do not move.
inline std::string stillSprite(const std::string& name, const std::string& sheet, int x = 0) {
    return "{name='" + name + "', sprite_sheet='" + sheet +
           "', width=2, height=2, pivots=3, frame={x=" + std::to_string(x) +
           ", ax=0, ay=0, p0x=0, p0y=0, p1x=0, p1y=0, p2x=0, p2y=0}}";
}

class CompositeFixture : public ::testing::Test {
public:
    void SetUp() override {
        zb::createRegistries();
        zb::registerCoreAttributesV1();
        kit.root.png("sheet.png", 64, 64, sf::Color::White);
    }

    // A template named `name` whose every part uses `map`.
    unsigned humanoid(const std::string& name, const std::string& map) {
        return kit.spriteTemplate("{name='" + name + "', type=1, components=" + everyPart(map) + "}");
    }

    // A record for a new entity whose "composite_sprite_id" is templateId; not yet initialised.
    unsigned character(unsigned templateId) {
        unsigned e = entities.add();
        entities.lookup(e)->attributes[zb::AttReg::sAttReg->composite_sprite_id] = templateId;
        unsigned id = system.add();
        system.attach(id, e);
        return id;
    }

    void frame(double dt) {
        for (zb::Pass pass : {zb::PASS_SNAPSHOT, zb::PASS_MIDDLE, zb::PASS_SIMULATE}) system.update(pass, dt);
    }

    zb::CompositeSpriteData& record(unsigned id) { return *system.lookup(id); }
    zb::CompositeSpriteDriver::SubDriver& part(unsigned id, int p) {
        return record(id).driver.subDrivers.at(p);
    }

    zbtest::SpriteKit kit;
    zb::EntitySystem entities;
    sf::RenderTexture target;  // the system's window; drawing tests create it
    zb::CompositeSpriteSystem system{&target, &entities, &kit.sprites, &kit.textures};
};

}  // namespace zbtest
