#include "zb/system/textchunks.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <unistd.h>

#include <cstring>
#include <string>

#include "zb/system/regularfile.h"

namespace zb {

namespace {

const char* const TEXT_ONLY = "t";
// package.path's template separator and name mark, as Lua's loader library writes them.
const char PATH_SEPARATOR = ';';
const char* const PATH_MARK = "?";

// What Lua's own file loader hands the parser: the file without a UTF-8 byte-order mark and
// without a first line starting with '#', whose end is kept so that line numbers stay right (not
// in front of a precompiled chunk). `precompiled` tells whether it starts with the signature.
std::string chunkOfFile(const std::string& bytes, bool& precompiled) {
    const std::string mark = "\xEF\xBB\xBF";
    std::size_t at = bytes.compare(0, mark.size(), mark) == 0 ? mark.size() : 0;
    bool comment = at < bytes.size() && bytes[at] == '#';
    if (comment) {
        std::size_t end = bytes.find('\n', at);
        at = end == std::string::npos ? bytes.size() : end + 1;
    }
    precompiled = at < bytes.size() && bytes[at] == LUA_SIGNATURE[0];
    return (comment && !precompiled ? "\n" : "") + bytes.substr(at);
}

// package.searchpath(name, path [, sep [, rep]]) as Lua's, except that a file is found without
// opening it: Lua's own opens each candidate, and the open of a named pipe waits for a writer.
// Pushes the file name, or nil and the list of places tried.
int searchPath(lua_State* L, const char* name, const char* path, const char* sep, const char* dirsep) {
    if (*sep != '\0') name = luaL_gsub(L, name, sep, dirsep);
    luaL_Buffer tried;
    luaL_buffinit(L, &tried);
    for (const char* p = path;;) {
        while (*p == PATH_SEPARATOR) ++p;
        if (*p == '\0') break;
        const char* end = std::strchr(p, PATH_SEPARATOR);
        if (!end) end = p + std::strlen(p);
        std::string candidate(p, static_cast<std::size_t>(end - p));
        p = end;
        const char* file = luaL_gsub(L, candidate.c_str(), PATH_MARK, name);
        if (::access(file, R_OK) == 0) return 1;
        lua_pushfstring(L, "\n\tno file " LUA_QS, file);
        lua_remove(L, -2);
        luaL_addvalue(&tried);
    }
    luaL_pushresult(&tried);
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

// luaL_loadfilex(L, file, "t") on a regular file read without waiting.
int loadRegularTextFile(lua_State* L, const char* file, bool& precompiled) {
    FileBytes read = readRegularFile(file);
    if (!read.ok) {
        lua_pushstring(L, read.error.c_str());
        return LUA_ERRFILE;
    }
    std::string chunk = chunkOfFile(read.bytes, precompiled);
    std::string chunkName = std::string("@") + file;
    return luaL_loadbufferx(L, chunk.data(), chunk.size(), chunkName.c_str(), TEXT_ONLY);
}

int textSearchpath(lua_State* L) {
    return searchPath(L, luaL_checkstring(L, 1), luaL_checkstring(L, 2), luaL_optstring(L, 3, "."),
                      luaL_optstring(L, 4, LUA_DIRSEP));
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
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (!path) return luaL_error(L, LUA_QL("package.path") " must be a string");
    if (searchPath(L, name, path, ".", LUA_DIRSEP) == 2) return 1;  // not found: the list of places tried
    const char* file = lua_tostring(L, -1);
    bool precompiled = false;
    if (loadRegularTextFile(L, file, precompiled) != LUA_OK)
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
    lua_pushcfunction(L, textSearchpath);
    lua_setfield(L, -2, "searchpath");
    lua_getfield(L, -1, "searchers");
    lua_pushvalue(L, -2);
    lua_pushcclosure(L, textSearcher, 1);
    lua_rawseti(L, -2, 2);
    lua_pop(L, 2);
}

int loadTextFile(lua_State* L, const char* file) {
    bool precompiled = false;
    int status = loadRegularTextFile(L, file, precompiled);
    // Lua names the file in its syntax errors but not when it refuses a binary chunk.
    if (status == LUA_ERRSYNTAX && precompiled) {
        lua_pushfstring(L, "%s: %s", file, lua_tostring(L, -1));
        lua_remove(L, -2);
    }
    return status;
}

}  // namespace zb
