/*
 * Builds the texture on first use; a width of zero means it is not made yet.
 */
#include "zb/renderer/whitetexel.h"

#include <SFML/Graphics/Image.hpp>

namespace zb {

const sf::Texture& WhiteTexel::texture() {
    if (mTexture.getSize().x == 0) {
        sf::Image white;
        white.create(1, 1, sf::Color::White);
        mTexture.loadFromImage(white);
    }
    return mTexture;
}

}  // namespace zb
