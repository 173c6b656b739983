/*
 * Raw table reads, and a scoped collector stop that remembers whether the collector was running.
 */
#include "zb/system/rawtable.h"

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

namespace zb {

luabind::object RawTable::operator[](const char* key) const {
    lua_State* L = mValue.interpreter();
    if (luabind::type(mValue) == LUA_TTABLE) return luabind::rawget(mValue, key);
    // Passing nil through the stack gives the result L as its interpreter.
    lua_pushnil(L);
    luabind::object nil(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    return nil;
}

CollectorPause::CollectorPause(lua_State* L) : mState(L), mWasRunning(L && lua_gc(L, LUA_GCISRUNNING, 0)) {
    if (mState) lua_gc(mState, LUA_GCSTOP, 0);
}

CollectorPause::~CollectorPause() {
    // A pause nested in another saw the collector stopped, so it leaves it stopped.
    if (mWasRunning) lua_gc(mState, LUA_GCRESTART, 0);
}

}  // namespace zb
