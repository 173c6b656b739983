#include "zb/system/luaspecloader.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "zb/logging/log.h"
#include "zb/system/scriptsandbox.h"
#include "zb/system/textchunks.h"

namespace zb {

namespace {

void runScript(const luabind::object& o, bool reloading) {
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
    if (loadTextFile(L, file.string().c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK)
        LOG_FATAL(log) << luaErrorMessage(L);
}

std::string luaErrorMessage(lua_State* L) {
    std::size_t length = 0;
    const char* message = lua_tolstring(L, -1, &length);
    return message ? std::string(message, length) : "(error object is not a string)";
}

}  // namespace zb
