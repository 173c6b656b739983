// The sky's 800 stars drawn as one vertex array beside the plain way, one rectangle shape each,
// into the same 800 x 600 render texture in one run. Needs a display (scripts/bench uses Xvfb).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include "xmas/sky.h"

namespace {

// The stars at an hour when most of the field is above the lower edge.
template <void (xmas::Sky::*draw)(sf::RenderTarget*)>
void stars(benchmark::State& state) {
    sf::RenderTexture target;
    if (!target.create(800, 600)) {
        state.SkipWithError("no render texture");
        return;
    }
    xmas::Sky sky(false);
    sky.setTimeOfDay(2.0 * 3600.0);
    for (auto _ : state) {
        target.clear();
        (sky.*draw)(&target);
        target.display();
    }
    state.SetItemsProcessed(state.iterations() * xmas::Sky::NUM_STARS);
}

void StarsOneRectangleEach(benchmark::State& state) { stars<&xmas::Sky::renderStarsOneByOne>(state); }
void StarsBatched(benchmark::State& state) { stars<&xmas::Sky::renderStars>(state); }

BENCHMARK(StarsOneRectangleEach)->Unit(benchmark::kMicrosecond);
BENCHMARK(StarsBatched)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
