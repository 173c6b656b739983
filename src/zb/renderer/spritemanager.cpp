/*
 * Checks the two borrowed resource managers and resolves sheet names to texture ids.
 */
#include "zb/renderer/spritemanager.h"

#include "zb/logging/log.h"

namespace zb {

SpriteManager::SpriteManager(ResourceManager<LuaSpec>* luaSpecManager,
                             ResourceManager<sf::Texture>* textureManager)
    : mLuaSpecManager(luaSpecManager), mTextureManager(textureManager) {
    CHECK(mLuaSpecManager) << "WTF";
    CHECK(mTextureManager) << "WTF";
}

std::uint32_t SpriteManager::sheetTexture(const std::string& sheet) {
    // Looking the name up first lets sprites cut from one sheet share a texture id.
    unsigned id = mTextureManager->getId(sheet);
    return id != InvalidID ? id : mTextureManager->add(sheet);
}

}  // namespace zb
