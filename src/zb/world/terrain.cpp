#include "zb/world/terrain.h"

#include <cstdint>

#include "zb/world/noise.h"

namespace zb {

namespace {

Block defaultBlockAt(unsigned x, unsigned y) {
    double xs = static_cast<double>(x) * 0.00390625, ys = static_cast<double>(y) * 0.00390625;
    double p = noise(2 * xs, 2 * ys), q = noise(2 * xs, 2 * ys, 10.0);
    double v = fracSum(8 * xs + p, 8 * ys + q, 0.0, 4, 1.0);
    if (v < 0) return BL_AIR;
    if (v < 0.2) return BL_DIRT;
    if (v <= 0.4) return BL_STONE;
    double o = noise(15 * xs, 15 * ys);
    if (o > 0.2 && o < 0.5) return BL_COPPER_ORE;
    if (o > 0.5) return BL_DIAMOND_ORE;
    return BL_STONE;
}

// The slope subtype for a non-solid cell from its four neighbours, or 0 for none.
std::uint8_t slopeSubtype(Block up, Block down, Block left, Block right) {
    bool leftOnly = isSolidBlock(left) && right == BL_AIR;
    bool rightOnly = left == BL_AIR && isSolidBlock(right);
    std::uint8_t slope = BL_DIRT_SLOPE.subtype;
    if (isSolidBlock(up) && down == BL_AIR) {
        if (leftOnly) return slope ^ 6;
        if (rightOnly) return slope ^ 4;
    } else if (isSolidBlock(down) && up == BL_AIR) {
        if (leftOnly) return slope ^ 2;
        if (rightOnly) return slope;
    }
    return 0;
}

}  // namespace

void addSlopes(Chunk& chunk) {
    for (unsigned i = 1; i < 255; ++i) {
        for (unsigned r = 1; r < 255; ++r) {
            Block& b = chunk.at(i, r);
            if (isSolidBlock(b)) continue;
            std::uint8_t subtype =
                slopeSubtype(chunk.at(i, r + 1), chunk.at(i, r - 1), chunk.at(i - 1, r), chunk.at(i + 1, r));
            if (subtype) b = {BL_DIRT_SLOPE.type, subtype};
        }
    }
}

void generateDefaultTerrain(Chunk& chunk) {
    if (chunk.cy > LAST_GROUND_CHUNK_ROW) return;
    for (unsigned i = 0; i < 256; ++i)
        for (unsigned j = 0; j < 256; ++j) chunk.at(i, j) = defaultBlockAt(chunk.cx * 256 + i, chunk.cy * 256 + j);
    addSlopes(chunk);
}

}  // namespace zb
