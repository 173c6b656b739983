// Tile drawing at zoom 1 in a 1920 x 1080 target: one batched vertex array per frame beside one
// shape per cell, in the same run. Needs a display (scripts/bench uses xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Context.hpp>

#include "xmas/xmasworld.h"
#include "zb/logging/log.h"
#include "zb/renderer/rendersystem.h"

namespace {

class QuietLogger : public cpplog::BaseLogger {
public:
    bool sendLogMessage(cpplog::LogData*) override { return true; }
};

// Every block kind in a repeating pattern, no air: the most cells to draw.
class PatternWorld : public zb::World {
protected:
    void generate(zb::Chunk& chunk) override {
        const zb::Block kinds[] = {zb::BL_DIRT,     {1, 1},       {1, 3},
                                   {1, 5},          {1, 7},       zb::BL_DIRT_STAIR,
                                   {2, 2},          zb::BL_STONE, zb::BL_COPPER_ORE,
                                   zb::BL_CONCRETE, {5, 3},       zb::BL_SMILEY};
        for (unsigned k = 0; k < 65536; ++k) chunk.blocks[k] = kinds[(k * 7 + k / 256 * 3) % 12];
    }
};

// Waits until the GPU has drawn everything, so a frame's time includes the drawing itself.
void finishDrawing(sf::RenderTexture& texture) {
    using Finish = void (*)();
    static Finish finish = reinterpret_cast<Finish>(sf::Context::getFunction("glFinish"));
    texture.setActive(true);
    if (finish) finish();
}

// One target for every benchmark: a display connection is opened once.
sf::RenderTexture& sharedTexture() {
    static sf::RenderTexture* texture = [] {
        auto* t = new sf::RenderTexture;
        t->create(1920, 1080);
        return t;
    }();
    return *texture;
}

void drawFrames(benchmark::State& state, zb::World& world, bool batched) {
    static QuietLogger logger;
    zb::log = &logger;
    sf::RenderTexture& texture = sharedTexture();
    zb::Camera camera({0x80000004, 0x48000007, 0.5f, 0.0f});
    zb::EntitySystem entities;
    zb::RenderSystem renderer(&texture, &world, &entities, nullptr);
    sf::View view;
    camera.updateView(&texture, &view);
    texture.setView(view);
    for (auto _ : state) {
        texture.clear();
        if (batched)
            renderer.renderTiles(&camera, &view);
        else
            renderer.renderTilesPerCell(&camera, &view);
        finishDrawing(texture);
    }
}

void BM_TilesBatchedXmas(benchmark::State& state) {
    xmas::XmasWorld world;
    drawFrames(state, world, true);
}
BENCHMARK(BM_TilesBatchedXmas)->Unit(benchmark::kMillisecond);

void BM_TilesPerCellXmas(benchmark::State& state) {
    xmas::XmasWorld world;
    drawFrames(state, world, false);
}
BENCHMARK(BM_TilesPerCellXmas)->Unit(benchmark::kMillisecond);

void BM_TilesBatchedFull(benchmark::State& state) {
    PatternWorld world;
    drawFrames(state, world, true);
}
BENCHMARK(BM_TilesBatchedFull)->Unit(benchmark::kMillisecond);

void BM_TilesPerCellFull(benchmark::State& state) {
    PatternWorld world;
    drawFrames(state, world, false);
}
BENCHMARK(BM_TilesPerCellFull)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
