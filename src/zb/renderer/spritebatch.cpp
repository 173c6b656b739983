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
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const sf::Vector2f& c : corners) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        top = std::min(top, c.y);
        bottom = std::max(bottom, c.y);
    }
    const float visibleRight = mVisible.left + mVisible.width, visibleBottom = mVisible.top + mVisible.height;
    if (right <= mVisible.left || left >= visibleRight || bottom <= mVisible.top || top >= visibleBottom)
        return;
    const float marginX = CLEAR_OF_THE_EDGE * mVisible.width, marginY = CLEAR_OF_THE_EDGE * mVisible.height;

    if (mRuns.empty() || mRuns.back().texture != &texture) mRuns.push_back({&texture, mCount, 0, 0});
    if (mBoxes.size() <= mCount) {
        mBoxes.resize(std::max(2 * mBoxes.size(), mCount + 1));
        mVertices.resize(6 * mBoxes.size());
    }
    float texLeft = static_cast<float>(rect.left), texTop = static_cast<float>(rect.top);
    float texRight = texLeft + static_cast<float>(rect.width),
          texBottom = texTop + static_cast<float>(rect.height);
    const sf::Vector2f texCoords[4] = {
        {texLeft, texTop}, {texLeft, texBottom}, {texRight, texTop}, {texRight, texBottom}};
    sf::Vertex* out = &mVertices[6 * mCount];
    for (int k : STRIP_TRIANGLES) {
        out->position = corners[k];
        out->color = sf::Color::White;
        out->texCoords = texCoords[k];
        ++out;
    }
    // Written so that a box with no number for an edge counts as crossing.
    bool crossing = !(left > mVisible.left + marginX && right < visibleRight - marginX &&
                      top > mVisible.top + marginY && bottom < visibleBottom - marginY);
    mBoxes[mCount] = {left, top, right, bottom, crossing};
    ++mCount;
    ++mRuns.back().count;
    mRuns.back().crossing += crossing;
}

// Each picture goes to the earliest part its order allows: a picture crossing the edge to part 1;
// any other after the last part of the earlier pictures it may overlap, and to part 2 rather than
// 1 unless a later picture it may overlap must be drawn in part 1. Pictures sharing a cell keep
// their order, because every cell sees the parts of its pictures never go down.
void SpriteBatch::partsOf(const Run& run) {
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
        const Box& box = mBoxes[run.first + k];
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
        Part part = mBoxes[run.first + k].crossesTheEdge ? 1 : earliest == 0 ? 0 : mParts[k];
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
