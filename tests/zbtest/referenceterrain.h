#pragma once
// Both ground generators written the obvious way, cell by cell, column by column, straight from
// the noise functions: the reference the fast generators are compared with, in the tests and in
// bench/world_bench.cpp.
#include <cstdint>

#include "zb/world/noise.h"
#include "zb/world/terrain.h"
#include "zb/world/world.h"

namespace zbtest {

inline zb::Block referenceDefaultBlock(unsigned x, unsigned y) {
    double xs = static_cast<double>(x) * 0.00390625, ys = static_cast<double>(y) * 0.00390625;
    double p = zb::noise(2 * xs, 2 * ys), q = zb::noise(2 * xs, 2 * ys, 10.0);
    double v = zb::fracSum(8 * xs + p, 8 * ys + q, 0.0, 4, 1.0);
    if (v < 0) return zb::BL_AIR;
    if (v < 0.2) return zb::BL_DIRT;
    if (v <= 0.4) return zb::BL_STONE;
    double o = zb::noise(15 * xs, 15 * ys);
    if (o > 0.2 && o < 0.5) return zb::BL_COPPER_ORE;
    if (o > 0.5) return zb::BL_DIAMOND_ORE;
    return zb::BL_STONE;
}

inline zb::Block referenceXmasGround(unsigned x, unsigned y) {
    double xs = static_cast<double>(x) * 0.00390625, ys = static_cast<double>(y) * 0.00390625;
    double p = zb::noise(2 * xs, 2 * ys), q = zb::noise(2 * xs, 2 * ys, 10.0);
    return zb::fracSum(8 * xs + p, 8 * ys + q, 0.0, 3, 1.0) < 0 ? zb::BL_AIR : zb::BL_DIRT;
}

// The slope pass as described: columns outer, rows inner, rewritten cells seen at once.
inline void referenceSlopes(zb::Chunk& chunk) {
    for (unsigned i = 1; i <= 254; ++i) {
        for (unsigned r = 1; r <= 254; ++r) {
            zb::Block& b = chunk.at(i, r);
            if (zb::isSolidBlock(b)) continue;
            zb::Block u = chunk.at(i, r + 1), d = chunk.at(i, r - 1), l = chunk.at(i - 1, r),
                      rt = chunk.at(i + 1, r);
            std::uint8_t subtype = 0;
            if (zb::isSolidBlock(u) && d == zb::BL_AIR) {
                if (zb::isSolidBlock(l) && rt == zb::BL_AIR)
                    subtype = 7;
                else if (l == zb::BL_AIR && zb::isSolidBlock(rt))
                    subtype = 5;
            } else if (zb::isSolidBlock(d) && u == zb::BL_AIR) {
                if (zb::isSolidBlock(l) && rt == zb::BL_AIR)
                    subtype = 3;
                else if (l == zb::BL_AIR && zb::isSolidBlock(rt))
                    subtype = 1;
            }
            if (subtype) b = {1, subtype};
        }
    }
}

inline zb::Chunk emptyChunk(unsigned cx, unsigned cy) {
    zb::Chunk chunk;
    chunk.cx = cx;
    chunk.cy = cy;
    chunk.blocks.reset(new zb::Block[65536]());
    return chunk;
}

// A ground chunk (cy <= 0x47FFFF) of the default world, slope pass included.
inline zb::Chunk referenceDefaultChunk(unsigned cx, unsigned cy) {
    zb::Chunk chunk = emptyChunk(cx, cy);
    for (unsigned i = 0; i < 256; ++i)
        for (unsigned j = 0; j < 256; ++j) chunk.at(i, j) = referenceDefaultBlock(cx * 256 + i, cy * 256 + j);
    referenceSlopes(chunk);
    return chunk;
}

// A ground chunk of the Christmas world away from the house.
inline zb::Chunk referenceXmasChunk(unsigned cx, unsigned cy) {
    zb::Chunk chunk = emptyChunk(cx, cy);
    for (unsigned i = 0; i < 256; ++i)
        for (unsigned j = 0; j < 256; ++j) chunk.at(i, j) = referenceXmasGround(cx * 256 + i, cy * 256 + j);
    return chunk;
}

}  // namespace zbtest
