#include "xmas/game.h"

#include <memory>

#include "xmas/frameloop.h"
#include "xmas/globals.h"

namespace xmas {

void Game::startUp() { G->entitySystem = std::make_shared<zb::EntitySystem>(); }

void Game::frame() {
    sf::Event event;
    while (G->window->pollEvent(event)) handleEvent(event);
    updatePasses();
    draw();
    G->window->display();
}

void Game::handleEvent(const sf::Event& event) {
    if (event.type == sf::Event::Closed) G->window->close();
}

void Game::updatePasses() { runUpdatePasses(mUpdateOrder, timeMultiplier * FRAME_STEP); }

void Game::draw() { G->window->clear(sf::Color(10, 14, 40)); }

}  // namespace xmas
