#pragma once
// Reads blocks as World::getBlock does, for one pass over many actors: it keeps the chunk of its
// previous lookup itself, so a lookup in that chunk is an inline index instead of a virtual call.
// A lookup in another chunk goes through the world's getBlock, so chunks are found and made
// exactly as without the reader; the index within a chunk is Chunk::at's row-major one, which
// getBlock's pointers point into.
#include "zb/world/world.h"

namespace zb {

class ChunkReader {
public:
    // The world must outlive the reader.
    explicit ChunkReader(World& world) : mWorld(world) {}

    Block* getBlock(unsigned x, unsigned y) {
        if (!inChunk(x, y)) remember(mWorld.getBlock(x, y), x, y);
        return mFirst + offset(x, y);
    }

    // As World::findBlock: null where the chunk does not exist yet, which is then not made.
    const Block* findBlock(unsigned x, unsigned y) {
        if (inChunk(x, y)) return mFirst + offset(x, y);
        Block* found = mWorld.findBlock(x, y);
        if (found) remember(found, x, y);
        return found;
    }

private:
    static unsigned offset(unsigned x, unsigned y) { return (y & 255) * Chunk::CHUNK_SIZE + (x & 255); }
    bool inChunk(unsigned x, unsigned y) const { return x >> 8 == mChunkX && y >> 8 == mChunkY; }
    // Remembers the chunk of block (x, y), which lies at `block`.
    void remember(Block* block, unsigned x, unsigned y) {
        mFirst = block - offset(x, y);
        mChunkX = x >> 8;
        mChunkY = y >> 8;
    }

    World& mWorld;
    Block* mFirst = nullptr;  // block (0, 0) of the remembered chunk
    unsigned mChunkX = ~0u;   // no chunk has this coordinate: x >> 8 stays below 2^24
    unsigned mChunkY = ~0u;
};

}  // namespace zb
