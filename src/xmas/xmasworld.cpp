/*
 * Fills one chunk of the block world: ground from noise values first, then the house if this is
 * its chunk. The same function serves chunks made on demand and those generated ahead on another
 * thread, so it writes only to the chunk it is given.
 */
#include "xmas/xmasworld.h"

#include "zb/world/groundnoise.h"
#include "zb/world/terrain.h"

namespace xmas {

namespace {

// Rows from the roof ridge (0) down to the floor (9); 1 is dirt. The right wall stops three
// blocks above the floor: the doorway.
const int house[10][14] = {
    {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0},  //
    {0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0},  //
    {0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 0},  //
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  //
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  //
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0},  //
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  //
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  //
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  //
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  //
};

void stampHouse(zb::Chunk& chunk) {
    // The picture's rows run downwards and chunk rows upwards, hence 9 - r: the ridge, r = 0,
    // lands in row 9. Zeros are written too, as air.
    for (unsigned r = 0; r < 10; ++r)
        for (unsigned k = 0; k < 14; ++k)
            chunk.at(HOUSE_LEFT_IN_CHUNK + k, 9 - r) = house[r][k] ? zb::BL_DIRT : zb::BL_AIR;
}

}  // namespace

void XmasWorld::fill(zb::Chunk& chunk) {
    if (chunk.cy <= zb::LAST_GROUND_CHUNK_ROW)
        zb::fillGround(chunk, 3, [&chunk](unsigned i, double, const double*, const double* v) {
            // A value of exactly 0 gives dirt.
            for (unsigned j = 0; j < 256; ++j) chunk.at(i, j) = v[j] < 0 ? zb::BL_AIR : zb::BL_DIRT;
        });
    if (chunk.cx == HOUSE_CHUNK_X && chunk.cy == HOUSE_CHUNK_Y) stampHouse(chunk);
}

}  // namespace xmas
