/*
 * Checks the text a zb::WorldPosition prints as and how normalisePosition carries whole blocks out
 * of its offsets. The printing tests compare exact strings, one of them through a stream whose
 * format was changed first; the normalising test runs a table of offsets.
 */
#include "zb/world/worldposition.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace {

std::string printed(const zb::WorldPosition& p) {
    std::ostringstream out;
    out << p;
    return out.str();
}

TEST(WorldPositionTest, PrintsHexBlocksAndTwoDigitOffsets) {
    struct Case {
        zb::WorldPosition p;
        // Coordinates are padded to at least four hex digits and offsets keep two significant
        // digits, so 0.123 prints as 0.12 and 0.999 as 1, without carrying into the block.
        const char* expected;
    } cases[] = {
        {{0x80000004, 0x48000007, 0.5f, 0.0f}, "(80000004+0.5,48000007+0)"},
        {{5, 0x10, 0.75f, 0.25f}, "(0005+0.75,0010+0.25)"},
        {{0, 0, 0.0f, 0.0f}, "(0000+0,0000+0)"},
        {{0xabc, 0xffffffff, 0.123f, 0.999f}, "(0abc+0.12,ffffffff+1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(printed(c.p), c.expected);
    }
}

TEST(WorldPositionTest, PrintingIgnoresAndRestoresTheStreamFormat) {
    std::ostringstream out;
    out.precision(7);
    out << std::fixed << std::showbase << std::uppercase << std::setfill('*');
    // What follows the position shows the format was put back: 31 is decimal and filled to **31,
    // and the last number keeps seven fixed decimals.
    out << zb::WorldPosition{0x1f, 2, 0.5f, 0.0f} << " " << std::setw(4) << 31 << " " << 3.14159265;
    EXPECT_EQ(out.str(), "(001f+0.5,0002+0) **31 3.1415927");
}

TEST(WorldPositionTest, NormaliseMovesWholeOffsetsIntoTheBlock) {
    struct Case {
        unsigned x;
        float dx;
        unsigned expectedX;
        float expectedDx;
    } cases[] = {
        {10, 0.25f, 10, 0.25f},                               // already in range: untouched
        {10, 0.0f, 10, 0.0f},        {10, 1.0f, 11, 0.0f},    // exactly one: next block, offset 0
        {10, 2.5f, 12, 0.5f},        {10, -0.25f, 9, 0.75f},  // negative: the block below
        {10, -1.0f, 9, 0.0f},        {10, -2.5f, 7, 0.5f},   {0, -0.5f, 0xFFFFFFFF, 0.5f},  // wraps below 0
        {0xFFFFFFFF, 1.5f, 0, 0.5f},  // and above 0xFFFFFFFF
        {10, -1e-9f, 10, 0.0f},       // 1 - 1e-9 is 1 in float: the boundary itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " + " << c.dx);
        // Both axes get the same input, so each row checks x and y alike.
        zb::WorldPosition p{c.x, c.x, c.dx, c.dx};
        zb::normalisePosition(p);
        EXPECT_EQ(p.x, c.expectedX);
        EXPECT_EQ(p.dx, c.expectedDx);
        EXPECT_EQ(p.y, c.expectedX);
        EXPECT_EQ(p.dy, c.expectedDx);
    }
}

}  // namespace
