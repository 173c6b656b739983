#pragma once
// Where sprite drawing sends what it draws: straight into a target, one draw call each, or into a
// SpriteBatch that submits runs of pictures together. Either way the same pixels land in the same
// order.
#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>

#include "zb/renderer/spritedrawing.h"
#include "zb/renderer/spriteframe.h"

namespace zb {

class SpriteSink {
public:
    // The picture with its anchor at (x, y), as drawPicture places it.
    virtual void picture(const sf::Texture& texture, const SpritePicture& picture, std::uint32_t flip,
                         float x, float y, float sx, float sy) = 0;
    // Anything else (a pivot marker, say), over everything sent before it.
    virtual void drawable(const sf::Drawable& drawable) = 0;

protected:
    ~SpriteSink() = default;
};

// One draw call per picture.
class TargetSink final : public SpriteSink {
public:
    explicit TargetSink(sf::RenderTarget& target) : mTarget(target) {}

    void picture(const sf::Texture& texture, const SpritePicture& picture, std::uint32_t flip, float x,
                 float y, float sx, float sy) override {
        drawPicture(mTarget, texture, picture, flip, x, y, sx, sy);
    }
    void drawable(const sf::Drawable& drawable) override { mTarget.draw(drawable); }

private:
    sf::RenderTarget& mTarget;
};

}  // namespace zb
