/*
 * Carries out the parts of a frame where the two drawing ways differ most. The batched way empties
 * its sprite batch before drawing a rectangle or running outside drawing code, and keeps its help
 * text object between frames; the other way calls the plain functions.
 */
#include "xmas/framedrawing.h"

#include "zb/renderer/opaquedrawing.h"

namespace xmas {

void BatchedDrawing::direct(const std::function<void()>& draw) {
    // Sprites gathered so far must reach the target first, or they would cover what draw puts
    // there.
    mBatch.flush();
    draw();
}

// The rectangle's two triangles, placed by the shape's own transform so their corners land on the
// shape's, the colour read through a white texel.
void BatchedDrawing::opaqueRectangle(sf::RenderTarget& target, const sf::RectangleShape& shape) {
    mBatch.flush();
    const sf::Color colour = shape.getFillColor();
    const sf::Vector2f texel = zb::WhiteTexel::coords();
    // Triangles 0, 1, 2 and 0, 2, 3 share the diagonal from 0 to 2. The points are in the shape's
    // own coordinates, so the states below must carry its transform.
    const sf::Vertex corners[6] = {{shape.getPoint(0), colour, texel}, {shape.getPoint(1), colour, texel},
                                   {shape.getPoint(2), colour, texel}, {shape.getPoint(0), colour, texel},
                                   {shape.getPoint(2), colour, texel}, {shape.getPoint(3), colour, texel}};
    sf::RenderStates states(shape.getTransform());
    states.texture = &mWallTexel.texture();
    zb::drawOpaque(target, corners, 6, sf::Triangles, states);
}

void BatchedDrawing::background(Background& background, sf::RenderTarget& target, zb::Camera& camera) {
    background.render(&target, &camera);
}

void BatchedDrawing::help(sf::RenderTarget& target, const sf::Font& font, int moonbugsCaught) {
    mHelp.draw(target, font, moonbugsCaught);
}

void OneCallEachDrawing::background(Background& background, sf::RenderTarget& target, zb::Camera& camera) {
    background.renderOneCopyEach(&target, &camera);
}

void OneCallEachDrawing::help(sf::RenderTarget& target, const sf::Font& font, int moonbugsCaught) {
    drawHelp(target, font, moonbugsCaught);
}

}  // namespace xmas
