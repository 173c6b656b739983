#pragma once
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

namespace zb {

// The smallest view-aligned box around the part of the current view that the target shows, in
// view units.
sf::FloatRect visibleArea(const sf::RenderTarget& target);

}  // namespace zb
