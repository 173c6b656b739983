#include "zb/renderer/rendersystem.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <boost/variant/get.hpp>
#include <cmath>
#include <memory>

#include "zb/system/attreg.h"

namespace {

const unsigned CX = 0x80000000, CY = 0x48000000;
const sf::Color BACKGROUND(0, 0, 40);

// A world that starts all air and holds what a test paints into it.
class PaintedWorld : public zb::World {
public:
    void paint(int x, int y, zb::Block b) { *getBlock(CX + x, CY + y) = b; }

protected:
    void generate(zb::Chunk&) override {}
};

class SolidWorld : public zb::World {
protected:
    void generate(zb::Chunk& chunk) override {
        for (unsigned k = 0; k < 65536; ++k) chunk.blocks[k] = zb::BL_DIRT;
    }
};

// Draws a world into a render texture around a camera, as the game does each frame.
struct Scene {
    Scene(unsigned width, unsigned height, zb::World* world, zb::WorldPosition at, float zoom = 1.0f)
        : camera(at), renderer(&texture, world, &entities, nullptr) {
        texture.create(width, height);
        camera.setZoom(zoom);
    }

    sf::Image draw(bool batched = true) {
        camera.updateView(&texture, &view);
        texture.setView(view);
        texture.clear(BACKGROUND);
        if (batched)
            renderer.render(&camera, &view);
        else
            renderer.renderTilesPerCell(&camera, &view);
        texture.display();
        return texture.getTexture().copyToImage();
    }

    sf::RenderTexture texture;
    zb::EntitySystem entities;
    zb::Camera camera;
    zb::RenderSystem renderer;
    sf::View view;
};

// Camera at chunk-relative (4.5, 7): in a 160 x 120 texture at zoom 1 the view spans x -5.5 to
// 14.5 and view y -0.5 to 14.5, 8 pixels a block; cell (x, y) has its top edge at view 13 - y.
const zb::WorldPosition START{CX + 4, CY + 7, 0.5f, 0.0f};

sf::Vector2u cellPixel(int x, int y, float fx = 0.5f, float fy = 0.5f) {
    return {static_cast<unsigned>((static_cast<float>(x) + 5.5f + fx) * 8),
            static_cast<unsigned>((static_cast<float>(13 - y) + 0.5f + fy) * 8)};
}

bool filled(const sf::Image& image, sf::Vector2u p) {
    return image.getPixel(p.x, p.y) == zb::RenderSystem::TILE_COLOUR;
}

TEST(RenderTilesTest, CellsLandWhereTheMirroredFrameSays) {
    PaintedWorld world;
    world.paint(2, 9, zb::BL_DIRT);   // two rows above the camera
    world.paint(4, 7, zb::BL_STONE);  // the camera's own cell
    Scene scene(160, 120, &world, START);
    sf::Image image = scene.draw();
    EXPECT_TRUE(filled(image, cellPixel(2, 9)));
    EXPECT_FALSE(filled(image, cellPixel(2, 5)));  // where an unmirrored frame would put it
    // The camera's cell covers view rows [6, 7], pixels 52 to 59, and columns 76 to 83.
    for (unsigned py : {52u, 59u}) {
        for (unsigned px : {76u, 83u}) EXPECT_TRUE(filled(image, {px, py})) << px << "," << py;
    }
    for (sf::Vector2u outside :
         {sf::Vector2u(76, 51), sf::Vector2u(76, 60), sf::Vector2u(75, 52), sf::Vector2u(84, 52)})
        EXPECT_FALSE(filled(image, outside)) << outside.x << "," << outside.y;
}

TEST(RenderTilesTest, EveryFullBlockKindIsTheSameSquare) {
    const zb::Block kinds[] = {zb::BL_DIRT,        zb::BL_STONE,    zb::BL_COPPER_ORE,
                               zb::BL_DIAMOND_ORE, zb::BL_IRON_ORE, zb::BL_CONCRETE,
                               zb::BL_SMILEY,      {1, 2},          {5, 4}};  // even subtypes are full blocks
    PaintedWorld world;
    for (int k = 0; k < 9; ++k) world.paint(-4 + 2 * k, 3, kinds[k]);
    Scene scene(160, 120, &world, START);
    sf::Image image = scene.draw();
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        for (float f : {0.05f, 0.5f, 0.95f}) {
            EXPECT_TRUE(filled(image, cellPixel(-4 + 2 * k, 3, f, f)));
            EXPECT_TRUE(filled(image, cellPixel(-4 + 2 * k, 3, 1 - f, f)));
        }
    }
}

