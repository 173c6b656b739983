#pragma once
// The record through which main owns every long-lived object. Members are released in reverse
// declaration order when the record is deleted: the camera first, the window last.
#include <memory>

#include <SFML/Graphics/RenderWindow.hpp>

#include "xmas/controller/zorbincontroller.h"
#include "xmas/xmasworld.h"
#include "zb/physics/physicssystem.h"
#include "zb/renderer/compositespritesystem.h"
#include "zb/renderer/rendersystem.h"
#include "zb/renderer/spritemanager.h"
#include "zb/renderer/spritesystem.h"
#include "zb/renderer/texturemanager.h"
#include "zb/system/entitysystem.h"
#include "zb/world/camera.h"

namespace xmas {

struct Globals {
    std::shared_ptr<sf::RenderWindow> window;
    std::shared_ptr<zb::ResourceManager<sf::Texture>> textureManager;
    std::shared_ptr<zb::ResourceManager<zb::LuaSpec>> luaSpecManager;
    std::shared_ptr<zb::SpriteManager> spriteManager;
    std::shared_ptr<zb::EntitySystem> entitySystem;
    std::shared_ptr<zb::SpriteSystem> spriteSystem;
    std::shared_ptr<zb::PhysicsSystem> physicsSystem;
    std::shared_ptr<zb::CompositeSpriteSystem> compositeSpriteSystem;
    std::shared_ptr<zb::RenderSystem> renderSystem;
    std::shared_ptr<ZorbinController> controller;
    std::shared_ptr<XmasWorld> world;
    std::shared_ptr<zb::Camera> camera;
    int moonbugsCaught = 0;
};

extern Globals* G;

// Start-up entry of the resource scripts: roots the managers in G at ./core/xmas, runs its
// main.lua and builds every sprite, sprite map and template it defines.
void loadAllResources();

}  // namespace xmas
