#include "zb/renderer/spritebatch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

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

// Cells across and down the grid over the view that tells which pictures may overlap.
const int GRID = 64;

// A picture this far inside the view's edge (a fraction of the view) is not clipped: the
// projection's rounding cannot take it over. Which pictures count as crossing decides only the
// parts, never a pixel.
const float CLEAR_OF_THE_EDGE = 1.0f / 1024.0f;

// The strip's two triangles with their vertices in the order the renderer takes them from a
// strip: each from its first vertex on. Where a texel edge passes through a pixel centre, the
// vertex a triangle starts from decides the texel the pixel shows, so another order of the same
// corners gives other pixels in a window.
const int STRIP_TRIANGLES[6] = {0, 1, 2, 1, 2, 3};

// Parted only when few pictures cross the edge: with many, most of the run must lie among them
// and nothing is saved.
const std::size_t PICTURES_A_CROSSING_ONE = 16;

// The grid cell of a box's low or high edge, given in cells from the grid's start; a box with no
// number for an edge spans the whole grid.
std::uint8_t lowCell(float cell) {
    if (!(cell >= 0.0f)) return 0;
    return static_cast<std::uint8_t>(std::min(cell, static_cast<float>(GRID - 1)));
}
std::uint8_t highCell(float cell) {
    if (!(cell < static_cast<float>(GRID - 1))) return static_cast<std::uint8_t>(GRID - 1);
    return static_cast<std::uint8_t>(std::max(cell, 0.0f));
}

}  // namespace

sf::Transform unrotatedPlacement(sf::Vector2f origin, sf::Vector2f position, sf::Vector2f scale) {
    Placement p = placement(origin, position, scale);
    return sf::Transform(p.m00, p.m01, p.m02, p.m10, p.m11, p.m12, 0.0f, 0.0f, 1.0f);
}

PlacedShape placedShape(sf::Vector2f origin, sf::Vector2f scale, float width, float height) {
    Placement p = placement(origin, {0.0f, 0.0f}, scale);
    const sf::Vector2f points[4] = {{0.0f, 0.0f}, {0.0f, height}, {width, 0.0f}, {width, height}};
    PlacedShape shape;
    // sf::Transform::transformPoint's operations, in its order, but for the translation.
    for (int k = 0; k < 4; ++k)
        shape.offsets[k] = {p.m00 * points[k].x + p.m01 * points[k].y,
                            p.m10 * points[k].x + p.m11 * points[k].y};
    // placement's translation less its last addition, the position's.
    shape.shift = {-origin.x * p.m00 - origin.y * p.m01, origin.x * -p.m10 - origin.y * p.m11};
    return shape;
}

void placeCorners(const PlacedShape& shape, sf::Vector2f position, sf::Vector2f (&corners)[4]) {
    float tx = shape.shift.x + position.x, ty = shape.shift.y + position.y;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) corners[k] = {shape.offsets[k].x + tx, shape.offsets[k].y + ty};
}

void placeCorners(sf::Vector2f origin, sf::Vector2f position, sf::Vector2f scale, float width, float height,
                  sf::Vector2f (&corners)[4]) {
    placeCorners(placedShape(origin, scale, width, height), position, corners);
}

void SpriteBatch::begin(sf::RenderTarget& target) {
    mTarget = &target;
    mVisible = visibleArea(target);
    mCount = 0;
    mRuns.clear();
}

inline const SpriteBatch::Shape& SpriteBatch::shapeOf(const SpritePicture& picture, std::uint32_t flip,
                                                      float sx, float sy) {
    sf::IntRect rect = mirroredRect(picture.rect, flip);
    std::uint32_t sxBits, syBits;
    std::memcpy(&sxBits, &sx, sizeof sx);
    std::memcpy(&syBits, &sy, sizeof sy);
    if (mHasShape && rect == mShape.rect && picture.ax == mShape.ax && picture.ay == mShape.ay &&
        sxBits == mShape.sx && syBits == mShape.sy)
        return mShape;
    return newShape(rect, picture, sxBits, syBits, sx, sy);
}

