/*
 * Draws the visible part of the world's tiles and keeps a time-driven hue on the attached
 * entities. For tiles, the camera and view give a grid of cells with their view positions;
 * triangles become vertices at once, while squares are gathered in a mesh that joins them into
 * rectangles. All of it is clipped to the visible box and sent in one opaque draw. The grid, mesh
 * and vertex list are members reused from frame to frame, so each draw must reset them first. A
 * second way draws each cell as its own shape.
 */
#include "zb/renderer/rendersystem.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zb/renderer/opaquedrawing.h"
#include "zb/renderer/visiblearea.h"
#include "zb/system/attreg.h"

namespace zb {

// The alpha must stay 255: renderTiles draws with blending off, which is right only for opaque
// colours.
const sf::Color RenderSystem::TILE_COLOUR(179, 76, 78, 255);

RenderSystem::RenderSystem(sf::RenderTarget* target, World* world, EntitySystem* entities,
                           SpriteSystem* sprites)
    : mTarget(target), mWorld(world), mEntities(entities), mSprites(sprites) {}

void RenderSystem::attach(unsigned handle, unsigned entity) { lookup(handle)->entity = entity; }

namespace {

// Returns a reference into the entity's attributes, so the snapshot pass reads through it and the
// simulate pass writes through it.
float& colourHue(EntitySystem* entities, unsigned entity) {
    CHECK(AttReg::sAttReg) << "render system: the core attributes are not registered";
    return entities->lookup(entity)->attrib<float>(AttReg::sAttReg->colour_hue);
}

}  // namespace

// Simulate writes the hue to the entities and snapshot copies it to the records, so a record shows
// a new hue only after the next snapshot.
void RenderSystem::update(Pass pass, double dt) {
    if (pass == PASS_SNAPSHOT) {
        for (unsigned i = 0; i < numObjects; ++i) {
            RenderData& record = objects[i];
            record.colour[0] = colourHue(mEntities, record.entity);
            record.colour[1] = record.colour[2] = 0.0f;
        }
    } else if (pass == PASS_SIMULATE) {
        mElapsed += dt;
        for (unsigned i = 0; i < numObjects; ++i)
            colourHue(mEntities, objects[i].entity) = static_cast<float>(std::sin(mElapsed));
    }
}

void RenderSystem::render(Camera* camera, sf::View* view) { renderTiles(camera, view); }

// Counts clockwise quarter turns from a triangle with its right angle at the top right. A plain
// floor slope gives 1, bottom right; mirrored it gives 2, bottom left. A ceiling slope gives 0, or
// 3 when mirrored, top left. The ceiling bit counts only for types 1 and 5.
unsigned triangleQuarterTurns(Block block) {
    bool slope = block.type == 1 || block.type == 5;
    bool ceiling = slope && (block.subtype & CEILING_BIT);
    if (block.subtype & MIRROR_BIT) return ceiling ? 3 : 2;
    return ceiling ? 0 : 1;
}

void RenderSystem::findVisibleGrid(Camera* camera, sf::View* view, VisibleGrid& grid) const {
    sf::Vector2u size = mTarget->getSize();
    float cy = worldToChunkRelativeCoords(*camera, camera->getPosition()).y;
    // The view is mirrored about cy, so the top-left pixel names the bottom-left cell.
    grid.start = chunkRelativeToWorldCoords(*camera, windowToChunkRelativeCoords(*mTarget, *view, 0, 0));
    float zoom = camera->getZoom();
    // The spare cells cover those cut by the view's edges. If the division by the block size gives
    // 40 and the zoom is 1.5, the ceiling of 26.67 is 27, cols is 28 and the grid gets 29 columns.
    unsigned cols =
        static_cast<unsigned>(std::ceil(static_cast<float>(size.x / Camera::PIXELS_PER_BLOCK) / zoom) + 1);
    unsigned rows =
        static_cast<unsigned>(std::ceil(static_cast<float>(size.y / Camera::PIXELS_PER_BLOCK) / zoom) + 1);
    grid.cells = {cols + 1, rows + 1};
    grid.left.resize(grid.cells.x);
    grid.top.resize(grid.cells.y);
    for (unsigned i = 0; i < grid.cells.x; ++i)
        grid.left[i] = worldToChunkRelativeCoords(*camera, {grid.start.x + i, 0, 0.0f, 0.0f}).x;
    // Mirroring swaps a cell's edges, hence the extra 1. With cy = 10, a cell from 12 to 13 lands
    // on 7 to 8, and its top is 20 - 12 - 1 = 7.
    for (unsigned j = 0; j < grid.cells.y; ++j)
        grid.top[j] = 2 * cy - worldToChunkRelativeCoords(*camera, {0, grid.start.y + j, 0.0f, 0.0f}).y - 1;
}

template <typename Draw>
void RenderSystem::forEachVisibleTile(Camera* camera, sf::View* view, Draw draw) {
    // An empty view returns before the grid is worked out, so mGrid still holds the cells of an
    // earlier call.
    if (isEmptyView(*view)) return;
    findVisibleGrid(camera, view, mGrid);
    for (unsigned i = 0; i < mGrid.cells.x; ++i) {
        for (unsigned j = 0; j < mGrid.cells.y; ++j) {
            Block block = *mWorld->getBlock(mGrid.start.x + i, mGrid.start.y + j);
            if (block != BL_AIR) draw(block, mGrid.left[i], mGrid.top[j], i, j);
        }
    }
}

void RenderSystem::renderTilesPerCell(Camera* camera, sf::View* view) {
    forEachVisibleTile(camera, view, [this](Block block, float left, float top, unsigned, unsigned) {
        if (isTriangleBlock(block)) {
            sf::ConvexShape triangle(3);
            triangle.setPoint(0, {0.0f, 0.0f});
            triangle.setPoint(1, {1.0f, 0.0f});
            triangle.setPoint(2, {1.0f, 1.0f});
            triangle.setFillColor(TILE_COLOUR);
            triangle.setOutlineColor(sf::Color::Black);
            // The origin is the cell's centre, so the turn keeps the triangle inside its cell; the
            // position is moved by the same half.
            triangle.setOrigin(0.5f, 0.5f);
            unsigned turns = triangleQuarterTurns(block);
            triangle.setRotation(turns == 0 ? 360.0f : 90.0f * static_cast<float>(turns));
            triangle.setPosition(left + 0.5f, top + 0.5f);
            mTarget->draw(triangle);
        } else {
            sf::RectangleShape square({1.0f, 1.0f});
            square.setPosition(left, top);
            square.setFillColor(TILE_COLOUR);
            square.setOutlineThickness(0.0f);
            square.setOutlineColor(sf::Color::Black);
            mTarget->draw(square);
        }
    });
}

namespace {

// Corners on the box's edges stay inside the view by this share of a pixel: far too little to
// change which pixel centres a shape covers.
const float BOX_INSET = 1.0f / 64;

// The visible box, moved in from every edge by BOX_INSET of a pixel.
sf::FloatRect insetVisibleBox(const sf::RenderTarget& target) {
    sf::FloatRect box = visibleArea(target);
    sf::Vector2f pixels(target.getSize());
    // A pixel is box.width / pixels.x view units wide. A box 40 wide over 1280 pixels has pixels
    // of 1/32, so each side moves in by 1/2048.
    sf::Vector2f inset(box.width / pixels.x * BOX_INSET, box.height / pixels.y * BOX_INSET);
    return sf::FloatRect(box.left + inset.x, box.top + inset.y, box.width - 2 * inset.x,
                         box.height - 2 * inset.y);
}

using Polygon = std::vector<sf::Vector2f>;

// Sutherland-Hodgman: the part of a convex polygon on the inner side of one axis-aligned line.
Polygon clipAgainst(const Polygon& in, int axis, float bound, bool keepBelow) {
    // Visits each edge a to b, keeping a when it is inside and adding the crossing point when the
    // edge changes sides. Points on the line count as inside. An empty polygon gives an empty one.
    Polygon out;
    auto inside = [&](sf::Vector2f p) {
        return keepBelow ? (axis ? p.y : p.x) <= bound : (axis ? p.y : p.x) >= bound;
    };
    for (std::size_t k = 0; k < in.size(); ++k) {
        sf::Vector2f a = in[k], b = in[(k + 1) % in.size()];
        if (inside(a)) out.push_back(a);
        if (inside(a) != inside(b)) {
            float av = axis ? a.y : a.x, bv = axis ? b.y : b.x;
            // The ends lie on different sides, so the divisor is not zero. From 2 to 6 with the
            // bound at 3, t is 0.25. The clipped coordinate is then set to the bound itself,
            // leaving no rounding error.
            float t = (bound - av) / (bv - av);
            sf::Vector2f p = a + (b - a) * t;
            (axis ? p.y : p.x) = bound;
            out.push_back(p);
        }
    }
    return out;
}

bool fourOfAir(const Block* blocks) {
    static_assert(sizeof(Block) == 2, "a block is its two bytes; air is both zero");
    std::uint64_t four;
    // Copies eight bytes, so the caller must have four readable blocks; copying asks nothing of
    // their alignment.
    std::memcpy(&four, blocks, sizeof four);
    return four == 0;
}

bool inBox(sf::Vector2f p, const sf::FloatRect& box) {
    return p.x >= box.left && p.x <= box.left + box.width && p.y >= box.top && p.y <= box.top + box.height;
}

}  // namespace

void RenderSystem::appendRect(float left, float top, float right, float bottom, const sf::FloatRect& box) {
    left = std::max(left, box.left);
    right = std::min(right, box.left + box.width);
    top = std::max(top, box.top);
    bottom = std::min(bottom, box.top + box.height);
    // A rectangle wholly outside the box ends up with crossed edges after the clamping and adds
    // nothing.
    if (left >= right || top >= bottom) return;
    const sf::Vector2f corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    for (unsigned k : {0u, 1u, 2u, 0u, 2u, 3u})
        mVertices.emplace_back(corners[k], TILE_COLOUR, WhiteTexel::coords());
}

void RenderSystem::appendTriangle(Block block, float left, float top, const sf::FloatRect& box) {
    // Clockwise from the top-left, in view coordinates (y down); the right angle and its two
    // neighbours, turned as the per-cell triangle is.
    const sf::Vector2f corners[4] = {{left, top}, {left + 1, top}, {left + 1, top + 1}, {left, top + 1}};
    unsigned turns = triangleQuarterTurns(block);
    // Three corners in a row starting at `turns`, so the right angle is the middle one. One turn
    // takes corners 1, 2 and 3, with the right angle at the bottom right; the mask wraps 4 back to
    // 0.
    const sf::Vector2f triangle[3] = {corners[turns & 3], corners[(turns + 1) & 3], corners[(turns + 2) & 3]};
    if (inBox(triangle[0], box) && inBox(triangle[1], box) && inBox(triangle[2], box)) {
        for (const sf::Vector2f& p : triangle) mVertices.emplace_back(p, TILE_COLOUR, WhiteTexel::coords());
        return;
    }
    Polygon shown(triangle, triangle + 3);
    shown = clipAgainst(shown, 0, box.left, false);
    shown = clipAgainst(shown, 0, box.left + box.width, true);
    shown = clipAgainst(shown, 1, box.top, false);
    shown = clipAgainst(shown, 1, box.top + box.height, true);
    // Splits the clipped polygon into a fan around its first point: five points give three
    // triangles. Fewer than three points give none, and k + 1 keeps the unsigned comparison from
    // wrapping on an empty polygon.
    for (std::size_t k = 1; k + 1 < shown.size(); ++k)
        for (const sf::Vector2f& p : {shown[0], shown[k], shown[k + 1]})
            mVertices.emplace_back(p, TILE_COLOUR, WhiteTexel::coords());
}

void RenderSystem::renderTiles(Camera* camera, sf::View* view) {
    if (isEmptyView(*view)) return;
    mVertices.clear();
    findVisibleGrid(camera, view, mGrid);
    mSquares.reset(mGrid.cells.x, mGrid.cells.y);
    const sf::FloatRect box = insetVisibleBox(*mTarget);
    // The same cells as forEachVisibleTile, walked along the rows a chunk row at a time: the order
    // changes no pixel, and one lookup serves up to 256 cells.
    for (unsigned j = 0; j < mGrid.cells.y; ++j) {
        for (unsigned i = 0, count = 0; i < mGrid.cells.x; i += count) {
            const Block* row = mWorld->getBlockRow(mGrid.start.x + i, mGrid.start.y + j, count);
            // The row may run on past the grid: with 100 blocks returned and 40 columns left,
            // count becomes 40. The outer loop then steps by count, so a lookup must give at least
            // one block.
            count = std::min(count, mGrid.cells.x - i);
            for (unsigned k = 0; k < count; ++k) {
                // Air is passed over four blocks at a time.
                if (k + 4 <= count && fourOfAir(row + k)) {
                    // The loop's own step adds the fourth, so k goes from 8 to 12. A rest of fewer
                    // than four blocks is tested singly.
                    k += 3;
                    continue;
                }
                Block block = row[k];
                if (block == BL_AIR) continue;
                if (isTriangleBlock(block))
                    appendTriangle(block, mGrid.left[i + k], mGrid.top[j], box);
                else
                    mSquares.add(i + k, j);
            }
        }
    }
    // Squares can be joined only once every row has been added. A rectangle at column 5, three
    // columns wide, runs from left[5] to left[7] + 1.
    mSquares.rectangles([&](const SquareMesh::Rect& r) {
        // Rows count upward, so the last row has the upper edge; each edge is its outer cell's own.
        appendRect(mGrid.left[r.column], mGrid.top[r.row + r.rows - 1],
                   mGrid.left[r.column + r.columns - 1] + 1, mGrid.top[r.row] + 1, box);
    });
    if (mVertices.empty()) return;
    sf::RenderStates states;
    // The vertices carry texture coordinates either way, so this switch changes only the texture
    // bound for the draw.
    if (mThroughTexel) states.texture = &mTileTexel.texture();
    drawOpaque(*mTarget, mVertices.data(), mVertices.size(), sf::Triangles, states);
}

}  // namespace zb
