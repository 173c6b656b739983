/*
 * Checks that drawing with the alpha test in place of blending gives the same pixels when a
 * picture's texels are wholly clear or wholly opaque. Both ways draw one scaled sprite over the
 * same backdrop into an off-screen target, and the resulting images are compared pixel by pixel. A
 * second test checks that the blend state is usable again for whatever is drawn next.
 */
#include "zb/renderer/opaquedrawing.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <functional>

#include "zbtest/backdrop.h"

namespace {

const unsigned SIZE = 96;

sf::Texture textureOf(const sf::Image& image) {
    sf::Texture texture;
    texture.loadFromImage(image);
    return texture;
}

sf::Image backdrop() { return zbtest::gradientBackdrop(SIZE, 2, 3); }

// Wholly clear and wholly opaque texels in a scatter, the clear ones in colours of their own that
// must never show, the opaque ones black and white among others.
sf::Image clearOrOpaque() {
    sf::Image image;
    image.create(20, 14);
    for (unsigned y = 0; y < 14; ++y)
        for (unsigned x = 0; x < 20; ++x) {
            // In each row but the last, two texels of every five are opaque: in row 0 those with x
            // % 5 equal to 0 or 3. Row 13 is opaque throughout.
            bool opaque = (x * 7 + y * 3) % 5 < 2 || y == 13;
            // The sum reaches 19 * 13 + 13 * 17 = 468, so the cast wraps it, here to 212.
            auto level = static_cast<sf::Uint8>(x * 13 + y * 17);
            image.setPixel(
                x, y,
                sf::Color(level, static_cast<sf::Uint8>(255 - level), x % 2 ? 0 : 255, opaque ? 255 : 0));
        }
    return image;
}

// The picture scaled and moved by a fraction of a pixel over the backdrop, drawn by `draw`.
sf::Image drawn(const sf::Texture& under, const sf::Texture& picture,
                const std::function<void(sf::RenderTarget&, const sf::Sprite&)>& draw) {
    sf::RenderTexture target;
    EXPECT_TRUE(target.create(SIZE, SIZE));
    target.draw(sf::Sprite(under));
    sf::Sprite sprite(picture);
    // The 20 x 14 picture becomes 80 x 84 pixels, from (3.3, 5.7) to (83.3, 89.7), so texel
    // borders fall between pixel borders. Textures are not smoothed by default, so no half-clear
    // colours arise at those borders.
    sprite.setPosition(3.3f, 5.7f);
    sprite.setScale(4.0f, 6.0f);
    draw(target, sprite);
    // A render texture's contents are ready to be read only after display().
    target.display();
    return target.getTexture().copyToImage();
}

TEST(OpaqueDrawing, OpaqueOrNothingGivesTheBlendedPixelsOfClearOrOpaqueTexels) {
    const sf::Texture under = textureOf(backdrop());
    const sf::Texture picture = textureOf(clearOrOpaque());
    sf::Image blended = drawn(under, picture, [](sf::RenderTarget& t, const sf::Sprite& s) { t.draw(s); });
    bool ran = false, drew = false;
    sf::Image tested = drawn(under, picture, [&](sf::RenderTarget& t, const sf::Sprite& s) {
        drew = zb::drawOpaqueOrNothing(t, [&] {
            ran = true;
            // Without blending a clear texel would overwrite the backdrop with its own colour, so
            // the result matches only if the alpha test drops it.
            t.draw(s, sf::RenderStates(sf::BlendNone));
        });
    });
    ASSERT_TRUE(drew) << "this context has the alpha test";
    EXPECT_TRUE(ran);
    const sf::Image bare = backdrop();
    int differing = 0, covered = 0, kept = 0;
    for (unsigned y = 0; y < SIZE; ++y)
        for (unsigned x = 0; x < SIZE; ++x) {
            differing += blended.getPixel(x, y) != tested.getPixel(x, y);
            bool backdropShows = blended.getPixel(x, y) == bare.getPixel(x, y);
            covered += !backdropShows;
            // Counts backdrop pixels strictly inside the sprite's rectangle, so the untouched
            // margin around it cannot satisfy the check on clear texels.
            kept += backdropShows && x > 4 && y > 6 && x < 83 && y < 89;
        }
    EXPECT_GT(covered, 2000);
    EXPECT_GT(kept, 2000) << "the clear texels leave the backdrop";
    EXPECT_EQ(differing, 0);
}

// Blending is back for the draws after it: a half-transparent colour drawn next is blended.
TEST(OpaqueDrawing, BlendingIsOnAgainAfterDrawingOpaqueOrNothing) {
    const sf::Texture under = textureOf(backdrop());
    const sf::Texture picture = textureOf(clearOrOpaque());
    auto thenHalfTransparent = [](sf::RenderTarget& t, const sf::Sprite& s) {
        sf::Sprite veil(s);
        // Opaque texels get alpha 128 and clear ones stay at 0, so lost blending would change the
        // picture.
        veil.setColor(sf::Color(255, 255, 255, 128));
        t.draw(veil);
    };
    sf::Image alone = drawn(under, picture, thenHalfTransparent);
    sf::Image after = drawn(under, picture, [&](sf::RenderTarget& t, const sf::Sprite& s) {
        // Draws nothing, so a difference between the images can come only from state that the call
        // left behind.
        zb::drawOpaqueOrNothing(t, [] {});
        thenHalfTransparent(t, s);
    });
    int differing = 0;
    for (unsigned y = 0; y < SIZE; ++y)
        for (unsigned x = 0; x < SIZE; ++x) differing += alone.getPixel(x, y) != after.getPixel(x, y);
    EXPECT_EQ(differing, 0);
}

}  // namespace
