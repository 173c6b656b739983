#include "zb/world/terrain.h"

#include <cstdint>

#include "zb/world/groundnoise.h"

namespace zb {

namespace {

// The default ground's blocks for one column from its ground noise v. Only stone (v > 0.4)
// looks at the ore noise, which is evaluated for those cells alone, together.
struct DefaultColumn {
    Chunk& chunk;

    void operator()(unsigned i, double xs, const double* ys, const double* v) const {
        double oreX[256], oreY[256];
        unsigned rows[256], ores = 0;
        for (unsigned j = 0; j < 256; ++j) {
            Block& b = chunk.at(i, j);
            if (v[j] < 0)
                b = BL_AIR;
            else if (v[j] < 0.2)
                b = BL_DIRT;
            else if (v[j] <= 0.4)
                b = BL_STONE;
            else {
                rows[ores] = j;
                oreX[ores] = 15 * xs;
                oreY[ores++] = 15 * ys[j];
            }
        }
        if (ores % 2) {  // the noise runs in pairs: repeat the last cell, whose result is dropped
            oreX[ores] = oreX[ores - 1];
            oreY[ores] = oreY[ores - 1];
        }
        planeNoiseRun(noiseTable(), planeGradients(), oreX, oreY, ores + ores % 2, 1.0,
                      [&](unsigned k, double o) {
                          if (k < ores) chunk.at(i, rows[k]) = oreFor(o);
                      });
    }

    static Block oreFor(double o) {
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
    fillGround(chunk, 4, DefaultColumn{chunk});
    addSlopes(chunk);
}

}  // namespace zb
