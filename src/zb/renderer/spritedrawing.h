#pragma once
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>

#include "zb/renderer/spriteframe.h"

namespace zb {

// Draws the picture with its anchor at (x, y), scaled by (sx, sy) from texture pixels to view
// units, mirrored as the sprite's flip bits say. A mirrored picture is read backwards from the
// sheet, so its anchor stays in the mirrored picture's own coordinates, as mirrored copies store it.
void drawPicture(sf::RenderTarget& target, const sf::Texture& texture, const SpritePicture& picture,
                 std::uint32_t flip, float x, float y, float sx, float sy);

// The sheet rectangle read for a picture with these flip bits: a mirrored axis runs backwards.
inline sf::IntRect mirroredRect(sf::IntRect rect, std::uint32_t flip) {
    if (flip & Sprite::FLIP_X) rect = sf::IntRect(rect.left + rect.width, rect.top, -rect.width, rect.height);
    if (flip & Sprite::FLIP_Y)
        rect = sf::IntRect(rect.left, rect.top + rect.height, rect.width, -rect.height);
    return rect;
}

}  // namespace zb
