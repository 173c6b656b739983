/*
 * Turns one sprite picture into one SFML draw call, mirroring through the texture rectangle so
 * that origin and scale keep their plain values.
 */
#include "zb/renderer/spritedrawing.h"

#include <SFML/Graphics/Sprite.hpp>

namespace zb {

sf::IntRect mirroredRect(sf::IntRect rect, std::uint32_t flip) {
    // A rect with left 16 and width 8 becomes left 24 and width -8: the same texels, read from
    // right to left.
    if (flip & Sprite::FLIP_X) rect = sf::IntRect(rect.left + rect.width, rect.top, -rect.width, rect.height);
    if (flip & Sprite::FLIP_Y)
        rect = sf::IntRect(rect.left, rect.top + rect.height, rect.width, -rect.height);
    return rect;
}

void drawPicture(sf::RenderTarget& target, const sf::Texture& texture, const SpritePicture& picture,
                 std::uint32_t flip, float x, float y, float sx, float sy) {
    sf::Sprite sprite(texture, mirroredRect(picture.rect, flip));
    sprite.setOrigin(picture.ax, picture.ay);
    sprite.setPosition(x, y);
    sprite.setScale(sx, sy);
    target.draw(sprite);
}

}  // namespace zb
