#include "zb/system/scriptsandbox.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cmath>
#include <iostream>
#include <random>

#include "zb/logging/log.h"

namespace zb {

namespace {

struct Removed {
    const char* library;
    const char* const* functions;
};

const char* const PACKAGE_REMOVED[] = {"loadlib", nullptr};
const char* const OS_REMOVED[] = {"execute", "exit",      "getenv",  "remove",
                                  "rename",  "setlocale", "tmpname", nullptr};
const char* const IO_REMOVED[] = {"close", "input", "lines",   "open", "output",
                                  "popen", "read",  "tmpfile", "type", nullptr};
const char* const DEBUG_REMOVED[] = {"debug",       "gethook",      "getlocal",     "getmetatable",
                                     "getregistry", "getupvalue",   "getuservalue", "sethook",
                                     "setlocal",    "setmetatable", "setupvalue",   "setuservalue",
                                     "upvalueid",   "upvaluejoin",  nullptr};

const Removed REMOVED[] = {
    {"package", PACKAGE_REMOVED}, {"os", OS_REMOVED}, {"io", IO_REMOVED}, {"debug", DEBUG_REMOVED}};

// Upvalue 1: the function's full name. luaL_error puts the calling script's position in front.
int notAvailable(lua_State* L) {
    return luaL_error(L, "%s is not available to the game's scripts", lua_tostring(L, lua_upvalueindex(1)));
}

void writeOut(const char* text, std::size_t size) { cpplog::writeBetweenLines(std::cout, text, size); }

// io.write(...): strings and numbers, as Lua's own writes them; returns nothing, since scripts
// have no file handles.
int scriptWrite(lua_State* L) {
    int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        std::size_t size = 0;
        const char* text = luaL_checklstring(L, i, &size);
        writeOut(text, size);
    }
    return 0;
}

// print(...): each value through the global tostring, tab-separated, a newline, then a flush, as
// Lua's own print does.
int scriptPrint(lua_State* L) {
    int n = lua_gettop(L);
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        std::size_t size = 0;
        const char* text = lua_tolstring(L, -1, &size);
        if (text == nullptr)
            return luaL_error(L, LUA_QL("tostring") " must return a string to " LUA_QL("print"));
        if (i > 1) writeOut("\t", 1);
        writeOut(text, size);
        lua_pop(L, 1);
    }
    writeOut("\n", 1);
    std::cout.flush();
    return 0;
}

// Lua's math.random draws from the C library's rand(), the one unseeded sequence that makes every
// run of the game the same world and the same moonbug flights: scripts get a generator of their own.
std::minstd_rand& scriptGenerator() {
    static std::minstd_rand generator;
    return generator;
}

// math.random([m [, n]]) with Lua's arguments, messages and results.
int scriptRandom(lua_State* L) {
    std::minstd_rand& g = scriptGenerator();
    lua_Number r = static_cast<lua_Number>(g() - g.min()) / (static_cast<lua_Number>(g.max() - g.min()) + 1);
    lua_Number low = 1, high = 0;
    switch (lua_gettop(L)) {
        case 0:
            lua_pushnumber(L, r);
            return 1;
        case 1:
            high = luaL_checknumber(L, 1);
            luaL_argcheck(L, low <= high, 1, "interval is empty");
            break;
        case 2:
            low = luaL_checknumber(L, 1);
            high = luaL_checknumber(L, 2);
            luaL_argcheck(L, low <= high, 2, "interval is empty");
            break;
        default:
            return luaL_error(L, "wrong number of arguments");
    }
    lua_pushnumber(L, std::floor(r * (high - low + 1)) + low);
    return 1;
}

int scriptRandomseed(lua_State* L) {
    scriptGenerator().seed(luaL_checkunsigned(L, 1));
    return 0;
}

// Replaces each listed function of the library table on top of the stack.
void removeFunctions(lua_State* L, const Removed& removed) {
    for (const char* const* name = removed.functions; *name; ++name) {
        lua_pushfstring(L, "%s.%s", removed.library, *name);
        lua_pushcclosure(L, notAvailable, 1);
        lua_setfield(L, -2, *name);
    }
}

void setField(lua_State* L, const char* library, const char* name, lua_CFunction f) {
    lua_getglobal(L, library);
    if (f)
        lua_pushcfunction(L, f);
    else
        lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// Only the preload table and the Lua text searcher stay; native files are never looked for.
void keepLuaSearchersOnly(lua_State* L) {
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    for (int i = static_cast<int>(lua_rawlen(L, -1)); i > 2; --i) {
        lua_pushnil(L);
        lua_rawseti(L, -2, i);
    }
    lua_pop(L, 2);
}

}  // namespace

void sandboxScripts(lua_State* L) {
    for (const Removed& removed : REMOVED) {
        lua_getglobal(L, removed.library);
        removeFunctions(L, removed);
        lua_pop(L, 1);
    }
    for (const char* stream : {"stdin", "stdout", "stderr"}) setField(L, "io", stream, nullptr);
    setField(L, "package", "cpath", nullptr);
    keepLuaSearchersOnly(L);
    setField(L, "io", "write", scriptWrite);
    setField(L, "math", "random", scriptRandom);
    setField(L, "math", "randomseed", scriptRandomseed);
    lua_pushcfunction(L, scriptPrint);
    lua_setglobal(L, "print");
}

void removeBindingGlobals(lua_State* L) {
    for (const char* name : {"class", "property", "super"}) {
        lua_pushstring(L, name);
        lua_pushcclosure(L, notAvailable, 1);
        lua_setglobal(L, name);
    }
}

}  // namespace zb
