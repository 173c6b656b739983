#pragma once
// Boots the Lua host on a temporary root whose main script holds the definitions under test, then
// builds them: the path a definition takes at start-up, minus the fixed data folder.
#include <memory>
#include <string>

#include "zb/renderer/spritemanager.h"
#include "zbtest/glcontext.h"
#include "zbtest/scriptroot.h"

namespace zbtest {

struct Definitions {
    std::unique_ptr<GlContext> gl = std::make_unique<GlContext>();
    std::unique_ptr<zb::TextureManager> textures;
    std::unique_ptr<zb::LuaSpecManager> specs;
    std::unique_ptr<zb::SpriteManager> sprites;
};

// Sheets named by the scripts are read below root/res; "s.png" (64 x 64) is always there.
inline Definitions loadDefinitions(const ScriptRoot& root, const std::string& mainScript) {
    root.png("res/s.png", 64, 64, sf::Color::White);
    Definitions d;
    d.textures = std::make_unique<zb::TextureManager>();
    d.textures->setRootPath(root.res());
    d.specs = root.boot(mainScript);
    d.sprites = std::make_unique<zb::SpriteManager>(d.specs.get(), d.textures.get());
    d.sprites->load();
    return d;
}

}  // namespace zbtest
