/*
 * Checks the generated world block by block: the house, the air around it, the ground beneath and
 * the chunks made ahead of use. Blocks are read through getBlock, which generates a chunk at its
 * first touch and returns a pointer into the stored chunk, so a write through it lasts. A chunk is
 * 256 by 256 blocks, and its coordinates are the block's divided by 256. Most tests build a fresh
 * XmasWorld, so edits in one cannot reach another.
 */
#include "xmas/xmasworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "zb/logging/log.h"
#include "zbtest/referenceterrain.h"

namespace {

// Both have a low byte of 0, so this is the first block of chunk 800000,480000. The house starts
// one column to the right of it.
const unsigned HX = 0x80000000, GROUND = 0x48000000;

// The house picture, row 0 at the roof ridge, as it must stand in the world.
const char* const HOUSE[10] = {
    "...#######....",  //
    "..#########...",  //
    ".##.#.#.#.##..",  //
    "#############.",  //
    "#...........#.",  //
    "#...........#.",  //
    "#.............",  //
    "#.............",  //
    "#.............",  //
    "##############",  //
};

TEST(XmasWorldTest, HouseStandsOnTheGroundAtTheCentre) {
    xmas::XmasWorld world;
    for (unsigned r = 0; r < 10; ++r) {
        for (unsigned k = 0; k < 14; ++k) {
            // Rows of the picture run downwards while y grows upwards, so row 0 is at GROUND + 9
            // and row 9 at GROUND. The '#' in row 0, column 3 is thus expected at HX + 4, GROUND +
            // 9.
            zb::Block expected = HOUSE[r][k] == '#' ? zb::BL_DIRT : zb::BL_AIR;
            EXPECT_EQ(*world.getBlock(HX + 1 + k, GROUND + 9 - r), expected)
                << "row " << r << " column " << k;
        }
    }
}

TEST(XmasWorldTest, FloorWallsAndDoorway) {
    xmas::XmasWorld world;
    for (unsigned x = HX + 1; x <= HX + 0xE; ++x)
        EXPECT_EQ(*world.getBlock(x, GROUND), zb::BL_DIRT) << std::hex << x;
    for (unsigned y = GROUND + 1; y <= GROUND + 6; ++y)
        EXPECT_EQ(*world.getBlock(HX + 1, y), zb::BL_DIRT) << y - GROUND;
    // The right wall starts above the doorway, whose three open blocks are checked next.
    for (unsigned y = GROUND + 4; y <= GROUND + 6; ++y)
        EXPECT_EQ(*world.getBlock(HX + 0xD, y), zb::BL_DIRT) << y - GROUND;
    for (unsigned y = GROUND + 1; y <= GROUND + 3; ++y)
        EXPECT_EQ(*world.getBlock(HX + 0xD, y), zb::BL_AIR) << y - GROUND;
    EXPECT_EQ(*world.getBlock(HX, GROUND), zb::BL_AIR);
}

TEST(XmasWorldTest, OnlyAirAboveTheGroundOutsideTheHouse) {
    xmas::XmasWorld world;
    // The house's own chunk, its left neighbour, a diagonal one and a far corner of the coordinate
    // range.
    const unsigned chunks[][2] = {
        {0x800000, 0x480000}, {0x7FFFFF, 0x480000}, {0x800001, 0x480001}, {0, 0xFFFFFF}};
    for (const auto& c : chunks) {
        int solid = 0;
        for (unsigned j = 0; j < 256; ++j) {
            for (unsigned i = 0; i < 256; ++i) {
                // The highest chunk row, 0xFFFFFF, gives at most 0xFFFFFFFF here, which still fits
                // in 32 bits.
                unsigned x = c[0] * 256 + i, y = c[1] * 256 + j;
                bool inHouse = x >= HX + 1 && x <= HX + 0xE && y >= GROUND && y <= GROUND + 9;
                solid += !inHouse && *world.getBlock(x, y) != zb::BL_AIR;
            }
        }
        EXPECT_EQ(solid, 0) << std::hex << c[0] << "," << c[1];
    }
}

TEST(XmasWorldTest, GroundChunksMatchThePlainGeneration) {
    const unsigned chunks[][2] = {
        {0x800000, 0x47FFFF}, {0x7FFFFF, 0x47FFF0}, {0xFFFFFF, 0}, {0x12345, 0x234567}};
    for (const auto& c : chunks) {
        SCOPED_TRACE(testing::Message() << std::hex << c[0] << "," << c[1]);
        xmas::XmasWorld world;
        int mismatches = 0, dirt = 0;
        for (unsigned i = 0; i < 256; ++i) {
            for (unsigned j = 0; j < 256; ++j) {
                unsigned x = c[0] * 256 + i, y = c[1] * 256 + j;
                zb::Block got = *world.getBlock(x, y);
                // The expected block comes from a separate reference routine, asked for one block
                // at a time.
                mismatches += got != zbtest::referenceXmasGround(x, y);
                dirt += got == zb::BL_DIRT;
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(dirt, 0);  // caves and ground both present
        EXPECT_LT(dirt, 65536);
    }
}

TEST(XmasWorldTest, HouseChunkLogsOnceAndKeepsEdits) {
    std::ostringstream out;
    cpplog::OstreamLogger logger(out);
    cpplog::BaseLogger* previous = zb::log;
    // The logger is a local object behind a global pointer, so the old one must be put back before
    // this test returns.
    zb::log = &logger;
    xmas::XmasWorld world;
    *world.getBlock(HX + 5, GROUND + 1) = zb::BL_DIRT;
    *world.getBlock(HX + 1, GROUND + 3) = zb::BL_AIR;
    // Column offset 200 is below 256, so this is still the house's chunk and must not generate it
    // again, which would also lose the two edits above.
    world.getBlock(HX + 200, GROUND + 200);
    zb::log = previous;
    EXPECT_EQ(*world.getBlock(HX + 5, GROUND + 1), zb::BL_DIRT);
    EXPECT_EQ(*world.getBlock(HX + 1, GROUND + 3), zb::BL_AIR);
    std::string log = out.str();
    EXPECT_NE(log.find("DEBUG - world.cpp("), std::string::npos) << log;
    EXPECT_NE(log.find("): Generating chunk 800000,480000\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Generating", log.find("Generating") + 1), std::string::npos) << log;
}

// The chunks a start-up generates ahead (the house's and its neighbours') come out as generated at
// their first touch, block for block.
TEST(XmasWorldTest, ChunksGeneratedAheadAreTheChunksGeneratedAtTheFirstTouch) {
    xmas::XmasWorld plain, ahead;
    ahead.generateAhead(
        {{0x7FFFFF, 0x47FFFF}, {0x800000, 0x47FFFF}, {0x7FFFFF, 0x480000}, {0x800000, 0x480000}});
    for (unsigned cx : {0x7FFFFFu, 0x800000u})
        for (unsigned cy : {0x47FFFFu, 0x480000u}) {
            SCOPED_TRACE(testing::Message() << std::hex << cx << "," << cy);
            // Shifting left by 8 gives the chunk's first block; its 65536 blocks lie one after
            // another from there, so one comparison covers the whole chunk.
            const zb::Block* expected = plain.getBlock(cx << 8, cy << 8);
            const zb::Block* got = ahead.getBlock(cx << 8, cy << 8);
            EXPECT_TRUE(std::equal(got, got + 65536, expected));
        }
}

}  // namespace
