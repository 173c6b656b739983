#pragma once
#include <list>
#include <memory>

#include "zb/world/block.h"

namespace zb {

// 256 x 256 blocks, row-major by y; generated once, never moved or freed while the world lives.
struct Chunk {
    static constexpr unsigned CHUNK_SIZE = 256;

    unsigned cx = 0;
    unsigned cy = 0;
    std::unique_ptr<Block[]> blocks;
};

// The chunk store: an unbounded grid of blocks, generated a chunk at a time on first access.
class World {
public:
    virtual ~World() = default;
    // A hook for telling the world where the action is; nothing uses it.
    virtual void setFocusPosition(unsigned int x, unsigned int y);
    // Never null; stays valid for the life of the world. Writes through it are permanent.
    virtual Block* getBlock(unsigned int x, unsigned int y);

protected:
    // Fills a fresh all-air chunk; the default terrain has stone, ores and slopes.
    virtual void generate(Chunk& chunk);

    std::list<std::unique_ptr<Chunk>> chunks;
};

}  // namespace zb
