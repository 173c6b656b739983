#include "zb/system/textchunks.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstdio>
#include <initializer_list>

namespace zb {

namespace {

const char* const TEXT_ONLY = "t";

// The first character after a UTF-8 byte-order mark, if there is one.
int firstCharacterAfterMark(std::FILE* in) {
    for (int mark : {0xEF, 0xBB, 0xBF}) {
        int c = std::fgetc(in);
        if (c != mark) return c;
    }
    return std::fgetc(in);
}

// Lua's own test: the first character, after the mark and a first line starting with '#', is the
// signature's. Lua names the file in its syntax errors but not when it refuses a binary chunk.
bool isPrecompiled(const char* file) {
    std::FILE* in = file ? std::fopen(file, "rb") : nullptr;
    if (!in) return false;
    int c = firstCharacterAfterMark(in);
    if (c == '#') {
        while (c != EOF && c != '\n') c = std::fgetc(in);
        c = std::fgetc(in);
    }
    std::fclose(in);
    return c == LUA_SIGNATURE[0];
}

// load(chunk [, source [, mode [, env]]]) with the mode set to text; upvalue 1 is Lua's load.
int textLoad(lua_State* L) {
    const int MODE = 3;
    if (lua_gettop(L) < MODE) lua_settop(L, MODE);
    lua_pushstring(L, TEXT_ONLY);
    lua_replace(L, MODE);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// loadfile(file [, mode [, env]]): the chunk, or nil and the message. The mode is always text;
// the file is not optional, since without one Lua would read standard input.
int textLoadfile(lua_State* L) {
    const char* file = luaL_checkstring(L, 1);
    const int env = lua_isnone(L, 3) ? 0 : 3;
    if (loadTextFile(L, file) != LUA_OK) {
        lua_pushnil(L);
        lua_insert(L, -2);
        return 2;
    }
    if (env) {
        lua_pushvalue(L, env);
        if (!lua_setupvalue(L, -2, 1)) lua_pop(L, 1);
    }
    return 1;
}

// dofile(file): runs the file's text chunk and returns what it returns; the file is required as
// for loadfile.
int textDofile(lua_State* L) {
    const char* file = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    if (loadTextFile(L, file) != LUA_OK) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - 1;
}

// package.searchers[2]: finds the module on package.path and loads it as text, with Lua's own
// messages; upvalue 1 is the package table.
int textSearcher(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_getfield(L, lua_upvalueindex(1), "searchpath");
    lua_pushstring(L, name);
    lua_getfield(L, lua_upvalueindex(1), "path");
    if (!lua_isstring(L, -1)) return luaL_error(L, LUA_QL("package.path") " must be a string");
    lua_call(L, 2, 2);
    if (lua_isnil(L, -2)) return 1;  // not found: the list of places tried
    lua_pop(L, 1);
    const char* file = lua_tostring(L, -1);
    if (luaL_loadfilex(L, file, TEXT_ONLY) != LUA_OK)
        return luaL_error(L, "error loading module " LUA_QS " from file " LUA_QS ":\n\t%s", name, file,
                          lua_tostring(L, -1));
    lua_pushstring(L, file);
    return 2;
}

// Sets global `name` to f; with `wrapped`, only where the global exists, and with its old value
// as f's upvalue.
void replaceGlobal(lua_State* L, const char* name, lua_CFunction f, bool wrapped) {
    int upvalues = 0;
    if (wrapped) {
        lua_getglobal(L, name);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            return;
        }
        upvalues = 1;
    }
    lua_pushcclosure(L, f, upvalues);
    lua_setglobal(L, name);
}

}  // namespace

void restrictToTextChunks(lua_State* L) {
    replaceGlobal(L, "load", textLoad, true);
    replaceGlobal(L, "loadstring", textLoad, true);
    replaceGlobal(L, "loadfile", textLoadfile, false);
    replaceGlobal(L, "dofile", textDofile, false);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, textSearcher, 1);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
}

int loadTextFile(lua_State* L, const char* file) {
    int status = luaL_loadfilex(L, file, TEXT_ONLY);
    if (status == LUA_ERRSYNTAX && isPrecompiled(file)) {
        lua_pushfstring(L, "%s: %s", file, lua_tostring(L, -1));
        lua_remove(L, -2);
    }
    return status;
}

}  // namespace zb