TEST(RenderTilesTest, SlopesAndStairsHaveTheirSolidCorner) {
    enum Corner { UPPER_RIGHT, LOWER_RIGHT, LOWER_LEFT, UPPER_LEFT };
    struct Case {
        zb::Block block;
        Corner solid;
    } cases[] = {
        {{1, 1}, LOWER_RIGHT}, {{1, 3}, LOWER_LEFT}, {{1, 5}, UPPER_RIGHT}, {{1, 7}, UPPER_LEFT},
        {{5, 1}, LOWER_RIGHT}, {{5, 7}, UPPER_LEFT}, {{2, 0}, LOWER_RIGHT}, {{2, 2}, LOWER_LEFT},
        {{2, 4}, LOWER_RIGHT}, {{6, 6}, LOWER_LEFT},  // stairs ignore the ceiling bit
    };
    // Sample points near each corner, in the cell's screen frame (y down).
    const float near[4][2] = {{0.85f, 0.15f}, {0.85f, 0.85f}, {0.15f, 0.85f}, {0.15f, 0.15f}};
    for (bool batched : {true, false}) {
        PaintedWorld world;
        for (int k = 0; k < 10; ++k) world.paint(-4 + 2 * k, 1 + 2 * (k % 2), cases[k].block);
        Scene scene(160, 120, &world, START);
        sf::Image image = scene.draw(batched);
        for (int k = 0; k < 10; ++k) {
            SCOPED_TRACE(testing::Message()
                         << (batched ? "batched " : "per cell ") << int(cases[k].block.type) << ","
                         << int(cases[k].block.subtype));
            int x = -4 + 2 * k, y = 1 + 2 * (k % 2);
            const float* solid = near[cases[k].solid];
            const float* opposite = near[(cases[k].solid + 2) % 4];
            EXPECT_TRUE(filled(image, cellPixel(x, y, solid[0], solid[1])));
            EXPECT_FALSE(filled(image, cellPixel(x, y, opposite[0], opposite[1])));
        }
    }
}

TEST(RenderTilesTest, PartlyVisibleEdgeCellsAreDrawn) {
    // A solid world must cover every pixel, whatever the offsets and zoom leave at the edges.
    struct Case {
        float dx, dy, zoom;
        unsigned width, height;
    } cases[] = {
        {0.5f, 0.0f, 1.0f, 160, 120},
        {0.25f, 0.75f, 1.0f, 163, 121},
        {0.9f, 0.1f, 3.0f, 800, 600},
        {0.0f, 0.0f, 2.5f, 200, 150},
    };
    SolidWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " zoom " << c.zoom);
        Scene scene(c.width, c.height, &world, {CX + 4, CY + 7, c.dx, c.dy}, c.zoom);
        sf::Image image = scene.draw();
        unsigned uncovered = 0;
        for (unsigned y = 0; y < c.height; ++y)
            for (unsigned x = 0; x < c.width; ++x)
                uncovered += image.getPixel(x, y) != zb::RenderSystem::TILE_COLOUR;
        EXPECT_EQ(uncovered, 0u);
    }
}

TEST(RenderTilesTest, AllAirDrawsNothing) {
    PaintedWorld world;
    Scene scene(160, 120, &world, START);
    for (bool batched : {true, false}) {
        sf::Image image = scene.draw(batched);
        unsigned drawn = 0;
        for (unsigned y = 0; y < 120; ++y)
            for (unsigned x = 0; x < 160; ++x) drawn += image.getPixel(x, y) != BACKGROUND;
        EXPECT_EQ(drawn, 0u);
    }
}

// Solid ground that counts the chunks it generates.
class CountingWorld : public zb::World {
public:
    int generated = 0;

protected:
    void generate(zb::Chunk& chunk) override {
        ++generated;
        for (unsigned k = 0; k < 65536; ++k) chunk.blocks[k] = zb::BL_DIRT;
    }
};

// A target less than 8 pixels wide or high gets an empty view: no tile is drawn and no block is
// even looked at. From 8 pixels on the view holds (part of) a block again, the camera's own.
TEST(RenderTilesTest, ATargetTooSmallForABlockReachesNoBlock) {
    struct Case {
        unsigned width, height;
        int chunks;
    } cases[] = {{1, 120, 0}, {7, 120, 0}, {160, 1, 0}, {160, 7, 0}, {1, 1, 0}, {7, 7, 0}, {8, 8, 1}};
    for (const Case& c : cases) {
        for (bool batched : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.width << " x " << c.height << (batched ? " batched" : " per cell"));
            CountingWorld world;
            Scene scene(c.width, c.height, &world, START);
            sf::Image image = scene.draw(batched);
            EXPECT_EQ(world.generated, c.chunks);
            EXPECT_EQ(filled(image, {0, 0}), c.chunks > 0);
        }
    }
}

