#pragma once
// The reading shares of the game's sprites against the backdrops, and the least share each kind
// of sprite must reach: Zorbin's parts and the moonbug 95 %, the net (thin by nature) 80 %.
#include <SFML/Graphics/Image.hpp>
#include <string>
#include <vector>

#include "backdrops.h"
#include "edgereading.h"
#include "zb/renderer/spritemanager.h"

namespace art {

enum class Kind { Zorbin, Net, Moonbug, Scenery };

const char* kindName(Kind kind);
// 0 for scenery, which is shown but not held to a share.
double leastShare(Kind kind);

struct SpriteReading {
    std::string name;
    Kind kind;
    int frames;
    std::vector<EdgeCount> counts;  // one per backdrop, over all the sprite's frames
};

// Every frame of a sprite as the renderers show it: cut from its sheet, mirrored when flipped.
std::vector<sf::Image> framesOf(const zb::Sprite& sprite, zb::TextureManager& textures);

// Every registered sprite, in registration order. The kind comes from the definitions: a sprite
// that a mode of zorbin_santa_template's parts shows is Zorbin's, one that weapon_net shows is the
// net's, moonbug_flying is the moonbug.
std::vector<SpriteReading> readSprites(zb::SpriteManager& sprites, zb::TextureManager& textures,
                                       const std::vector<Backdrop>& backdrops);

}  // namespace art
