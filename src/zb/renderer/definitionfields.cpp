/*
 * Reads definition fields in two guarded steps: the field's dotted name must be in a fixed, sorted
 * list, then the value must have the expected Lua type. The typed readers all go through field()
 * for the first step and expectType() for the second, and both stop the program with a message on
 * failure. The list is built once, on first use, and is shared by the loader's checks and by
 * callers that ask for the names.
 */
#include "zb/renderer/definitionfields.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>
#include <luabind/luabind.hpp>

#include "zb/logging/log.h"

namespace zb {

namespace {

// Takes the list by value and hands it back longer by eight, so "sprite.frame" adds
// "sprite.frame.p0x" up to "sprite.frame.p3y".
std::vector<std::string> withPivots(const std::string& table, std::vector<std::string> fields) {
    for (const char* pivot : {"p0x", "p0y", "p1x", "p1y", "p2x", "p2y", "p3x", "p3y"})
        fields.push_back(table + "." + pivot);
    return fields;
}

std::vector<std::string> listFields() {
    std::vector<std::vector<std::string>> tables = {
        {"sprite.name", "sprite.copy_sprite", "sprite.transform", "sprite.sprite_sheet", "sprite.width",
         "sprite.height", "sprite.orientable", "sprite.pivots", "sprite.animated", "sprite.duration",
         "sprite.loop", "sprite.frame", "sprite.frames", "sprite.framestrip"},
        withPivots("sprite.frame",
                   {"sprite.frame.x", "sprite.frame.y", "sprite.frame.ax", "sprite.frame.ay"}),
        withPivots("sprite.frames", {"sprite.frames.x", "sprite.frames.y", "sprite.frames.dx",
                                     "sprite.frames.dy", "sprite.frames.ax", "sprite.frames.ay"}),
        withPivots("sprite.framestrip",
                   {"sprite.framestrip.num", "sprite.framestrip.x", "sprite.framestrip.y",
                    "sprite.framestrip.ax", "sprite.framestrip.ay", "sprite.framestrip.vertical"}),
        {"sprite_map.name", "sprite_map.modes"},
        {"sprite_template.name", "sprite_template.type", "sprite_template.components",
         "sprite_template.components.itmr", "sprite_template.components.rarm",
         "sprite_template.components.head", "sprite_template.components.itml",
         "sprite_template.components.larm", "sprite_template.components.tors",
         "sprite_template.components.legs"},
    };
    // The groups are joined and then sorted as one, because isDefinitionField searches by halves
    // and would miss names in an unsorted list.
    std::vector<std::string> all;
    for (const auto& table : tables) all.insert(all.end(), table.begin(), table.end());
    std::sort(all.begin(), all.end());
    return all;
}

// A read of a field missing here is a fault of the loader, not of the data.
void expectListed(const char* kind, const char* label) {
    if (!isDefinitionField(kind, label))
        LOG_FATAL(log) << "the definition loader reads \"" << kind << "." << label
                       << "\", which is not in its field list";
}

}  // namespace

const std::vector<std::string>& definitionFieldNames() {
    static const std::vector<std::string> names = listFields();
    return names;
}

// Joins kind and label with a dot before searching: "sprite" and "frames.dx" look for
// "sprite.frames.dx".
bool isDefinitionField(const char* kind, const std::string& label) {
    const auto& names = definitionFieldNames();
    return std::binary_search(names.begin(), names.end(), std::string(kind) + "." + label);
}

luabind::object DefinitionFields::field(const RawTable& table, const char* key, const char* label) const {
    // The label, not the key, is checked when there is one: key "dx" alone would look for
    // "sprite.dx", which is not listed.
    expectListed(kind, label ? label : key);
    return table[key];
}

void DefinitionFields::expectType(const luabind::object& value, int luaType, const char* label) const {
    int actual = luabind::type(value);
    // Types must match exactly and nothing is converted, so the string "12" in a number field is
    // fatal.
    if (actual == luaType) return;
    lua_State* L = value.interpreter();
    LOG_FATAL(log) << kind << " \"" << name << "\" field \"" << label << "\" should be a "
                   << lua_typename(L, luaType) << ", not a " << lua_typename(L, actual);
}

int DefinitionFields::integer(const RawTable& table, const char* key, int fallback, const char* label) const {
    luabind::object value = field(table, key, label);
    // Both nil and false count as absent here, so false gives the fallback and not a type error.
    if (!value) return fallback;
    expectType(value, LUA_TNUMBER, label ? label : key);
    return luabind::object_cast<int>(value);
}

float DefinitionFields::number(const RawTable& table, const char* key, float fallback,
                               const char* label) const {
    luabind::object value = field(table, key, label);
    if (!value) return fallback;
    expectType(value, LUA_TNUMBER, label ? label : key);
    return luabind::object_cast<float>(value);
}

bool DefinitionFields::boolean(const RawTable& table, const char* key, bool fallback,
                               const char* label) const {
    luabind::object value = field(table, key, label);
    // Only nil gives the fallback. Testing the value itself, as the number readers do, would turn
    // an explicit false into the fallback, which may be true.
    if (luabind::type(value) == LUA_TNIL) return fallback;
    expectType(value, LUA_TBOOLEAN, label ? label : key);
    return luabind::object_cast<bool>(value);
}

std::string DefinitionFields::string(const RawTable& table, const char* key, const char* label) const {
    luabind::object value = field(table, key, label);
    // There is no fallback for strings: an absent field reaches this check as nil and is fatal.
    expectType(value, LUA_TSTRING, label ? label : key);
    return luabind::object_cast<std::string>(value);
}

}  // namespace zb
