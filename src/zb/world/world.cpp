/*
 * Finds chunks by coordinates and makes the missing ones, either on the spot or by collecting a
 * result that another thread prepared. A lookup that differs from the previous chunk goes through
 * the index, then to createChunk, which tries takeFilledAhead before generating. Filler threads
 * touch only their own chunks and promises; the list, the index and the map of pending chunks are
 * changed by the calling thread alone.
 */
#include "zb/world/world.h"

#include <new>
#include <system_error>

#include "zb/logging/log.h"
#include "zb/world/terrain.h"

namespace zb {

void World::setFocusPosition(unsigned int, unsigned int) {}

// Blocks are row-major, so the row is contiguous up to the chunk's edge: x & 255 = 250 gives a
// count of 6.
Block* World::getBlockRow(unsigned int x, unsigned int y, unsigned& count) {
    count = Chunk::CHUNK_SIZE - (x & 255);
    return getBlock(x, y);
}

Block* World::findBlock(unsigned int x, unsigned int y) {
    if (chunkKey(x, y) != mLastKey) {
        Chunk* chunk = mIndex.find(x >> 8, y >> 8);
        if (!chunk) return nullptr;
        mLastBlocks = chunk->blocks.get();
        mLastKey = chunkKey(x, y);
    }
    return &mLastBlocks[(y & 255) * Chunk::CHUNK_SIZE + (x & 255)];
}

void World::generate(Chunk& chunk) { generateDefaultTerrain(chunk); }

void World::rememberChunk(unsigned cx, unsigned cy) {
    Chunk* chunk = mIndex.find(cx, cy);
    if (!chunk) chunk = createChunk(cx, cy);
    // Set only after createChunk has returned, so an exception there leaves the previous key and
    // pointer still matching.
    mLastBlocks = chunk->blocks.get();
    mLastKey = chunkKey(cx << 8, cy << 8);
}

std::unique_ptr<Chunk> World::allocateChunk(unsigned cx, unsigned cy) {
    std::unique_ptr<Chunk> chunk(new (std::nothrow) Chunk);
    if (!chunk) return nullptr;
    chunk->cx = cx;
    chunk->cy = cy;
    chunk->blocks.reset(new (std::nothrow) Block[Chunk::CHUNK_SIZE * Chunk::CHUNK_SIZE]());
    if (!chunk->blocks) return nullptr;
    return chunk;
}

void World::fillAhead(const std::vector<ChunkPlace>& places, Fill fill) {
    using Filled = std::promise<std::unique_ptr<Chunk>>;
    auto work = std::make_shared<std::vector<std::pair<ChunkPlace, Filled>>>();
    for (ChunkPlace place : places) {
        std::uint64_t key = chunkKey(place.cx << 8, place.cy << 8);
        // A place listed twice is dropped here the second time, since its first occurrence is
        // already in mAhead.
        if (mIndex.find(place.cx, place.cy) || mAhead.count(key)) continue;
        work->emplace_back(place, Filled());
        mAhead.emplace(key, work->back().second.get_future());
    }
    if (work->empty()) return;
    try {
        // The future must be kept: one from std::async waits in its destructor, so discarding it
        // would block here until every chunk was filled. The lambda's copy of work keeps the
        // promises alive after this function returns.
        mFillers.push_back(std::async(std::launch::async, [work, fill] {
            for (auto& [place, filled] : *work) {
                try {
                    std::unique_ptr<Chunk> chunk = allocateChunk(place.cx, place.cy);
                    if (chunk) fill(*chunk);
                    filled.set_value(std::move(chunk));
                } catch (...) {
                    filled.set_exception(std::current_exception());
                }
            }
        }));
    } catch (const std::system_error&) {
        // No thread to be had: the first touches generate the chunks.
        for (const auto& asked : *work) mAhead.erase(chunkKey(asked.first.cx << 8, asked.first.cy << 8));
    }
}

std::unique_ptr<Chunk> World::takeFilledAhead(unsigned cx, unsigned cy) {
    if (mAhead.empty()) return nullptr;
    auto ahead = mAhead.find(chunkKey(cx << 8, cy << 8));
    if (ahead == mAhead.end()) return nullptr;
    std::future<std::unique_ptr<Chunk>> filling = std::move(ahead->second);
    // Erased before get, which may throw, so that a later touch finds no spent entry and generates
    // the chunk itself.
    mAhead.erase(ahead);
    return filling.get();
}

Chunk* World::createChunk(unsigned cx, unsigned cy) {
    LOG_DEBUG(log) << "Generating chunk " << std::hex << cx << "," << cy;
    std::unique_ptr<Chunk> chunk = takeFilledAhead(cx, cy);
    if (!chunk) {
        chunk = allocateChunk(cx, cy);
        CHECK(chunk) << "Can't allocate a new chunk";
        generate(*chunk);
    }
    Chunk* stored = chunk.get();
    // Stored only once filled, so a generation that throws leaves neither list nor index holding a
    // partial chunk.
    chunks.push_back(std::move(chunk));
    mIndex.insert(cx, cy, stored);
    return stored;
}

}  // namespace zb