const SpriteBatch::Shape& SpriteBatch::newShape(sf::IntRect rect, const SpritePicture& picture,
                                                std::uint32_t sxBits, std::uint32_t syBits, float sx,
                                                float sy) {
    // The sprite's corners, in the order its triangle strip draws them, positions from its top
    // left in texture pixels.
    mShape.rect = rect;
    mShape.ax = picture.ax;
    mShape.ay = picture.ay;
    mShape.sx = sxBits;
    mShape.sy = syBits;
    mShape.placed =
        placedShape(sf::Vector2f(picture.ax, picture.ay), {sx, sy}, static_cast<float>(std::abs(rect.width)),
                    static_cast<float>(std::abs(rect.height)));
    float texLeft = static_cast<float>(rect.left), texTop = static_cast<float>(rect.top);
    float texRight = texLeft + static_cast<float>(rect.width),
          texBottom = texTop + static_cast<float>(rect.height);
    mShape.texCoords[0] = {texLeft, texTop};
    mShape.texCoords[1] = {texLeft, texBottom};
    mShape.texCoords[2] = {texRight, texTop};
    mShape.texCoords[3] = {texRight, texBottom};
    mHasShape = true;
    return mShape;
}

inline SpriteBatch::Box SpriteBatch::boxOf(const sf::Vector2f (&corners)[4]) const {
    Box box{corners[0].x, corners[0].y, corners[0].x, corners[0].y, false};
#pragma GCC unroll 4
    for (const sf::Vector2f& c : corners) {
        box.left = std::min(box.left, c.x);
        box.right = std::max(box.right, c.x);
        box.top = std::min(box.top, c.y);
        box.bottom = std::max(box.bottom, c.y);
    }
    const float marginX = CLEAR_OF_THE_EDGE * mVisible.width, marginY = CLEAR_OF_THE_EDGE * mVisible.height;
    // Written so that a box with no number for an edge counts as crossing.
    box.crossesTheEdge = !((box.left > mVisible.left + marginX) & (box.right < visibleRight() - marginX) &
                           (box.top > mVisible.top + marginY) & (box.bottom < visibleBottom() - marginY));
    return box;
}

void SpriteBatch::makeRoom() {
    mRoom = std::max<std::size_t>(2 * mRoom, 64);
    mVertices.resize(6 * mRoom);
}

void SpriteBatch::picture(const sf::Texture& texture, const SpritePicture& picture, std::uint32_t flip,
                          float x, float y, float sx, float sy) {
    CHECK(mTarget) << "a sprite batch was given a picture before it was begun";
    const Shape& shape = shapeOf(picture, flip, sx, sy);
    sf::Vector2f corners[4];
    placeCorners(shape.placed, {x, y}, corners);
    Box box = boxOf(corners);
    // Pictures inside and outside lie mixed, so whether one is kept is counted, not branched on:
    // its vertices are written either way and kept only when it is inside.
    // Written so that a box with no number for an edge is kept.
    bool inside = !((box.right <= mVisible.left) | (box.left >= visibleRight()) |
                    (box.bottom <= mVisible.top) | (box.top >= visibleBottom()));
    if (mRuns.empty() || mRuns.back().texture != &texture) {
        if (!inside) return;
        mRuns.push_back({&texture, mCount, 0, 0});
    }
    if (mCount == mRoom) makeRoom();
    // Field by field: the library's vertex constructor is not inlined.
    const sf::Color white = sf::Color::White;
    sf::Vertex* out = &mVertices[6 * mCount];
#pragma GCC unroll 6
    for (int k = 0; k < 6; ++k) {
        out[k].position = corners[STRIP_TRIANGLES[k]];
        out[k].color = white;
        out[k].texCoords = shape.texCoords[STRIP_TRIANGLES[k]];
    }
    mCount += inside;
    mRuns.back().count += inside;
    mRuns.back().crossing += inside & box.crossesTheEdge;
}

