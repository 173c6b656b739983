#include "zb/renderer/definitionfields.h"

extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "zb/logging/log.h"

namespace zb {

void DefinitionFields::expectType(const luabind::object& value, int luaType, const char* label) const {
    int actual = luabind::type(value);
    if (actual == luaType) return;
    lua_State* L = value.interpreter();
    LOG_FATAL(log) << kind << " \"" << name << "\" field \"" << label << "\" should be a "
                   << lua_typename(L, luaType) << ", not a " << lua_typename(L, actual);
}

int DefinitionFields::integer(const RawTable& table, const char* key, int fallback, const char* label) const {
    luabind::object value = table[key];
    if (!value) return fallback;
    expectType(value, LUA_TNUMBER, label ? label : key);
    return luabind::object_cast<int>(value);
}

float DefinitionFields::number(const RawTable& table, const char* key, float fallback,
                               const char* label) const {
    luabind::object value = table[key];
    if (!value) return fallback;
    expectType(value, LUA_TNUMBER, label ? label : key);
    return luabind::object_cast<float>(value);
}

bool DefinitionFields::boolean(const RawTable& table, const char* key, bool fallback,
                               const char* label) const {
    luabind::object value = table[key];
    if (luabind::type(value) == LUA_TNIL) return fallback;
    expectType(value, LUA_TBOOLEAN, label ? label : key);
    return luabind::object_cast<bool>(value);
}

std::string DefinitionFields::string(const RawTable& table, const char* key, const char* label) const {
    luabind::object value = table[key];
    expectType(value, LUA_TSTRING, label ? label : key);
    return luabind::object_cast<std::string>(value);
}

}  // namespace zb
