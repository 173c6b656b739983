#pragma once
// Typed reads of definition-table fields where they cross into C++, raw: a table's metatable is
// never consulted. A field is present unless it is nil or false. A present value of the wrong Lua type is
// fatal with a line naming the kind of definition, its name and the field, instead of the binding library's
// anonymous cast error.
#include <luabind/object.hpp>
#include <string>
#include <vector>

#include "zb/system/rawtable.h"

namespace zb {

// Every field of a definition table that the loader reads, as kind and label joined by a dot:
// "sprite.width", "sprite.frames.dx", "sprite_template.components.legs". The loader reads fields
// through checkField and DefinitionFields only, which refuse any other, and the modding guide
// (docs/modding.md) names each of them.
const std::vector<std::string>& definitionFieldNames();
bool isDefinitionField(const char* kind, const std::string& label);

struct DefinitionFields {
    const char* kind;  // "sprite", "sprite_map", "sprite_template"
    std::string name;  // the definition's "name"

    // `label` is the field as the message shows it, e.g. "frames.dx"; defaults to `key`.
    int integer(const RawTable& table, const char* key, int fallback, const char* label = nullptr) const;
    float number(const RawTable& table, const char* key, float fallback, const char* label = nullptr) const;
    bool boolean(const RawTable& table, const char* key, bool fallback, const char* label = nullptr) const;
    std::string string(const RawTable& table, const char* key, const char* label = nullptr) const;

    // The value of a listed field, present or not.
    luabind::object field(const RawTable& table, const char* key, const char* label = nullptr) const;

    // Fatal unless the value has the Lua type `luaType` (LUA_TNUMBER, ...).
    void expectType(const luabind::object& value, int luaType, const char* label) const;
};

}  // namespace zb
