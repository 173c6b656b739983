#include "zb/renderer/spritebatch.h"

#include <algorithm>
#include <cstdlib>

#include "zb/logging/log.h"
#include "zb/renderer/visiblearea.h"

namespace zb {

namespace {

// The rows of a transform without rotation, as the library's sf::Transformable computes them.
struct Placement {
    float m00, m01, m02, m10, m11, m12;
};

// With the cosine 1 and the sine -0 the library's cos and sin give for its angle -0.
Placement placement(sf::Vector2f origin, sf::Vector2f position, sf::Vector2f scale) {
    const float cosine = 1.0f;
    const float sine = -0.0f;
    float sxc = scale.x * cosine;
    float syc = scale.y * cosine;
    float sxs = scale.x * sine;
    float sys = scale.y * sine;
    float tx = -origin.x * sxc - origin.y * sys + position.x;
    float ty = origin.x * sxs - origin.y * syc + position.y;
    return {sxc, sys, tx, -sxs, syc, ty};
}

// sf::Transform::transformPoint's operations, in its order.
sf::Vector2f placedPoint(const Placement& p, float x, float y) {
    return {p.m00 * x + p.m01 * y + p.m02, p.m10 * x + p.m11 * y + p.m12};
}

bool outside(const sf::Vector2f (&corners)[4], const sf::FloatRect& visible) {
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const sf::Vector2f& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    return right <= visible.left || left >= visible.left + visible.width || bottom <= visible.top ||
           top >= visible.top + visible.height;
}

}  // namespace

sf::Transform unrotatedPlacement(sf::Vector2f origin, sf::Vector2f position, sf::Vector2f scale) {
    Placement p = placement(origin, position, scale);
    return sf::Transform(p.m00, p.m01, p.m02, p.m10, p.m11, p.m12, 0.0f, 0.0f, 1.0f);
}

void placeCorners(sf::Vector2f origin, sf::Vector2f position, sf::Vector2f scale, float width, float height,
                  sf::Vector2f (&corners)[4]) {
    Placement p = placement(origin, position, scale);
    corners[0] = placedPoint(p, 0.0f, 0.0f);
    corners[1] = placedPoint(p, 0.0f, height);
    corners[2] = placedPoint(p, width, 0.0f);
    corners[3] = placedPoint(p, width, height);
}

void SpriteBatch::begin(sf::RenderTarget& target) {
    mTarget = &target;
    mVisible = visibleArea(target);
    mCount = 0;
    mRuns.clear();
}

void SpriteBatch::picture(const sf::Texture& texture, const SpritePicture& picture, std::uint32_t flip,
                          float x, float y, float sx, float sy) {
    CHECK(mTarget) << "a sprite batch was given a picture before it was begun";
    // The sprite's corners, in the order its triangle strip draws them, positions from its top
    // left in texture pixels, then placed.
    sf::IntRect rect = mirroredRect(picture.rect, flip);
    sf::Vector2f corners[4];
    placeCorners(sf::Vector2f(picture.ax, picture.ay), {x, y}, {sx, sy},
                 static_cast<float>(std::abs(rect.width)), static_cast<float>(std::abs(rect.height)),
                 corners);
    if (outside(corners, mVisible)) return;
    float left = static_cast<float>(rect.left), top = static_cast<float>(rect.top);
    float right = left + static_cast<float>(rect.width), bottom = top + static_cast<float>(rect.height);
    const sf::Vector2f texCoords[4] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};

    if (mRuns.empty() || mRuns.back().texture != &texture) mRuns.push_back({&texture, mCount, 0});
    if (mVertices.size() < mCount + 6) mVertices.resize(std::max(2 * mVertices.size(), mCount + 6));
    // The strip's two triangles, each with its vertices in the order the strip hands them on.
    sf::Vertex* out = &mVertices[mCount];
    for (int k : {0, 1, 2, 2, 1, 3}) {
        out->position = corners[k];
        out->color = sf::Color::White;
        out->texCoords = texCoords[k];
        ++out;
    }
    mCount += 6;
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
    mCount = 0;
    mRuns.clear();
}

}  // namespace zb
