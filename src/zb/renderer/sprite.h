#pragma once
// The loaded sprite model: a picture (static) or a strip of equally sized pictures (animated) in
// one sprite-sheet texture. Every pixel value is in texture pixels, relative to the sheet (x, y) or
// to the picture's top-left corner (anchor, pivots).
#include <array>
#include <cstdint>
#include <vector>

#include "zb/system/ids.h"
#include "zb/system/variant.h"

namespace zb {

constexpr int MAX_PIVOTS = 4;

// A frame may hold at most this many pictures: the count is kept in 8 signed bits.
constexpr int MAX_FRAMES = 127;

// Where another part of a composite is hung on a picture.
struct Pivot {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

using Pivots = std::array<Pivot, MAX_PIVOTS>;  // slots at or beyond numPivots are never read

struct StaticSprite {
    std::uint32_t id = InvalidID;       // own id in the sprite registry
    std::uint32_t texture = InvalidID;  // texture manager id; InvalidID draws the null texture
    std::int16_t x = 0, y = 0;          // top-left corner in the sheet
    std::int16_t width = 0, height = 0;
    std::int16_t ax = 0, ay = 0;  // anchor, placed at the sprite's position when drawn
    Pivots pivots{};
    std::int8_t numPivots = 0;
};

struct AnimatedSprite {
    struct Frame {
        std::int16_t x = 0, y = 0;
        std::int16_t ax = 0, ay = 0;
        Pivots pivots{};
    };

    std::uint32_t id = InvalidID;
    std::uint32_t texture = InvalidID;
    std::int16_t width = 0, height = 0;  // of every frame
    float duration = 0;                  // seconds per frame
    float totalDuration = 0;             // numFrames * duration, seconds
    bool loop = false;
    std::int8_t numFrames = 0;
    std::int8_t numPivots = 0;  // valid pivots in every frame
    std::vector<Frame> frames;  // in play order
};

struct Sprite {
    enum SpriteType : std::uint32_t { Static = 0, Animated = 1 };
    static constexpr std::uint32_t FLIP_X = 1u << 0;  // mirrored horizontally
    static constexpr std::uint32_t FLIP_Y = 1u << 4;  // mirrored vertically

    std::uint32_t type = Static;  // which alternative `data` holds
    boost::variant<StaticSprite, AnimatedSprite> data;
    std::uint32_t flip = 0;
};

}  // namespace zb
