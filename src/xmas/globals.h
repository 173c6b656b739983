#pragma once
// The record through which main owns every long-lived object. Members are released in reverse
// declaration order when the record is deleted: the camera first, the window last.
#include <memory>

#include <SFML/Graphics/RenderWindow.hpp>

#include "zb/system/entitysystem.h"

namespace xmas {

struct Globals {
    std::shared_ptr<sf::RenderWindow> window;
    std::shared_ptr<zb::EntitySystem> entitySystem;
    int moonbugsCaught = 0;
};

extern Globals* G;

}  // namespace xmas
