// Loads the definition scripts below the working directory (core/main.lua, core/xmas/main.lua and
// whatever it loads) through the game's own loader, then exits 0. Any bad definition ends it with
// one FATAL line and status 1. The fuzz tests run it as a child so that a crash cannot hide.
#include <iostream>

#include "zb/logging/log.h"
#include "zb/renderer/loadallresources.h"
#include "zb/renderer/texturemanager.h"

int main() {
    zb::log = new cpplog::OstreamLogger(std::cout);
    zb::TextureManager textures;
    zb::LuaSpecManager luaSpecs("./?.lua");
    zb::SpriteManager sprites(&luaSpecs, &textures);
    zb::loadAllResources(textures, luaSpecs, sprites);
    LOG_INFO(zb::log) << "Definitions loaded";
    return 0;
}