// Each picture goes to the earliest part its order allows: a picture crossing the edge to part 1;
// any other after the last part of the earlier pictures it may overlap, and to part 2 rather than
// 1 unless a later picture it may overlap must be drawn in part 1. Pictures sharing a cell keep
// their order, because every cell sees the parts of its pictures never go down.
void SpriteBatch::partsOf(const Run& run) {
    mBoxes.resize(run.count);
    for (std::size_t k = 0; k < run.count; ++k) {
        const sf::Vertex* v = &mVertices[6 * (run.first + k)];
        // The corners as picture() placed them, in their order.
        const sf::Vector2f corners[4] = {v[0].position, v[1].position, v[2].position, v[5].position};
        mBoxes[k] = boxOf(corners);
    }
    mParts.resize(run.count);
    mSpans.resize(run.count);
    // Scaling by one factor keeps the order of edges, so boxes that meet get cells that meet.
    const float across = static_cast<float>(GRID) / mVisible.width,
                down = static_cast<float>(GRID) / mVisible.height;
    auto forEachCell = [this](const CellSpan& c, auto visit) {
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x) visit(mCells[y * GRID + x]);
    };
    mCells.assign(GRID * GRID, 2);
    // From the last picture back: the latest part each may go to.
    for (std::size_t k = run.count; k-- > 0;) {
        const Box& box = mBoxes[k];
        CellSpan& c = mSpans[k];
        c = {lowCell((box.left - mVisible.left) * across), highCell((box.right - mVisible.left) * across),
             lowCell((box.top - mVisible.top) * down), highCell((box.bottom - mVisible.top) * down)};
        Part latest = 2;
        if (box.crossesTheEdge)
            latest = 1;
        else
            forEachCell(c, [&latest](Part cell) { latest = std::min(latest, cell); });
        mParts[k] = latest;
        forEachCell(c, [latest](Part& cell) { cell = std::min(cell, latest); });
    }
    mCells.assign(GRID * GRID, 0);
    for (std::size_t k = 0; k < run.count; ++k) {
        const CellSpan& c = mSpans[k];
        Part earliest = 0;
        forEachCell(c, [&earliest](Part cell) { earliest = std::max(earliest, cell); });
        Part part = mBoxes[k].crossesTheEdge ? 1 : earliest == 0 ? 0 : mParts[k];
        mParts[k] = part;
        forEachCell(c, [part](Part& cell) { cell = std::max(cell, part); });
    }
}

void SpriteBatch::drawParted(const Run& run, const sf::RenderStates& states) {
    partsOf(run);
    if (mParted.size() < 6 * run.count) mParted.resize(6 * run.count);
    sf::Vertex* out = mParted.data();
    for (Part part = 0; part <= 2; ++part)
        for (std::size_t k = 0; k < run.count; ++k)
            if (mParts[k] == part) out = std::copy_n(&mVertices[6 * (run.first + k)], 6, out);
    mTarget->draw(mParted.data(), 6 * run.count, sf::Triangles, states);
}

void SpriteBatch::drawable(const sf::Drawable& drawable) {
    CHECK(mTarget) << "a sprite batch was given a drawable before it was begun";
    flush();
    mTarget->draw(drawable);
}

void SpriteBatch::flush(sf::RenderStates states) {
    for (const Run& run : mRuns) {
        states.texture = run.texture;
        if (run.crossing > 0 && run.crossing * PICTURES_A_CROSSING_ONE <= run.count)
            drawParted(run, states);
        else
            mTarget->draw(&mVertices[6 * run.first], 6 * run.count, sf::Triangles, states);
    }
    mCount = 0;
    mRuns.clear();
}

}  // namespace zb
