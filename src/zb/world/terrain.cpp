#include "zb/world/terrain.h"

#include <cstdint>

#include "zb/world/groundnoise.h"

namespace zb {

namespace {

// The default ground's block for ground noise v at (xs, ys); only stone looks at the ore noise.
struct DefaultBlockFor {
    const int* p = noiseTable();

    Block operator()(double v, double xs, double ys) const {
        if (v < 0) return BL_AIR;
        if (v < 0.2) return BL_DIRT;
        if (v <= 0.4) return BL_STONE;
        double o = planeNoise(p, 15 * xs, 15 * ys);
        if (o > 0.2 && o < 0.5) return BL_COPPER_ORE;
        if (o > 0.5) return BL_DIAMOND_ORE;
        return BL_STONE;
    }
};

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

// 1 for a solid block, 2 for air, 0 for anything else (slopes, stairs).
unsigned blockClass(Block b) { return isSolidBlock(b) ? 1 : b == BL_AIR ? 2 : 0; }

// slopeSubtype for every combination of the five classes (centre, up, down, left, right), two
// bits each: cave cells are too irregular for branches to guess.
struct SlopeTable {
    std::uint8_t subtype[1024] = {};

    SlopeTable() {
        const Block byClass[3] = {BL_DIRT_STAIR, BL_DIRT, BL_AIR};
        for (unsigned b = 0; b < 3; ++b)
            for (unsigned u = 0; u < 3; ++u)
                for (unsigned d = 0; d < 3; ++d)
                    for (unsigned l = 0; l < 3; ++l)
                        for (unsigned r = 0; r < 3; ++r)
                            if (b != 1)
                                subtype[b | u << 2 | d << 4 | l << 6 | r << 8] =
                                    slopeSubtype(byClass[u], byClass[d], byClass[l], byClass[r]);
    }
};

}  // namespace

// Row by row gives the same result as column by column: either way a cell sees its lower and
// left neighbours already rewritten and its upper and right ones not yet, and rows are the
// cache-friendly order. The classes of all cells are taken first; a cell turned into a slope
// becomes class 0 for the cells after it.
void addSlopes(Chunk& chunk) {
    static const SlopeTable table;
    std::uint8_t classes[65536];
    for (unsigned k = 0; k < 65536; ++k) classes[k] = static_cast<std::uint8_t>(blockClass(chunk.blocks[k]));
    for (unsigned r = 1; r < 255; ++r) {
        for (unsigned k = r * 256 + 1; k < r * 256 + 255; ++k) {
            unsigned key = classes[k] | classes[k + 256] << 2 | classes[k - 256] << 4 | classes[k - 1] << 6 |
                           classes[k + 1] << 8;
            if (std::uint8_t subtype = table.subtype[key]) {
                chunk.blocks[k] = {BL_DIRT_SLOPE.type, subtype};
                classes[k] = 0;
            }
        }
    }
}

void generateDefaultTerrain(Chunk& chunk) {
    if (chunk.cy > LAST_GROUND_CHUNK_ROW) return;
    fillGround(chunk, 4, DefaultBlockFor());
    addSlopes(chunk);
}

}  // namespace zb
