#pragma once
#include "zb/renderer/spritemanager.h"
#include "zb/system/luaspec.h"

namespace zb {

// Start-up: roots both managers at ./core/xmas, runs its main.lua through the Lua host and builds
// the sprites, sprite maps and templates the scripts defined. Once.
void loadAllResources(ResourceManager<sf::Texture>& textures, ResourceManager<LuaSpec>& luaSpecs,
                      SpriteManager& sprites);

}  // namespace zb
