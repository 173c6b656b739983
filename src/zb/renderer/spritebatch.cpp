#include "zb/renderer/spritebatch.h"

#include <algorithm>
#include <cstdlib>

#include "zb/logging/log.h"
#include "zb/renderer/visiblearea.h"

namespace zb {

namespace {

// The corners of a sprite showing `rect`, in the order its triangle strip draws them, positions
// in texture pixels from its top left and texture coordinates in the sheet.
void spriteCorners(const sf::IntRect& rect, sf::Vertex (&corners)[4]) {
    float width = static_cast<float>(std::abs(rect.width)),
          height = static_cast<float>(std::abs(rect.height));
    float left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
    float right = left + static_cast<float>(rect.width), bottom = top + static_cast<float>(rect.height);
    corners[0] = sf::Vertex({0, 0}, {left, top});
    corners[1] = sf::Vertex({0, height}, {left, bottom});
    corners[2] = sf::Vertex({width, 0}, {right, top});
    corners[3] = sf::Vertex({width, height}, {right, bottom});
}

bool outside(const sf::Vertex (&corners)[4], const sf::FloatRect& visible) {
    float left = corners[0].position.x, right = left, top = corners[0].position.y, bottom = top;
    for (const sf::Vertex& c : corners) {
        left = std::min(left, c.position.x);
        right = std::max(right, c.position.x);
        top = std::min(top, c.position.y);
        bottom = std::max(bottom, c.position.y);
    }
    return right <= visible.left || left >= visible.left + visible.width || bottom <= visible.top ||
           top >= visible.top + visible.height;
}

}  // namespace

sf::Transform unrotatedPlacement(sf::Vector2f origin, sf::Vector2f position, sf::Vector2f scale) {
    const float cosine = 1.0f;
    const float sine = -0.0f;
    float sxc = scale.x * cosine;
    float syc = scale.y * cosine;
    float sxs = scale.x * sine;
    float sys = scale.y * sine;
    float tx = -origin.x * sxc - origin.y * sys + position.x;
    float ty = origin.x * sxs - origin.y * syc + position.y;
    return sf::Transform(sxc, sys, tx, -sxs, syc, ty, 0.0f, 0.0f, 1.0f);
}

void SpriteBatch::begin(sf::RenderTarget& target) {
    mTarget = &target;
    mVisible = visibleArea(target);
    mVertices.clear();
    mRuns.clear();
}

void SpriteBatch::picture(const sf::Texture& texture, const SpritePicture& picture, std::uint32_t flip,
                          float x, float y, float sx, float sy) {
    CHECK(mTarget) << "a sprite batch was given a picture before it was begun";
    sf::Vertex corners[4];
    spriteCorners(mirroredRect(picture.rect, flip), corners);
    // The library's own transform of the points, so the corners come out bit for bit as a drawn
    // sprite's.
    sf::Transform transform = unrotatedPlacement(sf::Vector2f(picture.ax, picture.ay), {x, y}, {sx, sy});
    for (sf::Vertex& c : corners) c.position = transform.transformPoint(c.position);
    if (outside(corners, mVisible)) return;

    if (mRuns.empty() || mRuns.back().texture != &texture) mRuns.push_back({&texture, mVertices.size(), 0});
    // The strip's two triangles, each with its vertices in the order the strip hands them on.
    for (int k : {0, 1, 2, 2, 1, 3}) mVertices.push_back(corners[k]);
    mRuns.back().count += 6;
}

void SpriteBatch::drawable(const sf::Drawable& drawable) {
    CHECK(mTarget) << "a sprite batch was given a drawable before it was begun";
    flush();
    mTarget->draw(drawable);
}

void SpriteBatch::flush(sf::RenderStates states) {
    for (const Run& run : mRuns) {
        states.texture = run.texture;
        mTarget->draw(&mVertices[run.first], run.count, sf::Triangles, states);
    }
    mVertices.clear();
    mRuns.clear();
}

}  // namespace zb
