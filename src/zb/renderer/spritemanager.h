#pragma once
// Owns the sprites, sprite maps and composite templates built from the recorded Lua definitions.
// They are built once, in registration order, so a definition can name only earlier ones; after
// that they are only read.
#include <boost/filesystem/path.hpp>
#include <luabind/object.hpp>
#include <string>

#include "zb/renderer/compositesprite.h"
#include "zb/renderer/sprite.h"
#include "zb/renderer/spritemap.h"
#include "zb/renderer/texturemanager.h"
#include "zb/system/luaspec.h"
#include "zb/system/registry.h"

namespace zb {

struct DefinitionFields;
struct PartShape;

// A field is present unless it is nil or false; a missing one is fatal, naming the kind and field.
void checkField(const char* kind, const luabind::object& table, const char* field);

class SpriteManager {
public:
    using path = boost::filesystem::path;

    // Neither manager is owned; both must outlive this.
    SpriteManager(ResourceManager<LuaSpec>* luaSpecManager, ResourceManager<sf::Texture>* textureManager);

    // Builds every recorded definition in registration order. Once, at start-up.
    void load();

    void createCoreSprite(const path& scriptPath, const luabind::object& table);
    void createCoreSpriteMap(const path& scriptPath, const luabind::object& table);
    void createCoreSpriteTemplate(const path& scriptPath, const luabind::object& table);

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

private:
    void copySprite(const DefinitionFields& def, const luabind::object& table);
    void createAnimatedSprite(const DefinitionFields& def, const luabind::object& table,
                              std::uint32_t texture, std::int16_t width, std::int16_t height,
                              std::int8_t numPivots);
    void createStaticSprite(const DefinitionFields& def, const luabind::object& table, std::uint32_t texture,
                            std::int16_t width, std::int16_t height, std::int8_t numPivots);
    std::uint32_t sheetTexture(const std::string& sheet);
    void fillPart(const DefinitionFields& def, const luabind::object& components, const PartShape& shape,
                  CompositeSprite::ChildSprite& child);

    Registry<Sprite> mSprites;
    Registry<SpriteMap> mSpriteMaps;
    Registry<CompositeSprite> mCompositeSprites;
    ResourceManager<LuaSpec>* mLuaSpecManager;
    ResourceManager<sf::Texture>* mTextureManager;
};

}  // namespace zb
