/*
 * Checks that flat-coloured triangles drawn through the white texel's texture give exactly the
 * pixels they give with no texture. Each colour is drawn twice over the same backdrop, and the two
 * images are compared pixel by pixel.
 */
#include "zb/renderer/whitetexel.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include "zb/renderer/opaquedrawing.h"
#include "zbtest/backdrop.h"

namespace {

// With steps of four the highest level is 4 * 63 = 252, so it fits a byte and no two columns or
// rows share one.
const unsigned SIZE = 64;

// Red and green levels four apart.
sf::Texture backdrop() {
    sf::Texture texture;
    texture.loadFromImage(zbtest::gradientBackdrop(SIZE, 4, 4));
    return texture;
}

// Two triangles of `colour` over the backdrop, opaque (blending off) or alpha-blended, with or
// without the white texel.
sf::Image drawn(const sf::Texture& under, sf::Color colour, bool opaque, zb::WhiteTexel* texel) {
    sf::RenderTexture target;
    // ASSERT_TRUE cannot be used here, as it needs a function returning void.
    EXPECT_TRUE(target.create(SIZE, SIZE));
    target.draw(sf::Sprite(under));
    sf::VertexArray triangles(sf::Triangles);
    for (sf::Vector2f p : {sf::Vector2f(3, 2), sf::Vector2f(60, 9), sf::Vector2f(20, 61),
                           sf::Vector2f(40, 40), sf::Vector2f(63.5f, 30), sf::Vector2f(50, 63.5f)})
        triangles.append(sf::Vertex(p, colour, zb::WhiteTexel::coords()));
    sf::RenderStates states;
    // The states hold only a pointer, so the texel has to outlive the draw.
    if (texel) states.texture = &texel->texture();
    if (opaque)
        zb::drawOpaque(target, triangles, states);
    else
        target.draw(triangles, states);
    target.display();
    return target.getTexture().copyToImage();
}

TEST(WhiteTexel, FlatColoursThroughItGiveTheUntexturedPixels) {
    const struct {
        sf::Color colour;
        bool opaque;
    } cases[] = {{sf::Color(179, 76, 78, 255), true},
                 {sf::Color(48, 35, 45, 255), true},
                 {sf::Color(0, 0, 0, 200), false},
                 {sf::Color(255, 255, 255, 201), false},
                 {sf::Color(13, 250, 128, 37), false}};
    const sf::Texture under = backdrop();
    // Alpha 0 leaves the backdrop as it is, so this is the picture without triangles, made by the
    // same steps.
    const sf::Image bare = drawn(under, sf::Color::Transparent, false, nullptr);
    zb::WhiteTexel texel;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b)
                                        << "," << int(c.colour.a));
        sf::Image plain = drawn(under, c.colour, c.opaque, nullptr);
        sf::Image throughTexel = drawn(under, c.colour, c.opaque, &texel);
        int differing = 0, covered = 0;
        for (unsigned y = 0; y < SIZE; ++y)
            for (unsigned x = 0; x < SIZE; ++x) {
                differing += plain.getPixel(x, y) != throughTexel.getPixel(x, y);
                covered += plain.getPixel(x, y) != bare.getPixel(x, y);
            }
        // Guards against two equally empty images: the first triangle alone has an area of 1622
        // pixels.
        EXPECT_GT(covered, 1000);
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
