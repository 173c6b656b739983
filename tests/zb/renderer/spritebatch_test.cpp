#include "zb/renderer/spritebatch.h"

#include <gtest/gtest.h>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "zb/renderer/sprite.h"
#include "zb/renderer/visiblearea.h"

namespace {

const sf::Color BACKGROUND(0, 0, 40, 255);

// A sheet whose every pixel has its own colour, some of them see-through, so a picture read from
// the wrong place, mirrored the wrong way or blended wrongly shows.
sf::Texture sheet(sf::Uint8 blue) {
    sf::Image image;
    image.create(16, 12);
    for (unsigned y = 0; y < 12; ++y)
        for (unsigned x = 0; x < 16; ++x)
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(15 * x), static_cast<sf::Uint8>(20 * y), blue,
                                     (x + y) % 5 ? 255 : 0));
    sf::Texture texture;
    texture.loadFromImage(image);
    return texture;
}

zb::SpritePicture picture(int left, int top, int width, int height, int ax, int ay) {
    zb::SpritePicture p;
    p.rect = sf::IntRect(left, top, width, height);
    p.ax = static_cast<std::int16_t>(ax);
    p.ay = static_cast<std::int16_t>(ay);
    return p;
}

struct Placed {
    int sheet;  // 0 or 1
    zb::SpritePicture picture;
    std::uint32_t flip;
    float x, y, sx, sy;
};

class SpriteBatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(target.create(240, 180));
        // 6 pixels a view unit, as a zoomed-in world view, not the target's default view.
        view = sf::View(sf::Vector2f(3.3f, -1.7f), sf::Vector2f(40.0f, 30.0f));
        sheets[0] = sheet(60);
        sheets[1] = sheet(220);
    }

    sf::Image drawn(const std::vector<Placed>& pictures, bool batched) {
        target.setView(view);
        target.clear(BACKGROUND);
        zb::TargetSink direct(target);
        batch.begin(target);
        zb::SpriteSink& sink = batched ? static_cast<zb::SpriteSink&>(batch) : direct;
        for (const Placed& p : pictures)
            sink.picture(sheets[p.sheet], p.picture, p.flip, p.x, p.y, p.sx, p.sy);
        runs = batch.pendingRuns();
        batch.flush();
        target.display();
        return target.getTexture().copyToImage();
    }

    // Pixels that differ between the two ways.
    unsigned differing(const std::vector<Placed>& pictures) {
        sf::Image plain = drawn(pictures, false), batched = drawn(pictures, true);
        unsigned count = 0;
        for (unsigned y = 0; y < 180; ++y)
            for (unsigned x = 0; x < 240; ++x) count += plain.getPixel(x, y) != batched.getPixel(x, y);
        return count;
    }

    sf::RenderTexture target;
    sf::View view;
    sf::Texture sheets[2];
    zb::SpriteBatch batch;
    std::size_t runs = 0;
};

// Anchors, fractional and negative positions and scales (a mirrored picture), as the library
// itself places a sprite.
struct PlacementCase {
    sf::Vector2f origin, position, scale;
};
const PlacementCase PLACEMENTS[] = {
    {{0, 0}, {0, 0}, {1, 1}},
    {{4, 7}, {12.3f, -5.77f}, {0.125f, 0.125f}},
    {{-3, 2}, {-1e6f, 3.1e5f}, {0.125f, -0.125f}},
    {{16, 24}, {255.999f, 0.001f}, {2.0f, 2.0f}},
    {{5, 0}, {-0.0f, 1.0f / 3.0f}, {-0.375f, 3.0f}},
    {{3, 3}, {0.375f, 0.375f}, {0.125f, 0.125f}},  // corners that land on exact zeros
};

sf::Transformable libraryPlacement(const PlacementCase& c) {
    sf::Transformable library;
    library.setOrigin(c.origin);
    library.setPosition(c.position);
    library.setScale(c.scale);
    return library;
}

TEST(UnrotatedPlacement, IsTheLibrarysOwnTransformBitForBit) {
    for (const PlacementCase& c : PLACEMENTS) {
        SCOPED_TRACE(testing::Message()
                     << c.origin.x << "," << c.origin.y << " at " << c.position.x << "," << c.position.y);
        sf::Transform ours = zb::unrotatedPlacement(c.origin, c.position, c.scale);
        EXPECT_EQ(
            std::memcmp(libraryPlacement(c).getTransform().getMatrix(), ours.getMatrix(), 16 * sizeof(float)),
            0);
    }
}

