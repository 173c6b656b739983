#pragma once
// The one rectangle the game draws as a shape: filled, with no outline.
#include <SFML/Graphics/RectangleShape.hpp>

namespace zb {

// position: the top left corner; size may be negative to grow left or up.
sf::RectangleShape flatRectangle(sf::Vector2f position, sf::Vector2f size, sf::Color fill);

}  // namespace zb
