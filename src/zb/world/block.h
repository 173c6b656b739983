#pragma once
#include <cstdint>

namespace zb {

// One cell of the world: a kind and its variant (slope and stair shape bits, ore kind).
struct Block {
    std::uint8_t type;
    std::uint8_t subtype;
};

inline bool operator==(Block a, Block b) { return a.type == b.type && a.subtype == b.subtype; }
inline bool operator!=(Block a, Block b) { return !(a == b); }

// Slope and stair shape bits of `subtype`.
constexpr std::uint8_t SLOPE_BIT = 1;    // the block is a half-cell triangle (dirt, concrete)
constexpr std::uint8_t MIRROR_BIT = 2;   // the high, solid side is on the left
constexpr std::uint8_t CEILING_BIT = 4;  // the triangle hangs from the block above

static const Block BL_AIR = {0, 0};
static const Block BL_DIRT = {1, 0};
static const Block BL_DIRT_SLOPE = {1, 1};
static const Block BL_DIRT_STAIR = {2, 0};
static const Block BL_STONE = {3, 0};
static const Block BL_COPPER_ORE = {4, 0};
static const Block BL_DIAMOND_ORE = {4, 1};
static const Block BL_IRON_ORE = {4, 2};
static const Block BL_CONCRETE = {5, 0};
static const Block BL_CONCRETE_SLOPE = {5, 1};
static const Block BL_CONCRETE_STAIR = {6, 0};
static const Block BL_SMILEY = {255, 0};

// True for a block that fills its whole cell: plain dirt, stone or concrete, any ore, the smiley.
inline bool isSolidBlock(Block b) {
    return ((b.type == 1 || b.type == 3 || b.type == 5) && b.subtype == 0) || b.type == 4 || b.type == 255;
}

// A slope (dirt or concrete with the slope bit) or a stair: collides and draws as a triangle.
inline bool isTriangleBlock(Block b) {
    return ((b.type == 1 || b.type == 5) && (b.subtype & SLOPE_BIT)) || b.type == 2 || b.type == 6;
}

}  // namespace zb
