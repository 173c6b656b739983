// The sheet watcher's per-frame poll with nothing changed (20 sheets, each looked at once in 30
// frames) and a check of all of them at once, beside the plain way: asking the filesystem for
// every loaded sheet's modification time each frame.
#include <benchmark/benchmark.h>

#include "glcontextmain.h"

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>

#include "zb/logging/log.h"
#include "zb/renderer/sheetwatcher.h"

namespace {

namespace fs = boost::filesystem;

constexpr int SHEETS = 20;

struct Sheets {
    Sheets() : dir(fs::temp_directory_path() / fs::unique_path("zb-bench-%%%%-%%%%")) {
        fs::create_directories(dir);
        sf::Image sheet;
        sheet.create(64, 64, sf::Color::White);
        textures.setRootPath(dir);
        for (int s = 0; s < SHEETS; ++s) {
            std::string name = "sheet" + std::to_string(s) + ".png";
            sheet.saveToFile((dir / name).string());
            textures.add(name);
        }
    }
    ~Sheets() { fs::remove_all(dir); }
    fs::path dir;
    zb::TextureManager textures;
};

void BM_PlainLastWriteTimes(benchmark::State& state) {
    Sheets sheets;
    for (auto _ : state)
        for (const fs::path& p : sheets.textures.getAllResourcePaths())
            benchmark::DoNotOptimize(fs::last_write_time(sheets.dir / p));
}
BENCHMARK(BM_PlainLastWriteTimes)->Unit(benchmark::kMicrosecond);

void BM_WatcherCheckNothingChanged(benchmark::State& state) {
    Sheets sheets;
    zb::SheetWatcher watcher(sheets.textures);
    for (auto _ : state) watcher.check();
}
BENCHMARK(BM_WatcherCheckNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_WatcherFrameNothingChanged(benchmark::State& state) {
    Sheets sheets;
    zb::SheetWatcher watcher(sheets.textures);
    for (auto _ : state) watcher.frame();
}
BENCHMARK(BM_WatcherFrameNothingChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

ZB_BENCHMARK_MAIN_WITH_GL_CONTEXT()
