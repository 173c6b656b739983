/*
 * Checks the camera and the conversions between world positions, coordinates relative to the
 * camera's chunk, and window pixels. A world position is a whole block number plus a fraction on
 * each axis, and a chunk is 256 blocks wide and high. Chunk-relative coordinates are floats
 * measured from the corner of the camera's chunk, which keeps them small where a full block number
 * would not fit a float exactly. A pixel goes through the view to chunk-relative coordinates and
 * from there to a block and its fraction.
 */
#include "zb/world/camera.h"

#include <gtest/gtest.h>

namespace {

// A render target of a given size that never draws, so no display is needed.
class SizedTarget : public sf::RenderTarget {
public:
    explicit SizedTarget(sf::Vector2u size) : mSize(size) {}
    sf::Vector2u getSize() const override { return mSize; }

private:
    sf::Vector2u mSize;
};

// Block 4 of chunk 0x800000 and block 7 of chunk 0x480000. With the fraction 0.5 on x this is
// (4.5, 7) relative to the chunk.
const zb::WorldPosition START{0x80000004, 0x48000007, 0.5f, 0.0f};

TEST(CameraTest, ChunkAndChunkRelativePosition) {
    zb::Camera camera(START);
    EXPECT_EQ(camera.getChunkRelativePosition(), sf::Vector2f(4.5f, 7.0f));
    EXPECT_EQ(camera.getChunkX(), 0x800000u);
    EXPECT_EQ(camera.getChunkY(), 0x480000u);
    EXPECT_EQ(camera.getZoom(), 1.0f);
    camera.setZoom(3.0f);
    // Both axes sit on the last block of a chunk: the low byte 0xFF gives 255 and the rest the
    // chunk number. Moving the camera must leave the zoom alone.
    camera.setPosition({0x7FFFFFFF, 0x480001FF, 0.25f, 0.75f});
    EXPECT_EQ(camera.getChunkRelativePosition(), sf::Vector2f(255.25f, 255.75f));
    EXPECT_EQ(camera.getChunkX(), 0x7FFFFFu);
    EXPECT_EQ(camera.getChunkY(), 0x480001u);
    EXPECT_EQ(camera.getZoom(), 3.0f);
    EXPECT_EQ(camera.getPosition().x, 0x7FFFFFFFu);
}

TEST(CameraTest, WorldToChunkRelativeAcrossChunks) {
    zb::Camera camera(START);
    // The origin is the corner of the camera's chunk and not the camera, so START itself maps to
    // (4.5, 7). One block to the left with fraction 0.75 gives -1 + 0.75 = -0.25; the unsigned
    // difference must come out negative.
    struct Case {
        zb::WorldPosition p;
        sf::Vector2f expected;
    } cases[] = {
        {START, {4.5f, 7.0f}},
        {{0x80000000, 0x48000000, 0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0x7FFFFFFF, 0x47FFFFFF, 0.75f, 0.5f}, {-0.25f, -0.5f}},  // the chunks left of and below
        {{0x80000100, 0x48000105, 0.5f, 0.0f}, {256.5f, 261.0f}},
        {{0x7FFFFD00, 0x48000300, 0.0f, 0.0f}, {-768.0f, 768.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p);
        EXPECT_EQ(zb::worldToChunkRelativeCoords(camera, c.p), c.expected);
    }
}

TEST(CameraTest, ChunkRelativeToWorldNamesTheBlockHoldingThePoint) {
    zb::Camera camera(START);
    // Negative values round down, not towards zero, so that the fraction stays at or above 0. For
    // -300.5 the block is -301, which is 0x7FFFFED3, and the fraction is 0.5.
    struct Case {
        float v;
        unsigned block;
        float offset;
    } cases[] = {
        {3.5f, 0x80000003, 0.5f},   {-0.25f, 0x7FFFFFFF, 0.75f},
        {3.0f, 0x80000003, 0.0f},  // boundary: the block above
        {0.0f, 0x80000000, 0.0f},   {-1.0f, 0x7FFFFFFF, 0.0f},
        {256.0f, 0x80000100, 0.0f}, {-300.5f, 0x7FFFFED3, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        zb::WorldPosition p = zb::chunkRelativeToWorldCoords(camera, {c.v, c.v});
        EXPECT_EQ(p.x, c.block);
        EXPECT_EQ(p.dx, c.offset);
        // Both axes get the same value, so y lies as far from its chunk corner 0x48000000 as x
        // does from 0x80000000.
        EXPECT_EQ(p.y, c.block - 0x80000000 + 0x48000000);
        EXPECT_EQ(p.dy, c.offset);
    }
}

TEST(CameraTest, RoundTripNearTheCamera) {
    zb::Camera camera(START);
    for (int dx = -700; dx <= 700; dx += 37) {
        for (float offset : {0.0f, 0.125f, 0.5f, 0.875f}) {
            // The axes move in opposite directions to mix signs. A fraction must stay below 1, so
            // 1 - 0 is replaced by 0.
            zb::WorldPosition p{START.x + dx, START.y - dx, offset,
                                1.0f - offset == 1.0f ? 0.0f : 1.0f - offset};
            zb::WorldPosition back =
                zb::chunkRelativeToWorldCoords(camera, zb::worldToChunkRelativeCoords(camera, p));
            SCOPED_TRACE(testing::Message() << p << " came back as " << back);
            EXPECT_EQ(back.x, p.x);
            EXPECT_EQ(back.y, p.y);
            // Near 700 neighbouring floats are about 0.00006 apart, which is within this
            // tolerance.
            EXPECT_NEAR(back.dx, p.dx, 1e-4);
            EXPECT_NEAR(back.dy, p.dy, 1e-4);
        }
    }
}

TEST(CameraTest, ViewSizeFromWholeBlocksOfPixelsAndZoom) {
    zb::Camera camera(START);
    camera.setZoom(3.0f);
    sf::View view;
    // At 8 pixels a block, 805 x 607 holds the same 100 x 75 whole blocks as 800 x 600. The spare
    // pixels must not widen the view, and zoom 3 then divides it to 33.3 x 25.
    SizedTarget window({800, 600}), wider({805, 607});
    camera.updateView(&window, &view);
    EXPECT_FLOAT_EQ(view.getSize().x, 100.0f / 3);
    EXPECT_FLOAT_EQ(view.getSize().y, 25.0f);
    EXPECT_EQ(view.getCenter(), sf::Vector2f(4.5f, 7.0f));
    sf::View widerView;
    camera.updateView(&wider, &widerView);
    EXPECT_EQ(widerView.getSize(), view.getSize());

    camera.setZoom(1.0f);
    camera.updateView(&window, &view);
    EXPECT_EQ(view.getSize(), sf::Vector2f(100.0f, 75.0f));
    EXPECT_EQ(view.getCenter(), sf::Vector2f(4.5f, 7.0f));  // zooming keeps the centre
}

TEST(CameraTest, WindowPixelsToWorld) {
    zb::Camera camera(START);
    SizedTarget window({800, 600});
    sf::View view;
    camera.updateView(&window, &view);  // 100 x 75 blocks around (4.5, 7): 8 pixels a block
    // Pixel (0, 0) lies 50 blocks left of the centre and 37.5 above it in the window: 4.5 - 50 =
    // -45.5 and 7 - 37.5 = -30.5. Rounding down gives blocks -46 and -31, each with fraction 0.5.
    struct Case {
        int px, py;
        float vx, vy;
        unsigned x, y;
        float dx, dy;
    } cases[] = {
        {400, 304, 4.5f, 7.5f, 0x80000004, 0x48000007, 0.5f, 0.5f},
        {0, 0, -45.5f, -30.5f, 0x80000000 - 46, 0x48000000 - 31, 0.5f, 0.5f},
        {406, 296, 5.25f, 6.5f, 0x80000005, 0x48000006, 0.25f, 0.5f},
        {798, 2, 54.25f, -30.25f, 0x80000036, 0x48000000 - 31, 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.px << "," << c.py);
        sf::Vector2f v = zb::windowToChunkRelativeCoords(window, view, c.px, c.py);
        EXPECT_NEAR(v.x, c.vx, 1e-4);
        EXPECT_NEAR(v.y, c.vy, 1e-4);
        zb::WorldPosition p = zb::windowToWorldCoords(window, view, camera, c.px, c.py);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_NEAR(p.dx, c.dx, 1e-4);
        EXPECT_NEAR(p.dy, c.dy, 1e-4);
    }
}

}  // namespace
