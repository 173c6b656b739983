#pragma once
// The tile renderer: draws every non-air block the target shows as a flat-coloured unit square,
// slopes and stairs as right triangles, in the camera's mirrored chunk-relative frame. It is
// also a system whose records drive their entities' "colour_hue" attribute.
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/View.hpp>
#include <string>
#include <vector>

#include "zb/renderer/squaremesh.h"
#include "zb/renderer/whitetexel.h"
#include "zb/system/entitysystem.h"
#include "zb/system/packedarraysystem.h"
#include "zb/world/block.h"
#include "zb/world/camera.h"
#include "zb/world/world.h"

namespace zb {

class SpriteSystem;

struct RenderData {
    unsigned id = 0;
    unsigned entity = 0;
    // The entity's "colour_hue" taken in pass 0, then two zeros.
    float colour[3] = {0.0f, 0.0f, 0.0f};
};

class RenderSystem final : public PackedArraySystem<RenderData> {
public:
    // The one fill colour of every block.
    static const sf::Color TILE_COLOUR;

    // None of the pointers is owned; sprites is kept but not used.
    RenderSystem(sf::RenderTarget* target, World* world, EntitySystem* entities, SpriteSystem* sprites);

    void attach(unsigned handle, unsigned entity) override;
    void cleanup(unsigned) override {}
    // Pass 0 copies each entity's "colour_hue"; pass 2 advances the clock by dt seconds and sets
    // every entity's "colour_hue" to sin(elapsed). A hue that is not a float throws bad_get.
    void update(Pass pass, double dt) override;
    std::string displayName() const override { return "render system"; }

    // Draws the blocks; the caller has run camera->updateView(target, view) and set the view.
    void render(Camera* camera, sf::View* view);
    // Every visible cell in one vertex array, one draw call, without blending: blocks are opaque.
    void renderTiles(Camera* camera, sf::View* view);
    // Whether renderTiles reads the blocks' flat colour through a white texel (whitetexel.h): the
    // same pixels, through the sprites' textured pipeline, which spares a first frame the
    // compiling of a pipeline for the blocks alone. Off, blocks fill faster: at zoom 1 in
    // 1920 x 1080 the texel costs about 0.5 ms a frame on a software renderer.
    void setFlatColourThroughTexel(bool on) { mThroughTexel = on; }
    // The same cells as one shape and one draw call each: the plain way, kept as the reference
    // the batched drawing is checked and measured against.
    void renderTilesPerCell(Camera* camera, sf::View* view);

    // Seconds accumulated by pass-2 updates.
    double getElapsed() const { return mElapsed; }

private:
    // Calls draw(block, left, top, column, row) for every non-air cell the view shows, plus one
    // extra column and row so that partly visible edge cells are drawn; (left, top) is the
    // cell's top-left corner in the mirrored view, column and row count from the bottom-left
    // cell, columns outer.
    template <typename Draw>
    void forEachVisibleTile(Camera* camera, sf::View* view, Draw draw);

    // The cells forEachVisibleTile visits: the world cell of the bottom-left one, how many columns
    // and rows, and each column's left and each row's upper edge in the mirrored view.
    struct VisibleGrid {
        WorldPosition start;
        sf::Vector2u cells;
        std::vector<float> left, top;
    };
    void findVisibleGrid(Camera* camera, sf::View* view, VisibleGrid& grid) const;

    // The batch: full squares joined into rectangles (one colour, opaque, so neither their order
    // nor blending changes a pixel), slopes and stairs as triangles, everything cut to the visible
    // box so that no corner lies outside the view, which would send the whole array through the
    // renderer's clipping.
    void appendRect(float left, float top, float right, float bottom, const sf::FloatRect& box);
    void appendTriangle(Block block, float left, float top, const sf::FloatRect& box);

    sf::RenderTarget* mTarget;
    World* mWorld;
    EntitySystem* mEntities;
    SpriteSystem* mSprites;
    double mElapsed = 0.0;
    // The batch and its squares, rebuilt every frame; kept to reuse their storage.
    std::vector<sf::Vertex> mVertices;
    bool mThroughTexel = false;
    WhiteTexel mTileTexel;
    SquareMesh mSquares;
    VisibleGrid mGrid;
};

// Quarter turns clockwise on screen of the triangle (0, 0), (1, 0), (1, 1) that put its right
// angle where a slope or stair has its solid corner: 0 upper right, 1 lower right, 2 lower left,
// 3 upper left.
unsigned triangleQuarterTurns(Block block);

}  // namespace zb
