#pragma once
// The chunk store.
//
// `chunks` owns every chunk, in order of creation; a chunk is created by the first getBlock that
// touches it and then never moves, changes place in the list or dies while the world lives, so a
// Block* handed out stays valid. In front of the list sit two shortcuts that only ever point at
// chunks of the list: `mIndex`, a hash from (cx, cy) to the chunk, and the coordinates and blocks
// of the previous lookup's chunk, which the tile renderer's row walk and a sensor trace hit again
// and again. Those are kept in the world itself, so a repeated hit reads no chunk.
//
// A subclass whose generation is a function of the chunk alone can have chunks filled ahead on
// another thread (fillAhead), for a caller that knows what it will touch and has other work
// meanwhile: such a chunk still joins the world at its first touch, its line logged then.
#include <cstdint>
#include <future>
#include <limits>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "zb/world/block.h"
#include "zb/world/chunkindex.h"

namespace zb {

// 256 x 256 blocks, row-major by y; generated once, never moved or freed while the world lives.
struct Chunk {
    static constexpr unsigned CHUNK_SIZE = 256;

    unsigned cx = 0;
    unsigned cy = 0;
    std::unique_ptr<Block[]> blocks;

    Block& at(unsigned lx, unsigned ly) { return blocks[ly * CHUNK_SIZE + lx]; }
};

// The chunk store: an unbounded grid of blocks, generated a chunk at a time on first access.
class World {
public:
    // Where a chunk is, in chunk coordinates.
    struct ChunkPlace {
        unsigned cx, cy;
    };

    virtual ~World() = default;
    // A hook for telling the world where the action is; nothing uses it.
    virtual void setFocusPosition(unsigned int x, unsigned int y);
    // Never null; stays valid for the life of the world. Writes through it are permanent. The
    // check of the previous lookup's chunk is here, in the header, so a caller can have it inline.
    virtual Block* getBlock(unsigned int x, unsigned int y) {
        if (chunkKey(x, y) != mLastKey) rememberChunk(x >> 8, y >> 8);
        return &mLastBlocks[(y & 255) * Chunk::CHUNK_SIZE + (x & 255)];
    }
    // Block (x, y) followed by the blocks right of it up to its chunk's right edge, for walking a
    // row without a lookup per block; `count` is how many (1 to 256).
    Block* getBlockRow(unsigned int x, unsigned int y, unsigned& count);
    // As getBlock in a chunk of the world; null, with no chunk made, in one that has not joined
    // it (a chunk filled ahead joins at its first getBlock), for a reader that may look further
    // than getBlock's callers would and must leave the chunks and their order as they would be.
    Block* findBlock(unsigned int x, unsigned int y);

protected:
    // Fills a fresh all-air chunk whose cx and cy are set; the default terrain has stone, ores
    // and slopes.
    virtual void generate(Chunk& chunk);

    // A generation that reads and writes nothing but its chunk, so it may run on any thread.
    using Fill = void (*)(Chunk& chunk);
    // Starts filling the chunks at `places` with `fill`, which must be what generate does, one
    // after the other on one other thread (which takes no more than one core from the caller).
    // Nothing else changes: each chunk joins the world when first touched, as it would have,
    // with its "Generating chunk" line, and whatever the fill threw is thrown then; its blocks
    // are waited for if they are not ready. A chunk that exists or was already asked for, or
    // chunks for which no thread can be had, are generated at their first touch.
    void fillAhead(const std::vector<ChunkPlace>& places, Fill fill);

    std::list<std::unique_ptr<Chunk>> chunks;

private:
    Chunk* createChunk(unsigned cx, unsigned cy);
    // A fresh all-air chunk at (cx, cy); null when its memory cannot be had.
    static std::unique_ptr<Chunk> allocateChunk(unsigned cx, unsigned cy);
    // The chunk filled ahead at (cx, cy), taken out of the chunks ahead; null when none was asked
    // for, or its memory could not be had there.
    std::unique_ptr<Chunk> takeFilledAhead(unsigned cx, unsigned cy);
    // Makes (cx, cy), found in the index or created, the previous lookup's chunk.
    void rememberChunk(unsigned cx, unsigned cy);

    ChunkIndex mIndex;
    // The chunk coordinates of block (x, y), side by side.
    static std::uint64_t chunkKey(unsigned x, unsigned y) { return std::uint64_t{x >> 8} << 32 | y >> 8; }
    // No chunk has this key (a chunk coordinate has 24 bits), so the first lookup misses.
    std::uint64_t mLastKey = std::numeric_limits<std::uint64_t>::max();
    Block* mLastBlocks = nullptr;
    // Chunks being filled ahead, by chunk key, until first touched.
    std::unordered_map<std::uint64_t, std::future<std::unique_ptr<Chunk>>> mAhead;
    // The threads filling them, waited for when the world goes.
    std::vector<std::future<void>> mFillers;
};

}  // namespace zb
