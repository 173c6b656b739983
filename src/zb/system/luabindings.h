#pragma once
// Entity scripting functions for a Lua state: register_entity and register_attribute_<type>(name,
// default [, doc]). The resource scripts run without them.
#include <boost/filesystem/path.hpp>

struct lua_State;

namespace zb {

void loadLuaBindings(lua_State* L);

// Logs that a watched file changed; handy as a watcher callback while debugging.
void debugFileChangeLogger(const boost::filesystem::path& path);

}  // namespace zb
