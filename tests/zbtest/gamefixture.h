#pragma once
// The real game in this process, in a real window on the test display, stepped frame by frame
// with synthetic events, held keys and buttons and a placed pointer.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "xmas/game.h"
#include "xmas/globals.h"
#include "xmas/window.h"
#include "zb/system/attreg.h"

namespace zbtest {

class GameFixture : public ::testing::Test {
public:
    // shift: whether a shift key was down at the press.
    static sf::Event keyPress(sf::Keyboard::Key key, bool shift = false) {
        sf::Event e;
        e.type = sf::Event::KeyPressed;
        e.key = {key, false, false, shift, false};
        return e;
    }
    static sf::Event button(sf::Event::EventType type, sf::Mouse::Button which) {
        sf::Event e;
        e.type = type;
        e.mouseButton = {which, 0, 0};
        return e;
    }
    static sf::Event closed() {
        sf::Event e;
        e.type = sf::Event::Closed;
        return e;
    }

protected:
    void SetUp() override {
        zb::log = new cpplog::OstreamLogger(logText);
        xmas::G = new xmas::Globals;
        xmas::G->window = std::make_shared<sf::RenderWindow>();
        xmas::createGameWindow(*xmas::G->window);
        xmas::LiveInput input;
        input.keyDown = [this](sf::Keyboard::Key key) { return heldKeys.count(key) > 0; };
        input.buttonDown = [this](sf::Mouse::Button button) { return heldButtons.count(button) > 0; };
        input.mousePosition = [this](const sf::Window&) { return mouse; };
        game = std::make_unique<xmas::Game>(input);
        game->startUp();
    }

    void TearDown() override { xmas::shutDown(std::move(game)); }

    void step(std::vector<sf::Event> events = {}) { game->step(events); }

    // Dismisses the story screen with a key the game ignores.
    void startPlaying() { step({keyPress(sf::Keyboard::F12)}); }

    zb::Entity& player() { return *xmas::G->entitySystem->lookup(game->state().playerEntity); }
    const zb::AttReg& att() const { return *zb::AttReg::sAttReg; }
    xmas::LoopState& state() { return game->state(); }

    std::ostringstream logText;
    std::set<sf::Keyboard::Key> heldKeys;
    std::set<sf::Mouse::Button> heldButtons;
    sf::Vector2i mouse{400, 300};
    std::unique_ptr<xmas::Game> game;
};

}  // namespace zbtest
