/*
 * Sets both root paths before main.lua is loaded, then builds sprites from the definitions that
 * loading it has registered.
 */
#include "zb/renderer/loadallresources.h"

namespace zb {

void loadAllResources(ResourceManager<sf::Texture>& textures, ResourceManager<LuaSpec>& luaSpecs,
                      SpriteManager& sprites) {
    boost::filesystem::path root = boost::filesystem::path(".") / "core" / "xmas";
    textures.setRootPath(root);
    luaSpecs.setRootPath(root);
    luaSpecs.load("main.lua");
    sprites.load();
}

}  // namespace zb
