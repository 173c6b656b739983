#include "zb/renderer/spritemanager.h"

#include "zb/logging/log.h"

namespace zb {

void checkField(const char* kind, const luabind::object& o, const char* field) {
    CHECK(o[field]) << kind << " expected \"" << field << "\" field";
}

SpriteManager::SpriteManager(ResourceManager<LuaSpec>* luaSpecManager,
                             ResourceManager<sf::Texture>* textureManager)
    : mLuaSpecManager(luaSpecManager), mTextureManager(textureManager) {
    CHECK(mLuaSpecManager) << "WTF";
    CHECK(mTextureManager) << "WTF";
}

void SpriteManager::load() {
    for (const auto& owned : mLuaSpecManager->getAllResources()) {
        const LuaSpec* spec = owned.get();
        cpplog::FatalNote note([spec] { logDefinitionOrigin(spec->type, spec->name, spec->origin); });
        if (spec->type == "sprite")
            createCoreSprite(spec->path, spec->table);
        else if (spec->type == "sprite_map")
            createCoreSpriteMap(spec->path, spec->table);
        else if (spec->type == "sprite_template")
            createCoreSpriteTemplate(spec->path, spec->table);
    }
}

}  // namespace zb