// Sizes of every kind a picture has, the library's transformPoint of each corner as the reference;
// the bits are compared, so a zero of the other sign shows.
TEST(UnrotatedPlacement, PlacedCornersAreTheLibrarysTransformedPointsBitForBit) {
    const sf::Vector2f sizes[] = {{0, 0}, {6, 5}, {16, 24}, {1, 3}};
    for (const PlacementCase& c : PLACEMENTS)
        for (sf::Vector2f size : sizes) {
            SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y << " at " << c.position.x
                                            << "," << c.position.y << " size " << size.x << "x" << size.y);
            sf::Vector2f ours[4];
            zb::placeCorners(c.origin, c.position, c.scale, size.x, size.y, ours);
            const sf::Transform& library = libraryPlacement(c).getTransform();
            const sf::Vector2f points[4] = {{0, 0}, {0, size.y}, {size.x, 0}, {size.x, size.y}};
            for (int k = 0; k < 4; ++k) {
                sf::Vector2f expected = library.transformPoint(points[k]);
                EXPECT_EQ(std::memcmp(&expected, &ours[k], sizeof expected), 0) << "corner " << k;
            }
        }
}

// Mirrored either way or both, anchored anywhere, scaled up and down, at positions between pixels,
// overlapping, on two sheets taken in turn, some crossing the target's edges.
TEST_F(SpriteBatchTest, PicturesLandOnTheSamePixelsAsOneSpriteEach) {
    const zb::SpritePicture a = picture(0, 0, 6, 5, 3, 4), b = picture(5, 2, 9, 7, 0, 0),
                            c = picture(10, 6, 6, 6, 6, 6);
    const std::vector<Placed> pictures = {
        {0, a, 0, 0.0f, 0.0f, 0.5f, 0.5f},
        {0, a, zb::Sprite::FLIP_X, 1.3f, 0.2f, 0.5f, 0.5f},
        {1, b, zb::Sprite::FLIP_Y, -4.17f, -3.9f, 0.5f, 0.5f},
        {1, b, zb::Sprite::FLIP_X | zb::Sprite::FLIP_Y, -3.0f, -2.5f, 0.25f, 0.75f},
        {0, c, 0, 7.77f, 1.11f, 1.0f, 1.0f},
        {1, c, zb::Sprite::FLIP_X, -16.4f, 12.9f, 0.5f, 0.5f},  // across the lower left corner
        {0, b, 0, 21.0f, -17.0f, 0.5f, 0.5f},                   // across the upper right corner
        {1, a, 0, 2.0f, 1.0f, 0.125f, 0.125f},
    };
    EXPECT_EQ(differing(pictures), 0u);
}

// One sheet rectangle after another with another anchor, scale or mirroring each time than the
// picture before: what pictures of one rectangle share is worked out once, and none may take its
// neighbour's.
TEST_F(SpriteBatchTest, PicturesOfOneRectangleKeepTheirOwnAnchorScaleAndMirroring) {
    const zb::SpritePicture p = picture(2, 1, 7, 6, 3, 2);
    zb::SpritePicture otherX = p, otherY = p;
    otherX.ax = 5;
    otherY.ay = 4;
    const struct {
        const zb::SpritePicture& picture;
        std::uint32_t flip;
        float sx, sy;
    } shapes[] = {
        // Each differs from the one before in one thing only.
        {p, 0, 0.5f, 0.5f},     {otherX, 0, 0.5f, 0.5f},
        {p, 0, 0.5f, 0.5f},     {otherY, 0, 0.5f, 0.5f},
        {p, 0, 0.5f, 0.5f},     {p, 0, 0.75f, 0.5f},
        {p, 0, 0.75f, 0.25f},   {p, zb::Sprite::FLIP_X, 0.75f, 0.25f},
        {p, 0, 0.75f, 0.25f},   {p, 0, -0.75f, 0.25f},
        {p, 0, -0.75f, -0.25f}, {p, zb::Sprite::FLIP_Y, -0.75f, -0.25f},
    };
    std::vector<Placed> pictures;
    for (const auto& shape : shapes) {
        float x = -14.0f + 2.9f * static_cast<float>(pictures.size());
        pictures.push_back({0, shape.picture, shape.flip, x, -4.0f, shape.sx, shape.sy});
    }
    EXPECT_EQ(differing(pictures), 0u);
}

