#pragma once
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/View.hpp>

namespace xmas {

// The target's default view at its current size: one unit is one pixel, origin at the top left.
// The library's own default view keeps the size the window was created with, so after a resize
// it would stretch everything drawn in it.
inline sf::View pixelView(const sf::RenderTarget& target) {
    sf::Vector2f size(target.getSize());
    return sf::View(sf::FloatRect(0.0f, 0.0f, size.x, size.y));
}

}  // namespace xmas