// Every block kind, scattered over the cells around the origin.
void paintEveryKind(PaintedWorld& world) {
    const zb::Block kinds[] = {zb::BL_AIR,
                               zb::BL_DIRT,
                               zb::BL_DIRT_SLOPE,
                               {1, 3},
                               {1, 5},
                               {1, 7},
                               zb::BL_DIRT_STAIR,
                               {2, 2},
                               zb::BL_STONE,
                               zb::BL_COPPER_ORE,
                               zb::BL_DIAMOND_ORE,
                               zb::BL_IRON_ORE,
                               zb::BL_CONCRETE,
                               {5, 1},
                               {5, 3},
                               {5, 5},
                               {5, 7},
                               {6, 0},
                               {6, 2},
                               zb::BL_SMILEY};
    for (int x = -20; x < 30; ++x)
        for (int y = -10; y < 25; ++y) world.paint(x, y, kinds[((x * 7 + y * 3 + 100) % 20 + 20) % 20]);
}

// Every block kind drawn both ways at the game's zoom: the images may differ only on pixels that
// a triangle's long edge passes through.
TEST(RenderTilesTest, BatchedDrawingMatchesOneShapePerCell) {
    PaintedWorld world;
    paintEveryKind(world);
    Scene scene(800, 600, &world, {CX + 4, CY + 7, 0.3f, 0.6f}, 3.0f);
    sf::Image batched = scene.draw(true), perCell = scene.draw(false);

    unsigned differing = 0, offEdge = 0;
    for (unsigned py = 0; py < 600; ++py) {
        for (unsigned px = 0; px < 800; ++px) {
            if (batched.getPixel(px, py) == perCell.getPixel(px, py)) continue;
            ++differing;
            // The pixel centre in view coordinates, then its cell and its place in the cell.
            sf::Vector2f v =
                scene.texture.mapPixelToCoords({static_cast<int>(px), static_cast<int>(py)}, scene.view);
            v += sf::Vector2f(0.5f, 0.5f) / 24.0f;
            float worldY = 2 * 7.6f - v.y;  // undo the mirror about the camera's y
            int x = static_cast<int>(std::floor(v.x)), y = static_cast<int>(std::floor(worldY));
            zb::Block b = *world.getBlock(CX + x, CY + y);
            float fx = v.x - static_cast<float>(x), fy = 1 - (worldY - static_cast<float>(y));
            // Both diagonals of the cell; a pixel is 1/24 of a block.
            float toDiagonal = std::min(std::fabs(fx - fy), std::fabs(fx + fy - 1)) / std::sqrt(2.0f);
            offEdge += !zb::isTriangleBlock(b) || toDiagonal > 1.5f / 24;
        }
    }
    EXPECT_EQ(offEdge, 0u) << differing << " pixels differ";
    EXPECT_LT(differing, 2000u);
}

TEST(RenderTilesTest, ColourThroughTheWhiteTexelGivesTheSamePixels) {
    PaintedWorld world;
    paintEveryKind(world);
    Scene scene(800, 600, &world, {CX + 4, CY + 7, 0.3f, 0.6f}, 3.0f);
    sf::Image plain = scene.draw();
    scene.renderer.setFlatColourThroughTexel(true);
    sf::Image throughTexel = scene.draw();
    unsigned differing = 0, tiled = 0;
    for (unsigned py = 0; py < 600; ++py)
        for (unsigned px = 0; px < 800; ++px) {
            differing += plain.getPixel(px, py) != throughTexel.getPixel(px, py);
            tiled += plain.getPixel(px, py) == zb::RenderSystem::TILE_COLOUR;
        }
    EXPECT_GT(tiled, 100000u);
    EXPECT_EQ(differing, 0u);
}

