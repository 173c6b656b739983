#pragma once
// Precompiled Lua chunks for the tests that check that scripts are loaded as text only.
extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <string>

namespace zbtest {

// The bytes Lua precompiles `source` to; empty when it does not parse.
inline std::string precompiled(const std::string& source) {
    lua_State* L = luaL_newstate();
    std::string chunk;
    if (luaL_loadbuffer(L, source.data(), source.size(), "=precompiled") == LUA_OK)
        lua_dump(
            L,
            [](lua_State*, const void* bytes, std::size_t size, void* out) {
                static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
                return 0;
            },
            &chunk);
    lua_close(L);
    return chunk;
}

}  // namespace zbtest
