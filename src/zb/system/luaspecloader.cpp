#include "zb/system/luaspecloader.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "zb/logging/log.h"
#include "zb/system/rawtable.h"
#include "zb/system/scriptsandbox.h"
#include "zb/system/textchunks.h"

namespace zb {

namespace {

// Definitions come only from the state of the manager that is loading: a finaliser run while a
// state closes, or a state that an earlier manager left, has nowhere to record.
bool servedByManager(lua_State* L) {
    if (!LuaSpecLoader::rm) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    return main == LuaSpecLoader::rm->getLuaState();
}

// Error objects that are not strings carry no position; this gives them the one Lua knows. Only
// plain C here: an error while it runs must not skip a destructor.
int describeError(lua_State* L) {
    if (lua_type(L, 1) == LUA_TSTRING) return 1;
    if (lua_type(L, 1) == LUA_TNUMBER) {
        lua_tostring(L, 1);
        return 1;
    }
    lua_Debug ar;
    if (findScriptLevel(L, 1, ar))
        lua_pushfstring(L, "%s:%d: ", scriptFile(ar), ar.currentline);
    else
        lua_pushliteral(L, "");
    lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    lua_concat(L, 2);
    return 1;
}

void runScript(const luabind::object& o, bool reloading) {
    if (!servedByManager(o.interpreter())) return;
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(luabind::type(o)==LUA_TSTRING) << "load_resource(...) expects a filename";
    // clang-format on
    std::string name = luabind::object_cast<std::string>(o);
    LOG_INFO(log) << (reloading ? "Reloading " : "Loading ") << name;
    LuaSpecLoader::sIsReloading = reloading;
    LuaSpecLoader::sCurrentPath = boost::filesystem::path(name);
    runScriptFile(LuaSpecLoader::rm->getLuaState(), LuaSpecLoader::sRootPath / name);
}

void record(const char* type, const luabind::object& o) {
    if (!servedByManager(o.interpreter())) return;
    LuaSpecLoader::rm->_create_luaspec(LuaSpecLoader::sCurrentPath, type, o, LuaSpecLoader::sIsReloading);
}

}  // namespace

void LuaSpecLoader::load_resource(const luabind::object& o) { runScript(o, false); }
void LuaSpecLoader::reload_resource(const luabind::object& o) { runScript(o, true); }

void LuaSpecLoader::create_sprite(const luabind::object& o) { record("sprite", o); }
void LuaSpecLoader::create_sprite_map(const luabind::object& o) { record("sprite_map", o); }
void LuaSpecLoader::create_sprite_template(const luabind::object& o) { record("sprite_template", o); }

void LuaSpecLoader::installFunctions(lua_State* L) {
    luabind::open(L);
    luabind::module(L)[luabind::def("load_resource", &LuaSpecLoader::load_resource),
                       luabind::def("reload_resource", &LuaSpecLoader::reload_resource),
                       luabind::def("sprite", &LuaSpecLoader::create_sprite),
                       luabind::def("sprite_map", &LuaSpecLoader::create_sprite_map),
                       luabind::def("sprite_template", &LuaSpecLoader::create_sprite_template)];
    removeBindingGlobals(L);
}

void setLuaPath(lua_State* L, const std::string& prefix) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    std::string current = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    std::string joined = prefix + ";" + current;
    lua_pushstring(L, joined.c_str());
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
}

void runScriptFile(lua_State* L, const boost::filesystem::path& file) {
    int status;
    {
        // Loading allocates outside any protected call, where a finaliser's error would jump
        // past this frame; the script itself runs with the collector on.
        CollectorPause pause(L);
        status = loadTextFile(L, file.string().c_str());
    }
    if (status != LUA_OK || callScript(L, 0, LUA_MULTRET) != LUA_OK) LOG_FATAL(log) << luaErrorMessage(L);
}

int callScript(lua_State* L, int nargs, int nresults) {
    int handler = lua_gettop(L) - nargs;
    lua_pushcfunction(L, &describeError);
    lua_insert(L, handler);
    int status = lua_pcall(L, nargs, nresults, handler);
    lua_remove(L, handler);
    return status;
}

std::string luaErrorMessage(lua_State* L) {
    if (lua_type(L, -1) != LUA_TSTRING) return "(error object is not a string)";
    std::size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    return std::string(message, length);
}

bool findScriptLevel(lua_State* L, int level, lua_Debug& ar) {
    for (; L && lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Sl", &ar);
        if (ar.currentline >= 0) return true;
    }
    return false;
}

const char* scriptFile(const lua_Debug& ar) { return ar.source[0] == '@' ? ar.source + 1 : ar.short_src; }

}  // namespace zb
