#pragma once
#include "zb/world/world.h"

namespace xmas {

// The lower-left block of the chunk that holds the house: the first chunk above the ground at
// the centre of the x range. The house covers columns 0x80000001 to 0x8000000E, rows
// 0x48000000 (its floor) to 0x48000009 (the roof ridge).
constexpr unsigned HOUSE_CHUNK_X = 0x800000;
constexpr unsigned HOUSE_CHUNK_Y = 0x480000;
constexpr unsigned HOUSE_LEFT_IN_CHUNK =
    1;  // the house's left wall, in the chunk's columns; its floor is row 0

// The game's world: flat ground at y = 0x48000000 with noise-carved dirt below, open sky above,
// and a small dirt house stamped into the centre chunk when that chunk is created.
class XmasWorld final : public zb::World {
public:
    // Starts generating the chunks at `places` on another thread; the world is the same as
    // without, its log lines in the same places (see fillAhead).
    void generateAhead(const std::vector<ChunkPlace>& places) { fillAhead(places, &fill); }

protected:
    void generate(zb::Chunk& chunk) override { fill(chunk); }

private:
    static void fill(zb::Chunk& chunk);
};

}  // namespace xmas
