#pragma once
// The definition loader: builds the sprite model from the tables the resource scripts registered.
// Every value of a table is checked here, where it crosses into C++; a bad one is fatal, naming
// the kind of definition and the field. Only this side of the sprite manager includes luabind.
#include <boost/filesystem/path.hpp>
#include <luabind/object.hpp>

#include "zb/renderer/spritemanager.h"
#include "zb/system/rawtable.h"

namespace zb {

// A field is present unless it is nil or false; a missing one is fatal, naming the kind and field.
void checkField(const char* kind, const RawTable& table, const char* field);

// Each builds one definition from a "sprite", "sprite_map" or "sprite_template" table, read raw,
// and registers it in `sprites`. The script path is not used.
void createCoreSprite(SpriteManager& sprites, const boost::filesystem::path& scriptPath,
                      const luabind::object& table);
void createCoreSpriteMap(SpriteManager& sprites, const boost::filesystem::path& scriptPath,
                         const luabind::object& table);
void createCoreSpriteTemplate(SpriteManager& sprites, const boost::filesystem::path& scriptPath,
                              const luabind::object& table);

}  // namespace zb
