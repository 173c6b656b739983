/*
 * Builds the shape by value; the outline colour is set too, but a thickness of zero draws none.
 */
#include "zb/renderer/flatrectangle.h"

namespace zb {

sf::RectangleShape flatRectangle(sf::Vector2f position, sf::Vector2f size, sf::Color fill) {
    sf::RectangleShape shape(size);
    shape.setPosition(position);
    shape.setFillColor(fill);
    shape.setOutlineThickness(0);
    shape.setOutlineColor(sf::Color::Black);
    return shape;
}

}  // namespace zb
