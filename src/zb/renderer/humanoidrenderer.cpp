#include "zb/renderer/humanoidrenderer.h"

#include "zb/logging/log.h"
#include "zb/renderer/flatrectangle.h"
#include "zb/renderer/spriteframe.h"

namespace zb {

namespace {

using SubDriver = CompositeSpriteDriver::SubDriver;

// A mode the map lacks shows sprite 0; the map itself is left as it is.
unsigned spriteIdFor(const SubDriver& s, const CompositeSprite& cs) {
    const SpriteMap& map = s.spriteMap(cs);
    auto entry = map.find(s.mode);
    return entry == map.end() ? 0 : entry->second;
}

void drawAnchorMarker(SpriteSink& sink, float x, float y, float side) {
    sink.drawable(flatRectangle(sf::Vector2f(x, y), sf::Vector2f(side, side), sf::Color(255, 255, 255, 255)));
}

void drawPart(const SubDriver& s, const CompositeSprite& cs, float x, float y, float sx, float sy,
              SpriteSink& sink, SpriteManager& sprites, ResourceManager<sf::Texture>& textures,
              bool showPivots) {
    const Sprite* sprite = sprites.getSprite(spriteIdFor(s, cs));
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(sprite!=NULL);
    // clang-format on
    SpritePicture picture;
    // A frameless animation has nothing to show.
    if (!pictureOf(*sprite, s.frame, picture)) return;
    const sf::Texture* tex = textures.get(picture.texture);
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(tex!=NULL);
    // clang-format on
    float px = x + sx * static_cast<float>(s.x), py = y + sy * static_cast<float>(s.y);
    sink.picture(*tex, picture, sprite->flip, px, py, sx, sy);
    if (showPivots) drawAnchorMarker(sink, px, py, sx);
}

}  // namespace

sf::IntRect renderHumanoidSpriteDriver(CompositeSpriteData& record, float x, float y, float sx, float sy,
                                       sf::RenderTarget& window, SpriteManager& sprites,
                                       ResourceManager<sf::Texture>& textures, bool showPivots) {
    TargetSink sink(window);
    return renderHumanoidSpriteDriver(record, x, y, sx, sy, sink, sprites, textures, showPivots);
}

sf::IntRect renderHumanoidSpriteDriver(CompositeSpriteData& record, float x, float y, float sx, float sy,
                                       SpriteSink& sink, SpriteManager& sprites,
                                       ResourceManager<sf::Texture>& textures, bool showPivots) {
    const CompositeSprite* cs = sprites.getCompositeSprite(record.driver.compositeSprite);
    // The condition as written is the FATAL text.
    // clang-format off
    CHECK(cs!=NULL);
    // clang-format on
    const auto& order = record.facing == CompositeSpriteData::FacingLeft ? left_order : right_order;
    const std::vector<SubDriver>& parts = record.driver.subDrivers;
    if (!parts.empty()) {
        for (int p : order) {
            if (parts[p].enabled) drawPart(parts[p], *cs, x, y, sx, sy, sink, sprites, textures, showPivots);
        }
    }
    return sf::IntRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(sx * 8.0),
                       static_cast<int>(sy * 24.0));
}

sf::IntRect renderCompositeSpriteDriver(CompositeSpriteDriver&, float, float, float, sf::RenderTarget&,
                                        SpriteManager&, ResourceManager<sf::Texture>&, bool) {
    LOG_FATAL(log) << "renderCompositeSpriteDriver not updated to new composite sprite .dx .dy";
    return sf::IntRect();
}

}  // namespace zb
