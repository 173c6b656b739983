/*
 * Checks the default terrain: whole chunks against a plain reference generation, and the slope
 * pass on small hand-built chunks. addSlopes looks at a cell and its four neighbours and changes
 * the chunk in place, so the order in which it visits cells affects the result. World coordinates
 * here are the chunk number times 256 plus the cell within the chunk.
 */
#include "zb/world/terrain.h"

#include <gtest/gtest.h>

#include "zbtest/referenceterrain.h"

namespace {

TEST(DefaultTerrainTest, WholeChunksMatchThePlainGeneration) {
    // The chunks include both ends of the x range: 0xFFFFFF * 256 + 255 is the largest 32-bit
    // block number, so the generation must not overflow there.
    const unsigned chunks[][2] = {{0x800000, 0x47FFFF}, {0, 0}, {0xFFFFFF, 0x123}, {0x3A2F11, 0x200000}};
    for (const auto& c : chunks) {
        SCOPED_TRACE(testing::Message() << std::hex << c[0] << "," << c[1]);
        zb::Chunk expected = zbtest::referenceDefaultChunk(c[0], c[1]);
        zb::World world;
        int mismatches = 0, kinds[256] = {};
        for (unsigned j = 0; j < 256; ++j) {
            for (unsigned i = 0; i < 256; ++i) {
                zb::Block got = *world.getBlock(c[0] * 256 + i, c[1] * 256 + j);
                // Differences are counted and checked once; an expectation per cell could print
                // 65536 failures for one chunk.
                mismatches += got != expected.at(i, j);
                ++kinds[got.type];
            }
        }
        EXPECT_EQ(mismatches, 0);
        // The comparison means something only if the chunk has all the kinds.
        for (int type : {0, 1, 3, 4}) EXPECT_GT(kinds[type], 0) << "type " << type;
    }
}

zb::Chunk airChunk() { return zbtest::emptyChunk(0, 0); }

TEST(DefaultTerrainTest, SlopeRulesForEachNeighbourhood) {
    using namespace zb;
    const Block A = BL_AIR, D = BL_DIRT, S = BL_STONE, O = BL_COPPER_ORE, C = BL_CONCRETE, SM = BL_SMILEY;
    const Block SL = BL_DIRT_SLOPE, ST = BL_DIRT_STAIR;
    // In the expected slopes the subtype starts at 1, with 2 added when the solid side is on the
    // left and 4 when the solid cell is above. Ceiling with solid left is therefore 1 + 2 + 4 = 7.
    // The result is dirt, type 1, whatever the neighbours are made of.
    struct Case {
        const char* name;
        Block centre, up, down, left, right;
        Block expected;
    } cases[] = {
        {"ceiling, solid left", A, D, A, D, A, {1, 7}},
        {"ceiling, solid right", A, D, A, A, D, {1, 5}},
        {"floor, solid left", A, A, D, D, A, {1, 3}},
        {"floor, solid right", A, A, D, A, D, {1, 1}},
        {"other solids count", A, S, A, O, A, {1, 7}},
        {"concrete and smiley count", A, A, C, A, SM, {1, 1}},
        {"a stair is not air", A, D, A, D, ST, A},
        {"a slope is not solid", A, A, SL, A, D, A},
        {"solid both sides", A, A, D, D, D, A},
        {"air both sides", A, A, D, A, A, A},
        {"solid above and below", A, D, D, D, A, A},
        {"open above and below", A, A, A, D, A, A},
        {"solid cells stay", D, A, D, D, A, D},
        {"a stair centre becomes a slope", ST, A, D, A, D, {1, 1}},
        {"a concrete slope becomes dirt", {5, 1}, A, S, S, A, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chunk chunk = airChunk();
        chunk.at(10, 10) = c.centre;
        // Up is the larger y.
        chunk.at(10, 11) = c.up;
        chunk.at(10, 9) = c.down;
        chunk.at(9, 10) = c.left;
        chunk.at(11, 10) = c.right;
        addSlopes(chunk);
        EXPECT_EQ(chunk.at(10, 10), c.expected);
    }
}

TEST(DefaultTerrainTest, LaterCellsSeeEarlierSlopes) {
    // Rows grow upward inside a column: (5, 5) becomes a floor slope first, so the cell above
    // it no longer has air below and stays air.
    zb::Chunk chunk = airChunk();
    chunk.at(5, 4) = zb::BL_DIRT;
    chunk.at(4, 5) = zb::BL_DIRT;
    chunk.at(5, 7) = zb::BL_DIRT;
    chunk.at(4, 6) = zb::BL_DIRT;
    zb::addSlopes(chunk);
    EXPECT_EQ(chunk.at(5, 5), (zb::Block{1, 3}));
    // Were (5, 5) still air, this cell would have dirt above and to the left and air below and to
    // the right, and would become the ceiling slope {1, 7}. The result thus depends on the lower
    // cell being handled first.
    EXPECT_EQ(chunk.at(5, 6), zb::BL_AIR);
}

TEST(DefaultTerrainTest, NoSlopesOnChunkBorders) {
    // Each border cell has a floor-slope neighbourhood, which would make a slope inside.
    zb::Chunk chunk = airChunk();
    for (unsigned k = 0; k < 256; ++k) {
        chunk.at(k, 0) = chunk.at(0, k) = chunk.at(k, 255) = chunk.at(255, k) = zb::BL_AIR;
    }
    const unsigned border[][2] = {{0, 100}, {255, 100}, {100, 0}, {100, 255}};
    for (const auto& b : border) {
        unsigned x = b[0], y = b[1];
        // Cells at y = 0 have nothing below them and cells at x = 255 nothing to their right, so
        // the conditions keep the indices within 0 to 255.
        if (y > 0) chunk.at(x, y - 1) = zb::BL_DIRT;
        if (x < 255)
            chunk.at(x + 1, y) = zb::BL_DIRT;
        else
            chunk.at(x, y + 1) = zb::BL_DIRT;
    }
    zb::addSlopes(chunk);
    for (const auto& b : border) EXPECT_EQ(chunk.at(b[0], b[1]), zb::BL_AIR) << b[0] << "," << b[1];

    zb::World world;
    // The low corner of chunk (0x800000, 0x47FFFF), the first one compared with the reference
    // above.
    world.getBlock(0x80000000, 0x47FFFF00);
    for (unsigned k = 0; k < 256; ++k) {
        // Walks the bottom, top, left and right sides together, which visits each corner twice.
        for (auto cell : {std::make_pair(k, 0u), std::make_pair(k, 255u), std::make_pair(0u, k),
                          std::make_pair(255u, k)}) {
            zb::Block b = *world.getBlock(0x80000000 + cell.first, 0x47FFFF00 + cell.second);
            // Plain dirt on the border is allowed; only type 1 with the slope bit set counts as a
            // slope.
            EXPECT_FALSE(b.type == 1 && (b.subtype & zb::SLOPE_BIT)) << cell.first << "," << cell.second;
        }
    }
}

}  // namespace
