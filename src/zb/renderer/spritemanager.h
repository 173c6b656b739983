#pragma once
// Owns the sprites, sprite maps and composite templates built from the recorded Lua definitions.
// They are built once, in registration order, so a definition can name only earlier ones; after
// that they are only read. The builders that read the Lua tables are the definition loader's
// (definitionloader.h): this header, and everything that draws sprites, stays clear of Lua.
#include <cstdint>
#include <string>

#include "zb/renderer/compositesprite.h"
#include "zb/renderer/sprite.h"
#include "zb/renderer/spritemap.h"
#include "zb/renderer/texturemanager.h"
#include "zb/system/registry.h"
#include "zb/system/resourcemanager.h"

namespace zb {

struct LuaSpec;

class SpriteManager {
public:
    // Neither manager is owned; both must outlive this.
    SpriteManager(ResourceManager<LuaSpec>* luaSpecManager, ResourceManager<sf::Texture>* textureManager);

    // Builds every recorded definition in registration order, through the definition loader (whose
    // file defines this). Once, at start-up.
    void load();

    // Null / InvalidID when absent.
    Sprite* getSprite(unsigned id) { return mSprites.get(id); }
    unsigned getSpriteId(const std::string& name) const { return mSprites.find(name); }
    SpriteMap* getSpriteMap(unsigned id) { return mSpriteMaps.get(id); }
    unsigned getSpriteMapId(const std::string& name) const { return mSpriteMaps.find(name); }
    CompositeSprite* getCompositeSprite(unsigned id) { return mCompositeSprites.get(id); }
    unsigned getCompositeSpriteId(const std::string& name) const { return mCompositeSprites.find(name); }

    const Registry<Sprite>& sprites() const { return mSprites; }
    const Registry<SpriteMap>& spriteMaps() const { return mSpriteMaps; }
    const Registry<CompositeSprite>& compositeSprites() const { return mCompositeSprites; }

    // Where the definition builders register what they built; each returns the new id.
    unsigned addSprite(const std::string& name, const Sprite& sprite) { return mSprites.add(name, sprite); }
    unsigned addSpriteMap(const std::string& name, const SpriteMap& map) {
        return mSpriteMaps.add(name, map);
    }
    unsigned addCompositeSprite(const std::string& name, const CompositeSprite& composite) {
        return mCompositeSprites.add(name, composite);
    }

    // The texture id of a sprite sheet, loading it below the texture root on first use.
    std::uint32_t sheetTexture(const std::string& sheet);

private:
    Registry<Sprite> mSprites;
    Registry<SpriteMap> mSpriteMaps;
    Registry<CompositeSprite> mCompositeSprites;
    ResourceManager<LuaSpec>* mLuaSpecManager;
    ResourceManager<sf::Texture>* mTextureManager;
};

}  // namespace zb
