#include "zb/world/terrain.h"

#include <cstdint>

#include "zb/world/groundnoise.h"

namespace zb {

namespace {

// The default ground's block for ground noise v at (xs, ys); only stone looks at the ore noise.
Block defaultBlockFor(double v, double xs, double ys) {
    if (v < 0) return BL_AIR;
    if (v < 0.2) return BL_DIRT;
    if (v <= 0.4) return BL_STONE;
    double o = planeNoise(noiseTable(), 15 * xs, 15 * ys);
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
    fillGround(chunk, 4, defaultBlockFor);
    addSlopes(chunk);
}

}  // namespace zb
