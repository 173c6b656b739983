#pragma once
// One picture of a sprite: where it lies in its sheet, its anchor and its pivots, for a static
// sprite or for one frame of an animated one. The frame choice and the picture lookup always give
// an index inside the frame list, so nothing that draws or places a sprite reads past it.
#include <SFML/Graphics/Rect.hpp>
#include <algorithm>
#include <cstdint>

#include "zb/logging/log.h"
#include "zb/renderer/sprite.h"

namespace zb {

struct SpritePicture {
    std::uint32_t texture = InvalidID;
    sf::IntRect rect;  // in the sheet, texture pixels
    std::int16_t ax = 0, ay = 0;
    const Pivots* pivots = nullptr;
};

// The sprite's data in the kind its type names; a sprite whose data disagrees is fatal.
inline const AnimatedSprite& animationOf(const Sprite& sprite) {
    const AnimatedSprite* a = boost::get<AnimatedSprite>(&sprite.data);
    CHECK(a) << "a sprite declared animated holds a static picture";
    return *a;
}

inline const StaticSprite& stillOf(const Sprite& sprite) {
    const StaticSprite* s = boost::get<StaticSprite>(&sprite.data);
    CHECK(s) << "a sprite declared static holds an animation";
    return *s;
}

// Frames that can be read: the declared count, never more than the list holds.
inline int frameCount(const AnimatedSprite& a) {
    return std::min<int>(a.numFrames, static_cast<int>(a.frames.size()));
}

// The frame shown `time` seconds into a looping strip of `count` frames, `offset` frames ahead.
// A negative time (a negative playback speed) still lands inside the strip.
inline int frameAt(double time, double duration, int offset, int count) {
    int step = duration > 0.0 ? static_cast<int>(time / duration) : 0;
    int frame = (step + offset) % count;
    return frame < 0 ? frame + count : frame;
}

// The frame index brought into 0 .. count-1; count must be positive.
inline int clampFrame(int frame, int count) { return std::max(0, std::min(frame, count - 1)); }

// Fills `out` with the picture shown at `frame` (clamped to the strip); false when the sprite
// has no picture: an animated sprite without frames, or a kind that is neither.
inline bool pictureOf(const Sprite& sprite, int frame, SpritePicture& out) {
    if (sprite.type == Sprite::Static) {
        const StaticSprite& s = stillOf(sprite);
        out = {s.texture, sf::IntRect(s.x, s.y, s.width, s.height), s.ax, s.ay, &s.pivots};
        return true;
    }
    if (sprite.type != Sprite::Animated) return false;
    const AnimatedSprite& a = animationOf(sprite);
    int count = frameCount(a);
    if (count <= 0) return false;
    const AnimatedSprite::Frame& f = a.frames[clampFrame(frame, count)];
    out = {a.texture, sf::IntRect(f.x, f.y, a.width, a.height), f.ax, f.ay, &f.pivots};
    return true;
}

}  // namespace zb
