/*
 * Runs each table literal in a private Lua state and hands the resulting object to the definition
 * loader's builder, which fills the one sprite manager.
 */
#include "zbtest/spritekit.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "zb/renderer/definitionloader.h"
#include "zb/system/luaspec.h"

namespace zbtest {

namespace {

// The literal "{}" runs as "return {}". The object holds its own reference to the value, so the
// stack slot can be popped at once.
luabind::object value(lua_State* L, const std::string& table) {
    std::string chunk = "return " + table;
    if (luaL_dostring(L, chunk.c_str()) != 0) ADD_FAILURE() << lua_tostring(L, -1);
    luabind::object o(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    return o;
}

}  // namespace

// The initialisers follow declaration order: mSpecs and textures stand before sprites, which takes
// pointers to both.
SpriteKit::SpriteKit()
    : mSpecs(std::make_unique<zb::LuaSpecManager>("./?.lua")),
      sprites(mSpecs.get(), &textures),
      L(luaL_newstate()) {
    luabind::open(L);
    textures.setRootPath(root.dir());
}

SpriteKit::~SpriteKit() { lua_close(L); }

unsigned SpriteKit::sprite(const std::string& table) {
    zb::createCoreSprite(sprites, "", value(L, table));
    // The new entry is the last one, so with three sprites its id is 2.
    return sprites.sprites().size() - 1;
}

unsigned SpriteKit::spriteMap(const std::string& table) {
    zb::createCoreSpriteMap(sprites, "", value(L, table));
    return sprites.spriteMaps().size() - 1;
}

unsigned SpriteKit::spriteTemplate(const std::string& table) {
    zb::createCoreSpriteTemplate(sprites, "", value(L, table));
    return sprites.compositeSprites().size() - 1;
}

}  // namespace zbtest
