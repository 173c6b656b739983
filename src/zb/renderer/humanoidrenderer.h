#pragma once
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include "zb/renderer/compositespritesystem.h"
#include "zb/renderer/spritemanager.h"
#include "zb/renderer/spritesink.h"
#include "zb/renderer/texturemanager.h"

namespace zb {

// Draws the record's enabled parts, the far arm and item first (left_order when facing left,
// right_order otherwise), each with its anchor at (x, y) + (sx, sy) * its offset from the last
// pass 2; with showPivots a white square of side sx marks each drawn part's anchor. Returns the
// fixed box of 8 x 24 texture pixels at the root: ((int)x, (int)y, (int)(sx * 8), (int)(sy * 24)).
// A record without a template (not yet initialised) is fatal.
sf::IntRect renderHumanoidSpriteDriver(CompositeSpriteData& record, float x, float y, float sx, float sy,
                                       sf::RenderTarget& window, SpriteManager& sprites,
                                       ResourceManager<sf::Texture>& textures, bool showPivots);
// The same, sent to `sink`.
sf::IntRect renderHumanoidSpriteDriver(CompositeSpriteData& record, float x, float y, float sx, float sy,
                                       SpriteSink& sink, SpriteManager& sprites,
                                       ResourceManager<sf::Texture>& textures, bool showPivots);

// No longer supported: a call is fatal.
sf::IntRect renderCompositeSpriteDriver(CompositeSpriteDriver& driver, float x, float y, float scale,
                                        sf::RenderTarget& window, SpriteManager& sprites,
                                        ResourceManager<sf::Texture>& textures, bool showPivots);

}  // namespace zb
