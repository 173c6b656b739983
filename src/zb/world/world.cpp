#include "zb/world/world.h"

#include <new>

#include "zb/logging/log.h"
#include "zb/world/terrain.h"

namespace zb {

void World::setFocusPosition(unsigned int, unsigned int) {}

Block* World::getBlockRow(unsigned int x, unsigned int y, unsigned& count) {
    count = Chunk::CHUNK_SIZE - (x & 255);
    return getBlock(x, y);
}

void World::generate(Chunk& chunk) { generateDefaultTerrain(chunk); }

void World::rememberChunk(unsigned cx, unsigned cy) {
    Chunk* chunk = mIndex.find(cx, cy);
    if (!chunk) chunk = createChunk(cx, cy);
    mLastBlocks = chunk->blocks.get();
    mLastKey = chunkKey(cx << 8, cy << 8);
}

Chunk* World::createChunk(unsigned cx, unsigned cy) {
    LOG_DEBUG(log) << "Generating chunk " << std::hex << cx << "," << cy;
    std::unique_ptr<Chunk> chunk(new (std::nothrow) Chunk);
    CHECK(chunk) << "Can't allocate a new chunk";
    chunk->cx = cx;
    chunk->cy = cy;
    chunk->blocks.reset(new (std::nothrow) Block[Chunk::CHUNK_SIZE * Chunk::CHUNK_SIZE]());
    CHECK(chunk->blocks) << "Can't allocate a new chunk";
    generate(*chunk);
    Chunk* stored = chunk.get();
    chunks.push_back(std::move(chunk));
    mIndex.insert(cx, cy, stored);
    return stored;
}

}  // namespace zb
