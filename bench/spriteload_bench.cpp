// Start-up loading of 200 sprite definitions through the real Lua host: the Lua run alone
// (booting, running the scripts, recording the tables) beside the same run followed by building
// the sprites and loading their sheets. The goal is at most 20 ms for everything. The building
// with the sheets already loaded, and the four sheets alone, split the difference.
#include <benchmark/benchmark.h>

#include "glcontextmain.h"

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <fstream>
#include <sstream>

#include "zb/logging/log.h"
#include "zb/renderer/spritemanager.h"
#include "zb/system/luaspec.h"

namespace {

namespace fs = boost::filesystem;

constexpr int SPRITES = 200;

// A game folder in the temporary directory: core/main.lua, four sheets and a main script with
// 200 definitions in the proportions of a real character set: static pictures with pivots,
// animated strips, frame lists with running x, and mirrored copies.
class BenchRoot {
public:
    BenchRoot() : mDir(fs::temp_directory_path() / fs::unique_path("zb-bench-%%%%-%%%%")) {
        fs::create_directories(mDir / "core");
        fs::create_directories(res());
        std::ofstream(mDir.string() + "/core/main.lua") << "";
        sf::Image sheet;
        sheet.create(256, 256, sf::Color::White);
        for (int s = 0; s < 4; ++s)
            sheet.saveToFile((res() / ("sheet" + std::to_string(s) + ".png")).string());
        std::ofstream((res() / "main.lua").string()) << mainScript();
    }
    ~BenchRoot() { fs::remove_all(mDir); }

    fs::path res() const { return mDir / "res"; }
    std::string luaPath() const { return (mDir / "?.lua").string(); }

private:
    static std::string mainScript() {
        std::ostringstream s;
        for (int i = 0; i < SPRITES; ++i) {
            std::string name = "\"s" + std::to_string(i) + "\"";
            std::string sheet = "\"sheet" + std::to_string(i % 4) + ".png\"";
            switch (i % 4) {
                case 0:
                    s << "sprite{name=" << name << ", sprite_sheet=" << sheet
                      << ", width=16, height=16, pivots=3, "
                      << "frame={x=16, y=32, p0x=1, p0y=2, p1x=3, p1y=4, p2x=5, p2y=6}}\n";
                    break;
                case 1:
                    s << "sprite{name=" << name << ", sprite_sheet=" << sheet
                      << ", width=16, height=16, animated=true, "
                      << "duration=0.1, loop=true, pivots=1, framestrip={num=8, y=64, p0x=8, p0y=2}}\n";
                    break;
                case 2:
                    s << "sprite{name=" << name << ", sprite_sheet=" << sheet
                      << ", width=16, height=16, animated=true, "
                      << "duration=0.1, frames={{x=0, y=0}, {dx=16}, {dx=32}, {dx=48}}}\n";
                    break;
                default:
                    s << "sprite{name=" << name << ", copy_sprite=\"s" << i - 3 << "\", transform=1}\n";
            }
        }
        return s.str();
    }

    fs::path mDir;
};

// The log lines are written as at start-up, into a stream that drops them.
struct QuietLog {
    QuietLog() : out(nullptr), logger(out) { zb::log = &logger; }
    std::ostream out;
    cpplog::OstreamLogger logger;
};

std::unique_ptr<zb::LuaSpecManager> runScripts(const BenchRoot& root) {
    auto specs = std::make_unique<zb::LuaSpecManager>(root.luaPath());
    specs->setRootPath(root.res());
    specs->load("main.lua");
    return specs;
}

void BM_LuaRunOnly(benchmark::State& state) {
    BenchRoot root;
    QuietLog quiet;
    for (auto _ : state) {
        auto specs = runScripts(root);
        benchmark::DoNotOptimize(specs->getAllResources().size());
    }
}
BENCHMARK(BM_LuaRunOnly)->Unit(benchmark::kMillisecond);

void BM_LuaRunAndBuildSprites(benchmark::State& state) {
    BenchRoot root;
    QuietLog quiet;
    for (auto _ : state) {
        zb::TextureManager textures;
        textures.setRootPath(root.res());
        auto specs = runScripts(root);
        zb::SpriteManager sprites(specs.get(), &textures);
        sprites.load();
        if (sprites.sprites().size() != SPRITES) state.SkipWithError("not every sprite was built");
    }
}
BENCHMARK(BM_LuaRunAndBuildSprites)->Unit(benchmark::kMillisecond);

void BM_BuildWithSheetsLoaded(benchmark::State& state) {
    BenchRoot root;
    QuietLog quiet;
    zb::TextureManager textures;
    textures.setRootPath(root.res());
    for (int s = 0; s < 4; ++s) textures.add("sheet" + std::to_string(s) + ".png");
    for (auto _ : state) {
        auto specs = runScripts(root);
        zb::SpriteManager sprites(specs.get(), &textures);
        sprites.load();
    }
}
BENCHMARK(BM_BuildWithSheetsLoaded)->Unit(benchmark::kMillisecond);

void BM_SheetsOnly(benchmark::State& state) {
    BenchRoot root;
    QuietLog quiet;
    for (auto _ : state) {
        zb::TextureManager textures;
        textures.setRootPath(root.res());
        for (int s = 0; s < 4; ++s) textures.add("sheet" + std::to_string(s) + ".png");
    }
}
BENCHMARK(BM_SheetsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

ZB_BENCHMARK_MAIN_WITH_GL_CONTEXT()