// Full squares only, in columns of differing runs, runs the next column repeats and holes: the
// batch's rectangles must cover exactly the squares, pixel for pixel.
TEST(RenderTilesTest, RectanglesOfSquaresCoverExactlyTheirCells) {
    struct Case {
        const char* shape;
        bool (*full)(int x, int y);
    } cases[] = {
        {"steps", [](int x, int y) { return y < (x + 40) / 3 % 9; }},
        {"caves", [](int x, int y) { return (x / 3 + y / 2) % 3 != 0 || x % 5 == 0; }},
        {"checks", [](int x, int y) { return (x + y) % 2 == 0; }},
        {"solid with a hole", [](int x, int y) { return x < 2 || x > 5 || y < -3 || y > 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        PaintedWorld world;
        for (int x = -40; x < 50; ++x)
            for (int y = -30; y < 40; ++y)
                if (c.full(x, y)) world.paint(x, y, (x + y) % 3 ? zb::BL_DIRT : zb::BL_STONE);
        for (float zoom : {1.0f, 3.0f}) {
            Scene scene(400, 300, &world, {CX + 4, CY + 7, 0.3f, 0.6f}, zoom);
            sf::Image batched = scene.draw(true), perCell = scene.draw(false);
            unsigned differing = 0, drawn = 0;
            for (unsigned py = 0; py < 300; ++py)
                for (unsigned px = 0; px < 400; ++px) {
                    differing += batched.getPixel(px, py) != perCell.getPixel(px, py);
                    drawn += filled(perCell, {px, py});
                }
            EXPECT_EQ(differing, 0u) << "zoom " << zoom;
            EXPECT_GT(drawn, 0u);
        }
    }
}

class RenderUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        attributes.colour_hue = 15;
        zb::AttReg::sAttReg = &attributes;
    }
    void TearDown() override { zb::AttReg::sAttReg = nullptr; }

    unsigned entityWithHue(zb::AttributeValue hue) {
        unsigned id = entities.add();
        zb::Entity* e = entities.lookup(id);
        e->id = id;
        e->attributes[15] = hue;
        renderer.attach(renderer.add(), id);
        return id;
    }

    float hue(unsigned entity) { return entities.lookup(entity)->attrib<float>(15); }

    zb::AttReg attributes;
    zb::EntitySystem entities;
    PaintedWorld world;
    zb::RenderSystem renderer{nullptr, &world, &entities, nullptr};
};

TEST_F(RenderUpdateTest, SnapshotCopiesTheHueAndSimulationSwingsItWithTheClock) {
    unsigned a = entityWithHue(0.25f), b = entityWithHue(-0.5f);
    renderer.update(zb::PASS_SNAPSHOT, 1.0 / 60);
    EXPECT_EQ(renderer.objects[0].colour[0], 0.25f);
    EXPECT_EQ(renderer.objects[1].colour[0], -0.5f);
    EXPECT_EQ(renderer.objects[1].colour[1], 0.0f);
    EXPECT_EQ(renderer.getElapsed(), 0.0);
    renderer.update(zb::PASS_MIDDLE, 1.0);
    // The hue swings with the clock in seconds: up to 1 at pi/2, through 0.5 on the way down at
    // 5 pi/6, to -1 at 3 pi/2.
    const double pi = 3.14159265358979323846;
    const struct {
        double dt;
        float hue;
    } steps[] = {{pi / 4, 0.70710678f}, {pi / 4, 1.0f}, {pi / 3, 0.5f}, {2 * pi / 3, -1.0f}};
    double clock = 0.0;
    for (const auto& s : steps) {
        renderer.update(zb::PASS_SIMULATE, s.dt);
        clock += s.dt;
        SCOPED_TRACE(clock);
        EXPECT_DOUBLE_EQ(renderer.getElapsed(), clock);
        EXPECT_NEAR(hue(a), s.hue, 1e-6);
        EXPECT_NEAR(hue(b), s.hue, 1e-6);
    }
    EXPECT_EQ(renderer.objects[0].colour[0], 0.25f);  // only pass 0 takes a copy
    EXPECT_EQ(renderer.displayName(), "render system");
}

TEST_F(RenderUpdateTest, NoRecordsOnlyAdvancesTheClock) {
    renderer.update(zb::PASS_SNAPSHOT, 1.0);
    renderer.update(zb::PASS_SIMULATE, 0.5);
    EXPECT_EQ(renderer.getElapsed(), 0.5);
    EXPECT_EQ(renderer.numObjects, 0u);
}

TEST_F(RenderUpdateTest, AHueThatIsNotAFloatThrows) {
    entityWithHue(3);
    EXPECT_THROW(renderer.update(zb::PASS_SNAPSHOT, 0.0), boost::bad_get);
    zb::RenderSystem other(nullptr, &world, &entities, nullptr);
    unsigned bare = entities.add();
    other.attach(other.add(), bare);  // no "colour_hue" at all: inserted as bool false
    EXPECT_THROW(other.update(zb::PASS_SIMULATE, 0.1), boost::bad_get);
}

}  // namespace
