#pragma once
// Sprites, sprite maps and composite templates for a test, built by the definition loader's own
// builders from Lua table literals, with sheets written as PNGs into a temporary root. The Lua side
// stays in spritekit.cpp, so a test that only uses the built model compiles without luabind.
#include <memory>
#include <string>

#include "zb/renderer/spritemanager.h"
#include "zb/renderer/texturemanager.h"
#include "zbtest/temproot.h"

struct lua_State;

namespace zbtest {

class SpriteKit {
public:
    SpriteKit();
    ~SpriteKit();
    SpriteKit(const SpriteKit&) = delete;
    SpriteKit& operator=(const SpriteKit&) = delete;

    // Each takes a Lua table literal and returns the new entry's id.
    unsigned sprite(const std::string& table);
    unsigned spriteMap(const std::string& table);
    unsigned spriteTemplate(const std::string& table);

    void sheet(const std::string& name, const sf::Image& image) const { root.png(name, image); }

    TempRoot root;
    zb::TextureManager textures;

private:
    std::unique_ptr<zb::ResourceManager<zb::LuaSpec>> mSpecs;  // never booted: the builders get tables

public:
    zb::SpriteManager sprites;

private:
    lua_State* L;
};

}  // namespace zbtest
