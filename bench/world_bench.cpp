// Block lookup through the chunk index beside the plain walk of the chunk list, and chunk
// generation beside the obvious per-cell formula, each pair in the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "xmas/xmasworld.h"
#include "zb/logging/log.h"
#include "zb/world/world.h"
#include "zbtest/referenceterrain.h"

namespace {

// Swallows the "Generating chunk" lines.
class QuietLogger : public cpplog::BaseLogger {
public:
    bool sendLogMessage(cpplog::LogData*) override { return true; }
};

void quiet() {
    static QuietLogger logger;
    zb::log = &logger;
}

// Chunks that generate nothing, so only the lookup is measured; walkList is the plain lookup.
class LookupWorld : public zb::World {
public:
    explicit LookupWorld(unsigned count) {
        for (unsigned k = 0; k < count; ++k) getBlock((k % 32) << 8, (k / 32) << 8);
    }

    zb::Block* walkList(unsigned x, unsigned y) {
        for (auto& chunk : chunks)
            if (chunk->cx == x >> 8 && chunk->cy == y >> 8) return &chunk->at(x & 255, y & 255);
        return nullptr;
    }

protected:
    void generate(zb::Chunk&) override {}
};

// Cells spread over every chunk, in no order, so no lookup can lean on the previous one.
std::vector<std::pair<unsigned, unsigned>> scatteredCells(unsigned chunkCount) {
    std::srand(3);
    std::vector<std::pair<unsigned, unsigned>> cells(4096);
    for (auto& c : cells) {
        unsigned k = std::rand() % chunkCount;
        c = {(k % 32) << 8 | (std::rand() & 255), (k / 32) << 8 | (std::rand() & 255)};
    }
    return cells;
}

void BM_LookupIndexed(benchmark::State& state) {
    quiet();
    unsigned count = static_cast<unsigned>(state.range(0));
    LookupWorld world(count);
    auto cells = scatteredCells(count);
    for (auto _ : state)
        for (auto& c : cells) benchmark::DoNotOptimize(world.getBlock(c.first, c.second));
    state.SetItemsProcessed(state.iterations() * cells.size());
}
BENCHMARK(BM_LookupIndexed)->Arg(1)->Arg(64)->Arg(1000);

void BM_LookupListWalk(benchmark::State& state) {
    quiet();
    unsigned count = static_cast<unsigned>(state.range(0));
    LookupWorld world(count);
    auto cells = scatteredCells(count);
    for (auto _ : state)
        for (auto& c : cells) benchmark::DoNotOptimize(world.walkList(c.first, c.second));
    state.SetItemsProcessed(state.iterations() * cells.size());
}
BENCHMARK(BM_LookupListWalk)->Arg(1)->Arg(64)->Arg(1000);

// The tile renderer's pattern: a column of cells at a time, all in the camera's chunk.
void BM_LookupIndexedSameChunk(benchmark::State& state) {
    quiet();
    LookupWorld world(static_cast<unsigned>(state.range(0)));
    for (auto _ : state)
        for (unsigned i = 0; i < 4096; ++i)
            benchmark::DoNotOptimize(world.getBlock(0x100 + (i >> 6), 0x100 + (i & 63)));
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_LookupIndexedSameChunk)->Arg(1000);

const unsigned UNDERGROUND_CX = 0x800000, UNDERGROUND_CY = 0x47FFFF;

template <typename WorldType>
void generateOneChunk(benchmark::State& state) {
    quiet();
    for (auto _ : state) {
        WorldType world;
        benchmark::DoNotOptimize(world.getBlock(UNDERGROUND_CX << 8, UNDERGROUND_CY << 8));
    }
}

void BM_GenerateDefault(benchmark::State& state) { generateOneChunk<zb::World>(state); }
BENCHMARK(BM_GenerateDefault)->Unit(benchmark::kMillisecond);

void BM_GenerateDefaultPlain(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(zbtest::referenceDefaultChunk(UNDERGROUND_CX, UNDERGROUND_CY));
}
BENCHMARK(BM_GenerateDefaultPlain)->Unit(benchmark::kMillisecond);

void BM_GenerateXmas(benchmark::State& state) { generateOneChunk<xmas::XmasWorld>(state); }
BENCHMARK(BM_GenerateXmas)->Unit(benchmark::kMillisecond);

void BM_GenerateXmasPlain(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(zbtest::referenceXmasChunk(UNDERGROUND_CX, UNDERGROUND_CY));
}
BENCHMARK(BM_GenerateXmasPlain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
