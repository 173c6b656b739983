#pragma once
// The live keyboard and mouse state the game reads, behind a seam so tests can hold keys and
// buttons and place the pointer.
#include <functional>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Keyboard.hpp>
#include <SFML/Window/Mouse.hpp>

namespace xmas {

struct LiveInput {
    std::function<bool(sf::Keyboard::Key)> keyDown = [](sf::Keyboard::Key key) {
        return sf::Keyboard::isKeyPressed(key);
    };
    std::function<bool(sf::Mouse::Button)> buttonDown = [](sf::Mouse::Button button) {
        return sf::Mouse::isButtonPressed(button);
    };
    // Window pixels, origin at the top left.
    std::function<sf::Vector2i(const sf::Window&)> mousePosition = [](const sf::Window& window) {
        return sf::Mouse::getPosition(window);
    };
};

}  // namespace xmas
