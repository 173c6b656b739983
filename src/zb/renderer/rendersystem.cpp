#include "zb/renderer/rendersystem.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <cmath>

#include "zb/system/attreg.h"

namespace zb {

const sf::Color RenderSystem::TILE_COLOUR(179, 76, 78, 255);

RenderSystem::RenderSystem(sf::RenderTarget* target, World* world, EntitySystem* entities,
                           SpriteSystem* sprites)
    : mTarget(target), mWorld(world), mEntities(entities), mSprites(sprites) {}

void RenderSystem::attach(unsigned handle, unsigned entity) { lookup(handle)->entity = entity; }

namespace {

float& colourHue(EntitySystem* entities, unsigned entity) {
    CHECK(AttReg::sAttReg) << "render system: the core attributes are not registered";
    return entities->lookup(entity)->attrib<float>(AttReg::sAttReg->colour_hue);
}

}  // namespace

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

unsigned triangleQuarterTurns(Block block) {
    bool slope = block.type == 1 || block.type == 5;
    bool ceiling = slope && (block.subtype & CEILING_BIT);
    if (block.subtype & MIRROR_BIT) return ceiling ? 3 : 2;
    return ceiling ? 0 : 1;
}

template <typename Draw>
void RenderSystem::forEachVisibleTile(Camera* camera, sf::View* view, Draw draw) {
    if (isEmptyView(*view)) return;
    sf::Vector2u size = mTarget->getSize();
    float cy = worldToChunkRelativeCoords(*camera, camera->getPosition()).y;
    // The view is mirrored about cy, so the top-left pixel names the bottom-left cell.
    WorldPosition start =
        chunkRelativeToWorldCoords(*camera, windowToChunkRelativeCoords(*mTarget, *view, 0, 0));
    float zoom = camera->getZoom();
    unsigned cols = static_cast<unsigned>(std::ceil(static_cast<float>(size.x >> 3) / zoom) + 1);
    unsigned rows = static_cast<unsigned>(std::ceil(static_cast<float>(size.y >> 3) / zoom) + 1);
    for (unsigned i = 0; i <= cols; ++i) {
        unsigned x = start.x + i;
        float left = worldToChunkRelativeCoords(*camera, {x, 0, 0.0f, 0.0f}).x;
        for (unsigned j = 0; j <= rows; ++j) {
            unsigned y = start.y + j;
            Block block = *mWorld->getBlock(x, y);
            if (block == BL_AIR) continue;
            float top = 2 * cy - worldToChunkRelativeCoords(*camera, {x, y, 0.0f, 0.0f}).y - 1;
            draw(block, left, top, i, j);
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

void RenderSystem::appendRun(const SquareRun& run) {
    if (run.cells == 0) return;
    const sf::Vector2f corners[4] = {
        {run.left, run.top}, {run.left + 1, run.top}, {run.left + 1, run.bottom}, {run.left, run.bottom}};
    for (unsigned k : {0u, 1u, 2u, 0u, 2u, 3u}) mVertices.emplace_back(corners[k], TILE_COLOUR);
}

void RenderSystem::appendTriangle(Block block, float left, float top) {
    // Clockwise from the top-left, in view coordinates (y down); the right angle and its two
    // neighbours, turned as the per-cell triangle is.
    const sf::Vector2f corners[4] = {{left, top}, {left + 1, top}, {left + 1, top + 1}, {left, top + 1}};
    unsigned turns = triangleQuarterTurns(block);
    for (unsigned k = 0; k < 3; ++k) mVertices.emplace_back(corners[(turns + k) & 3], TILE_COLOUR);
}

void RenderSystem::batchTile(SquareRun& run, Block block, float left, float top, unsigned column,
                             unsigned row) {
    if (isTriangleBlock(block)) {
        appendTriangle(block, left, top);
    } else if (run.cells && run.column == column && run.lastRow + 1 == row) {
        // rows grow upward, so the run's top edge moves up
        run.top = top;
        run.lastRow = row;
        ++run.cells;
    } else {
        appendRun(run);
        run = {column, row, 1, left, top, top + 1};
    }
}

void RenderSystem::renderTiles(Camera* camera, sf::View* view) {
    mVertices.clear();
    SquareRun run;
    forEachVisibleTile(camera, view,
                       [this, &run](Block block, float left, float top, unsigned column, unsigned row) {
                           batchTile(run, block, left, top, column, row);
                       });
    appendRun(run);
    if (!mVertices.empty()) mTarget->draw(mVertices.data(), mVertices.size(), sf::Triangles);
}

}  // namespace zb
