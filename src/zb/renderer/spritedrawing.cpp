/*
 * Draws one picture immediately, through a temporary sf::Sprite.
 */
#include "zb/renderer/spritedrawing.h"

#include <SFML/Graphics/Sprite.hpp>

namespace zb {

void drawPicture(sf::RenderTarget& target, const sf::Texture& texture, const SpritePicture& picture,
                 std::uint32_t flip, float x, float y, float sx, float sy) {
    // A negative rect size reverses only the texture coordinates; SFML sizes the quad by absolute
    // values.
    sf::Sprite sprite(texture, mirroredRect(picture.rect, flip));
    sprite.setOrigin(picture.ax, picture.ay);
    sprite.setPosition(x, y);
    sprite.setScale(sx, sy);
    target.draw(sprite);
}

}  // namespace zb
