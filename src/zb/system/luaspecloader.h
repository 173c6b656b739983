#pragma once
// The functions resource scripts call, and the state they share. sCurrentPath and sIsReloading
// describe the script most recently started by load_resource or reload_resource; they are not
// restored when a nested script returns, so later definitions in the outer script are recorded
// under the inner script's path (and in its mode).
#include <boost/filesystem/path.hpp>
#include <luabind/object.hpp>
#include <string>

#include "zb/system/luaspec.h"

struct lua_State;

namespace zb {

struct LuaSpecLoader {
    static inline ResourceManager<LuaSpec>* rm = nullptr;
    static inline boost::filesystem::path sCurrentPath;
    static inline bool sIsReloading = false;
    static inline boost::filesystem::path sRootPath;

    // Lua: load_resource(name) runs root/name; reload_resource(name) runs it in reload mode.
    static void load_resource(const luabind::object& o);
    static void reload_resource(const luabind::object& o);

    // Lua: sprite(t), sprite_map(t), sprite_template(t) record t for the sprite manager.
    static void create_sprite(const luabind::object& o);
    static void create_sprite_map(const luabind::object& o);
    static void create_sprite_template(const luabind::object& o);

    // Installs the five functions above as Lua globals; the binding library's own globals are
    // not left to scripts.
    static void installFunctions(lua_State* L);
};

// package.path = prefix + ";" + package.path
void setLuaPath(lua_State* L, const std::string& prefix);

// Loads a script file as text and runs it in protected mode; a failure (a precompiled file
// included) logs Lua's message at FATAL level.
void runScriptFile(lua_State* L, const boost::filesystem::path& file);

// The error on top of the stack as Lua gives it, zero bytes included; error objects that are not
// strings get a placeholder.
std::string luaErrorMessage(lua_State* L);

}  // namespace zb
