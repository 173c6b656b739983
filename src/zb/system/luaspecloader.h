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
struct lua_Debug;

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

// lua_pcall of the function below the `nargs` arguments on top of the stack, with a message
// handler that turns an error object that is not a string or number (error({}), error(nil)) into
// a message naming the script line that raised it. Returns Lua's status.
int callScript(lua_State* L, int nargs, int nresults);

// The error on top of the stack as Lua gives it, zero bytes included; anything but a string gets
// a placeholder (converting a number would allocate, and so could run a finaliser).
std::string luaErrorMessage(lua_State* L);

// Fills `ar` with the innermost Lua function running on L from `level` outwards; false when every
// one is a C function.
bool findScriptLevel(lua_State* L, int level, lua_Debug& ar);

// The script file of a function found by findScriptLevel, in full (Lua's short form cuts long
// paths to 60 characters); points into the function's own data.
const char* scriptFile(const lua_Debug& ar);

}  // namespace zb
