#pragma once
// Reading script tables from C++ without running any Lua code. Lua here is built as C, so a Lua
// error inside a C++ frame would longjmp past its destructors. Indexing a table can run Lua code
// in two ways: a metamethod (__index of a "strict" table) and the collector's finalisers, which
// any allocation may start. Reads through RawTable run no metamethod, and while a CollectorPause
// lives the collector takes no step, so no finaliser runs either.
#include <luabind/object.hpp>

struct lua_State;

namespace zb {

// A value that is indexed raw. Indexing anything but a table gives nil, where Lua
// itself would raise.
class RawTable {
public:
    // Implicit: every table the loader reads is a RawTable.
    RawTable(const luabind::object& value) : mValue(value) {}

    luabind::object operator[](const char* key) const;
    const luabind::object& value() const { return mValue; }
    lua_State* interpreter() const { return mValue.interpreter(); }

private:
    luabind::object mValue;
};

// Stops the collector of L's state for its lifetime, and restarts it if it was running. No state
// (a manager not booted yet) is nothing to pause.
class CollectorPause {
public:
    explicit CollectorPause(lua_State* L);
    ~CollectorPause();
    CollectorPause(const CollectorPause&) = delete;
    CollectorPause& operator=(const CollectorPause&) = delete;

private:
    lua_State* mState;
    bool mWasRunning;
};

}  // namespace zb
