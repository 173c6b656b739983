#pragma once
// Sprites, sprite maps and composite templates for a test, built by the definition loader's own
// builders from Lua table literals, with sheets written as PNGs into a temporary root.
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "zbtest/temproot.h"
#include "zb/renderer/definitionloader.h"
#include "zb/renderer/spritemanager.h"
#include "zb/renderer/texturemanager.h"
#include "zb/system/luaspec.h"

namespace zbtest {

class SpriteKit {
public:
    SpriteKit() : specs("./?.lua"), sprites(&specs, &textures) {
        luabind::open(L);
        textures.setRootPath(root.dir());
    }
    ~SpriteKit() { lua_close(L); }
    SpriteKit(const SpriteKit&) = delete;
    SpriteKit& operator=(const SpriteKit&) = delete;

    // Each takes a Lua table literal and returns the new entry's id.
    unsigned sprite(const std::string& table) {
        zb::createCoreSprite(sprites, "", value(table));
        return sprites.sprites().size() - 1;
    }
    unsigned spriteMap(const std::string& table) {
        zb::createCoreSpriteMap(sprites, "", value(table));
        return sprites.spriteMaps().size() - 1;
    }
    unsigned spriteTemplate(const std::string& table) {
        zb::createCoreSpriteTemplate(sprites, "", value(table));
        return sprites.compositeSprites().size() - 1;
    }

    void sheet(const std::string& name, const sf::Image& image) const { root.png(name, image); }

    TempRoot root;
    zb::TextureManager textures;
    zb::LuaSpecManager specs;  // never booted: the builders are handed tables directly
    zb::SpriteManager sprites;

private:
    luabind::object value(const std::string& table) {
        std::string chunk = "return " + table;
        if (luaL_dostring(L, chunk.c_str()) != 0) ADD_FAILURE() << lua_tostring(L, -1);
        luabind::object o(luabind::from_stack(L, -1));
        lua_pop(L, 1);
        return o;
    }

    lua_State* L = luaL_newstate();
};

}  // namespace zbtest
