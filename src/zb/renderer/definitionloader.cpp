/*
 * Builds the sprite model by walking the specs the Lua side collected and handing each table to
 * the builder its type string selects.
 */
#include "zb/renderer/definitionloader.h"

#include "zb/logging/log.h"
#include "zb/renderer/definitionfields.h"
#include "zb/system/luaspec.h"

namespace zb {

void checkField(const char* kind, const RawTable& o, const char* field) {
    // The value is dropped; this read is made for its check that the field is listed.
    DefinitionFields{kind, ""}.field(o, field);
    CHECK(o[field]) << kind << " expected \"" << field << "\" field";
}

void SpriteManager::load() {
    // Building reads the tables but runs no Lua code: no finaliser may start halfway through.
    CollectorPause pause(mLuaSpecManager->getLuaState());
    for (const auto& owned : mLuaSpecManager->getAllResources()) {
        const LuaSpec* spec = owned.get();
        cpplog::FatalNote note([spec] { logDefinitionOrigin(spec->type, spec->name, spec->origin); });
        // A spec of another type matches no branch and is passed over without a message.
        if (spec->type == "sprite")
            createCoreSprite(*this, spec->path, spec->table);
        else if (spec->type == "sprite_map")
            createCoreSpriteMap(*this, spec->path, spec->table);
        else if (spec->type == "sprite_template")
            createCoreSpriteTemplate(*this, spec->path, spec->table);
    }
}

}  // namespace zb