TEST_F(SpriteBatchTest, ARunLastsWhileTheTextureStays) {
    const zb::SpritePicture p = picture(0, 0, 4, 4, 2, 2);
    const struct {
        const char* what;
        std::vector<int> sheetsInOrder;
        std::size_t runs;
    } cases[] = {
        {"none", {}, 0},
        {"one", {0}, 1},
        {"same sheet", {0, 0, 0, 0}, 1},
        {"two sheets in turn", {0, 1, 0, 1}, 4},
        {"two sheets in blocks", {1, 1, 0, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Placed> pictures;
        for (std::size_t k = 0; k < c.sheetsInOrder.size(); ++k)
            pictures.push_back({c.sheetsInOrder[k], p, 0, static_cast<float>(k) - 2.0f, 0.0f, 0.5f, 0.5f});
        EXPECT_EQ(differing(pictures), 0u);
        EXPECT_EQ(runs, c.runs);
    }
}

// The view spans x -16.7 to 23.3 and y -16.7 to 13.3; a 2 x 2 unit picture anchored at its top
// left is left out only when none of it is inside.
TEST_F(SpriteBatchTest, PicturesWhollyOutsideTheViewAreLeftOut) {
    const zb::SpritePicture p = picture(0, 0, 4, 4, 0, 0);
    const struct {
        float x, y;
        bool kept;
    } cases[] = {
        {-18.8f, 0.0f, false}, {-18.6f, 0.0f, true},  {23.4f, 0.0f, false},
        {23.2f, 0.0f, true},   {0.0f, -18.8f, false}, {0.0f, -18.6f, true},
        {0.0f, 13.4f, false},  {0.0f, 13.2f, true},   {30.0f, 30.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(differing({{0, p, 0, c.x, c.y, 0.5f, 0.5f}}), 0u);
        EXPECT_EQ(runs, c.kept ? 1u : 0u);
    }
}

// Targets the size of the benchmark's windows and odd ones, views zoomed in and rotated, some over
// part of the target only.
struct ViewCase {
    const char* what;
    sf::Vector2u size;
    float zoom;      // pixels a view unit
    float rotation;  // degrees
    sf::FloatRect viewport;
    int pictures = 3000;
    bool alongTheEdges = false;  // else over the view and a fifth of it beyond every edge
    sf::Vector2f centre = {13.37f, -4.21f};
};
const ViewCase VIEWS[] = {
    {"800 x 600, zoom 3", {800, 600}, 24.0f, 0.0f, {0, 0, 1, 1}},
    {"1920 x 1080, zoom 1", {1920, 1080}, 8.0f, 0.0f, {0, 0, 1, 1}},
    {"800 x 600, zoom 2, rotated", {800, 600}, 16.0f, 30.0f, {0, 0, 1, 1}},
    {"1920 x 1080, zoom 4, a quarter turn", {1920, 1080}, 32.0f, 90.0f, {0, 0, 1, 1}},
    {"800 x 600, zoom 1, over part of it", {800, 600}, 8.0f, 0.0f, {0.25f, 0.1f, 0.5f, 0.6f}},
    {"801 x 601, zoom 3", {801, 601}, 24.0f, 0.0f, {0, 0, 1, 1}},
    // Crowds across the edges, where the pictures crossing them and those inside overlap most.
    {"1920 x 1080, zoom 1, along the edges",
     {1920, 1080},
     8.0f,
     0.0f,
     {0, 0, 1, 1},
     40000,
     true,
     {61.7f, 93.1f}},
    {"800 x 600, zoom 3, along the edges",
     {800, 600},
     24.0f,
     0.0f,
     {0, 0, 1, 1},
     20000,
     true,
     {-5.55f, 2.9f}},
};

sf::View zoomedView(const ViewCase& c) {
    sf::Vector2f pixels(c.viewport.width * static_cast<float>(c.size.x),
                        c.viewport.height * static_cast<float>(c.size.y));
    sf::View view(c.centre, pixels / c.zoom);
    view.setRotation(c.rotation);
    view.setViewport(c.viewport);
    return view;
}

// What a target shows before display: a render texture's texture, or a window's back buffer.
sf::Image shown(sf::RenderTexture& target) {
    target.display();
    return target.getTexture().copyToImage();
}
sf::Image shown(sf::RenderWindow& window) {
    sf::Texture shot;
    shot.create(window.getSize().x, window.getSize().y);
    shot.update(window);
    return shot.copyToImage();
}

// The pictures drawn one sprite each and through a batch; the pixels that differ.
template <typename Target>
unsigned differingInTarget(Target& target, const sf::View& view, const std::vector<Placed>& pictures,
                           const sf::Texture* sheets) {
    sf::Image plain, batched;
    for (bool batching : {false, true}) {
        target.setView(view);
        target.clear(BACKGROUND);
        zb::SpriteBatch batch;
        zb::TargetSink direct(target);
        batch.begin(target);
        zb::SpriteSink& sink = batching ? static_cast<zb::SpriteSink&>(batch) : direct;
        for (const Placed& p : pictures)
            sink.picture(sheets[p.sheet], p.picture, p.flip, p.x, p.y, p.sx, p.sy);
        batch.flush();
        (batching ? batched : plain) = shown(target);
    }
    unsigned differing = 0;
    for (unsigned y = 0; y < plain.getSize().y; ++y)
        for (unsigned x = 0; x < plain.getSize().x; ++x)
            differing += plain.getPixel(x, y) != batched.getPixel(x, y);
    return differing;
}

// Thousands of pictures of every kind on three sheets, as a swarm fills a frame: mirrored, at
// positions between pixels and on whole texture pixels, at two scales, overlapping, many across
// the view's edge. The batch gives every pixel that one sprite per picture gives, in a render
// texture and in a window: the renderer turns a window's rows the other way up, which reverses
// every triangle's winding, and where a texel edge passes through a pixel centre the vertex a
// triangle starts from decides the texel.
TEST(SpriteBatchFrame, ASwarmGivesTheSamePixelsAsOneSpriteEach) {
    sf::Texture sheets[3];
    for (unsigned s = 0; s < 3; ++s) {
        sf::Image image;
        image.create(128, 64);
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 0; x < 128; ++x) {
                unsigned alpha = (x + y) % 5 ? 255 : (x * y) % 3 * 100;  // some half see-through
                image.setPixel(
                    x, y,
                    sf::Color(static_cast<sf::Uint8>(2 * x), static_cast<sf::Uint8>(4 * y),
                              static_cast<sf::Uint8>(x * y + 80 * s), static_cast<sf::Uint8>(alpha)));
            }
        ASSERT_TRUE(sheets[s].loadFromImage(image));
    }
    for (const ViewCase& c : VIEWS) {
        SCOPED_TRACE(c.what);
        sf::RenderTexture texture;
        ASSERT_TRUE(texture.create(c.size.x, c.size.y));
        sf::View view = zoomedView(c);
        texture.setView(view);
        sf::FloatRect seen = zb::visibleArea(texture);
        std::minstd_rand random(7);
        std::uniform_real_distribution<float> across(seen.left - 0.2f * seen.width,
                                                     seen.left + 1.2f * seen.width),
            down(seen.top - 0.2f * seen.height, seen.top + 1.2f * seen.height), band(-1.0f, 1.0f);
        std::vector<Placed> pictures;
        for (int k = 0; k < c.pictures; ++k) {
            float x = across(random), y = down(random);
            if (c.alongTheEdges && k % 2)
                x = (k % 4 == 1 ? seen.left : seen.left + seen.width) + band(random);
            if (c.alongTheEdges && k % 2 == 0)
                y = (k % 4 == 0 ? seen.top : seen.top + seen.height) + band(random);
            if (k % 3 == 0) x = std::floor(8.0f * x) / 8.0f, y = std::floor(8.0f * y) / 8.0f;
            float scale = k % 7 ? 0.125f : 0.25f;
            pictures.push_back({k / 400 % 3, picture(20 * (k % 5), 10 * (k % 4), 12, 10, k % 6, k % 4 * 3),
                                static_cast<std::uint32_t>(random() % 4), x, y, scale, scale});
        }
        EXPECT_EQ(differingInTarget(texture, view, pictures, sheets), 0u) << "in a render texture";
        sf::RenderWindow window(sf::VideoMode(c.size.x, c.size.y), "sprite batch");
        EXPECT_EQ(differingInTarget(window, view, pictures, sheets), 0u) << "in a window";
    }
}

// Where a picture's left or top edge lies half a pixel off the grid, or a hair either side, its
// texel edges pass through pixel centres, and the texel such a pixel shows rests on the rounding
// of the triangle it lies in: the batch's triangles must start from the vertices the renderer's
// own triangles of a sprite's strip start from. A moonbug's sheet (texture coordinates in 36ths
// and 10ths), mirrored or not, at the game's zooms, in a render texture and in a window.
TEST(SpriteBatchFrame, TexelEdgesThroughPixelCentresShowTheSpritesTexels) {
    sf::Image image;
    image.create(36, 10);
    for (unsigned y = 0; y < 10; ++y)
        for (unsigned x = 0; x < 36; ++x)
            image.setPixel(x, y,
                           sf::Color(static_cast<sf::Uint8>(7 * x), static_cast<sf::Uint8>(25 * y),
                                     static_cast<sf::Uint8>(x % 2 ? 200 : 60), 255));
    sf::Texture sheet;
    ASSERT_TRUE(sheet.loadFromImage(image));
    const sf::Texture sheets[1] = {sheet};
    const float hairs[] = {-2e-3f, -1e-4f, -1e-6f, 0.0f, 1e-6f, 1e-4f, 2e-3f};  // pixels
    const sf::Vector2u size(800, 600);
    sf::RenderTexture texture;
    ASSERT_TRUE(texture.create(size.x, size.y));
    sf::RenderWindow window(sf::VideoMode(size.x, size.y), "sprite batch");
    for (float zoom : {24.0f, 8.0f}) {  // pixels a view unit
        SCOPED_TRACE(zoom);
        const sf::View view({4.5f, 7.0f}, sf::Vector2f(size) / zoom);
        const sf::Vector2f viewCorner = view.getCenter() - view.getSize() / 2.0f;
        const zb::SpritePicture shape = picture(12, 0, 12, 10, 6, 9);
        const float scale = 0.125f;
        std::vector<Placed> pictures;
        for (int k = 0; k < 400; ++k) {
            // Edges at pixel k % 20 * 37 + 20.5 across and k / 20 * 28 + 12.5 down, plus a hair.
            float hair = hairs[k % 7];
            float left = static_cast<float>(k % 20 * 37 + 20) + 0.5f + (k / 7 % 2 ? hair : 0.0f);
            float top = static_cast<float>(k / 20 * 28 + 12) + 0.5f + (k / 7 % 2 ? 0.0f : hair);
            pictures.push_back({0, shape, static_cast<std::uint32_t>(k / 14 % 2 ? zb::Sprite::FLIP_X : 0),
                                viewCorner.x + left / zoom + 6.0f * scale,
                                viewCorner.y + top / zoom + 9.0f * scale, scale, scale});
        }
        EXPECT_EQ(differingInTarget(texture, view, pictures, sheets), 0u) << "in a render texture";
        EXPECT_EQ(differingInTarget(window, view, pictures, sheets), 0u) << "in a window";
    }
}

// Something else sent between pictures covers the ones before it and lies under the ones after.
TEST_F(SpriteBatchTest, ADrawableGoesBetweenThePicturesAroundIt) {
    const zb::SpritePicture p = picture(0, 0, 16, 12, 0, 0);
    sf::RectangleShape marker(sf::Vector2f(3.0f, 3.0f));
    marker.setPosition(1.0f, 1.0f);
    marker.setFillColor(sf::Color::White);
    target.setView(view);
    target.clear(BACKGROUND);
    batch.begin(target);
    batch.picture(sheets[0], p, 0, 0.0f, 0.0f, 0.5f, 0.5f);
    batch.drawable(marker);
    EXPECT_EQ(batch.pendingRuns(), 0u);
    batch.picture(sheets[1], p, 0, 2.0f, 2.0f, 0.5f, 0.5f);
    batch.flush();
    target.display();
    sf::Image image = target.getTexture().copyToImage();
    auto at = [&](float x, float y) {
        sf::Vector2i px = target.mapCoordsToPixel({x, y}, view);
        return image.getPixel(px.x, px.y);
    };
    EXPECT_EQ(at(1.5f, 1.5f), sf::Color::White);  // over the first picture
    EXPECT_NE(at(3.5f, 3.5f), sf::Color::White);  // under the second
    EXPECT_EQ(at(3.5f, 3.5f).b, 220);
}

}  // namespace
