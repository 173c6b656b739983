// Builds sprite maps from "sprite_map" tables and humanoid templates from "sprite_template"
// tables. A map names earlier sprites; a template names earlier maps and gets the fixed part tree.
extern "C" {
#include <lua.h>
}

#include <luabind/luabind.hpp>

#include "zb/logging/log.h"
#include "zb/renderer/definitionfields.h"
#include "zb/renderer/definitionloader.h"

namespace zb {

namespace {

// Where a part sits in the humanoid tree and whether a template must name it.
struct PartShape {
    const char* key;
    int part;
    bool required;
    std::int8_t parentPivot;
    std::int16_t numChildren;
    std::array<std::int16_t, CompositeSprite::MAX_CHILDREN> children;
};

// In fill order: with several faulty parts, the first in this order is reported.
const PartShape HUMANOID_PARTS[HP_COUNT] = {
    {"itmr", HP_ITMR, false, 0, 0, {}},       {"rarm", HP_RARM, true, 0, 1, {HP_ITMR}},
    {"head", HP_HEAD, true, 2, 0, {}},        {"itml", HP_ITML, false, 0, 0, {}},
    {"larm", HP_LARM, true, 1, 1, {HP_ITML}}, {"tors", HP_TORS, true, 0, 3, {HP_RARM, HP_LARM, HP_HEAD}},
    {"legs", HP_LEGS, true, 0, 1, {HP_TORS}},
};

void insertMode(const SpriteManager& sprites, SpriteMap& map, const luabind::object& key,
                const luabind::object& value) {
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(luabind::type(key)==LUA_TSTRING and luabind::type(value)==LUA_TSTRING)
        << "sprite_map.modes (key,value) pair isn't of type (string,string)";
    // clang-format on
    std::string skey = luabind::object_cast<std::string>(key);
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(skey.length() == 4) << "sprite_map.modes.key should be exactly four characters";
    // clang-format on
    unsigned spriteId = sprites.getSpriteId(luabind::object_cast<std::string>(value));
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(spriteId!=InvalidID) << "sprite_map registered before sprite";
    // clang-format on
    map[modeKey(skey)] = spriteId;
}

void fillPart(const SpriteManager& sprites, const DefinitionFields& def, const RawTable& components,
              const PartShape& shape, CompositeSprite::ChildSprite& child) {
    child.parentPivot = shape.parentPivot;
    child.index = static_cast<std::int16_t>(shape.part);
    child.numChildren = shape.numChildren;
    child.children = shape.children;
    std::string label = std::string("components.") + shape.key;
    if (!def.field(components, shape.key, label.c_str())) {
        if (shape.required)
            LOG_FATAL(log) << "Check failed: !true: sprite_template.components." << shape.key
                           << " doesn't exist but is required!";
        child.present = false;
        return;
    }
    unsigned id = sprites.getSpriteMapId(def.string(components, shape.key, label.c_str()));
    if (id != InvalidID) {
        child.modes = *sprites.spriteMaps().get(id);
    } else if (shape.required) {
        LOG_FATAL(log) << "Check failed: id!=InvalidID or !true: sprite_template.components." << shape.key
                       << " is not in sprite_map registry";
    } else {
        child.present = false;
    }
}

}  // namespace

void createCoreSpriteMap(SpriteManager& sprites, const boost::filesystem::path&,
                         const luabind::object& table) {
    if (luabind::type(table) != LUA_TTABLE) return;
    RawTable o = table;
    checkField("sprite_map", o, "name");
    checkField("sprite_map", o, "modes");
    DefinitionFields def{"sprite_map", ""};
    def.name = def.string(o, "name");
    LOG_INFO(log) << "Loading core sprite_map: " << def.name;
    luabind::object modes = o["modes"];
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(luabind::type(modes)==LUA_TTABLE) << "sprite_map.modes should be a table";
    // clang-format on
    SpriteMap map;
    for (luabind::raw_iterator it(modes), end; it != end; ++it) insertMode(sprites, map, it.key(), *it);
    sprites.addSpriteMap(def.name, map);
}

void createCoreSpriteTemplate(SpriteManager& sprites, const boost::filesystem::path&,
                              const luabind::object& table) {
    if (luabind::type(table) != LUA_TTABLE) return;
    RawTable o = table;
    checkField("sprite_template", o, "name");
    checkField("sprite_template", o, "type");
    DefinitionFields def{"sprite_template", ""};
    def.name = def.string(o, "name");
    LOG_INFO(log) << "Loading core sprite_template: " << def.name;
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(luabind::type(o["type"])==LUA_TNUMBER) << "sprite_template has invalid or no type";
    // clang-format on
    auto type = static_cast<std::uint32_t>(luabind::object_cast<int>(o["type"]));
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(type==CompositeSprite::HumanoidType) << "sprite_template has non humanoid type";
    // clang-format on
    checkField("sprite_template", o, "components");
    luabind::object components = o["components"];
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(components and luabind::type(components)==LUA_TTABLE)
        << "sprite_template.components is not a table";
    // clang-format on

    CompositeSprite composite;
    composite.type = type;
    composite.children.resize(HP_COUNT);
    for (const PartShape& shape : HUMANOID_PARTS)
        fillPart(sprites, def, components, shape, composite.children[shape.part]);
    sprites.addCompositeSprite(def.name, composite);
}

}  // namespace zb
