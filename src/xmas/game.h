#pragma once
#include <vector>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>

#include "zb/system/systembase.h"

namespace xmas {

// The game between start-up and shutdown; each frame step can be driven one at a time by tests.
class Game {
public:
    // Builds everything the game is made of into G (the window is already open).
    void startUp();
    // One whole frame: input, update passes, drawing, display.
    void frame();

    void handleEvent(const sf::Event& event);
    void updatePasses();
    void draw();

    // Scales the simulated step; starts at 1.
    double timeMultiplier = 1.0;

private:
    // The systems updated each pass, in their fixed order.
    std::vector<zb::ISystemBase*> mUpdateOrder;
};

}  // namespace xmas
