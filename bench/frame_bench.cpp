// Whole frames of the real game in this process, in its own window on the display: start-up to
// the first displayed frame, steady frames at zoom 3 in 800 x 600 and at zoom 1 in 1920 x 1080, and
// a frame that generates new chunks, each beside the same window only cleared and displayed. The
// frame-rate limit and vsync are off, so a frame costs its own work (update, rules, drawing,
// display); glFinish waits for the drawing. Mesa's llvmpipe gets two threads unless
// LP_NUM_THREADS says otherwise. Needs a display of at least 1920 x 1080 (scripts/bench has one).
//
// `frame_bench --screenshot FILE.png` instead plays a few seconds and saves the window: the
// README's picture.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "xmas/game.h"
#include "xmas/globals.h"
#include "xmas/window.h"
#include "zb/system/attreg.h"
#include "zb/world/camera.h"

namespace {

constexpr double FRAME_BUDGET = 1.0 / 60.0;  // seconds
constexpr int WARM_UP_FRAMES = 60;           // the camera settles, the chunks in view exist
const sf::Vector2u SMALL(800, 600);
const sf::Vector2u LARGE(1920, 1080);

// Counts chunk generations; passes warnings and worse to stderr and drops the rest, so a frame
// pays for no log output.
class BenchLogger : public cpplog::BaseLogger {
public:
    bool sendLogMessage(cpplog::LogData* data) override {
        if (std::strstr(data->buffer, "Generating chunk")) ++chunksGenerated;
        if (data->level >= cpplog::LL_WARN) std::cerr << data->buffer;
        return true;
    }
    int chunksGenerated = 0;
};

BenchLogger logger;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Waits until the window's context has drawn everything.
void finishDrawing() {
    using Finish = void (*)();
    static Finish finish = reinterpret_cast<Finish>(sf::Context::getFunction("glFinish"));
    if (finish) finish();
}

// The OpenGL renderer the figures are measured with, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
std::string glRenderer() {
    sf::Context context;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(sf::Context::getFunction("glGetString"));
    const unsigned GL_RENDERER = 0x1F01;
    const unsigned char* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

sf::Event keyPress(sf::Keyboard::Key key) {
    sf::Event e;
    e.type = sf::Event::KeyPressed;
    e.key = {key, false, false, false, false};
    return e;
}

// The game's window without the limiter, at `size` (a player's resize when it is not 800 x 600).
bool openWindow(sf::RenderWindow& window, sf::Vector2u size) {
    xmas::createGameWindow(window);
    window.setFramerateLimit(0);
    window.setVerticalSyncEnabled(false);
    if (window.getSize() == size) return true;
    window.setSize(size);
    auto start = Clock::now();
    sf::Event event;
    while (window.getSize() != size && secondsSince(start) < 2.0) window.pollEvent(event);
    return window.getSize() == size;
}

// The game as main builds it, with keys held by this program.
class BenchGame {
public:
    explicit BenchGame(sf::Vector2u size) {
        xmas::G = new xmas::Globals;
        xmas::G->window = std::make_shared<sf::RenderWindow>();
        mWindowOk = openWindow(*xmas::G->window, size);
        xmas::LiveInput input;
        input.keyDown = [this](sf::Keyboard::Key key) { return held.count(key) > 0; };
        input.buttonDown = [](sf::Mouse::Button) { return false; };
        input.mousePosition = [](const sf::Window& window) { return sf::Vector2i(window.getSize() / 2u); };
        mGame = std::make_unique<xmas::Game>(input);
        mGame->startUp();
    }
    ~BenchGame() {
        delete xmas::G;
        xmas::G = nullptr;
        mGame.reset();
    }
    bool windowOk() const { return mWindowOk; }

    // One frame as main runs it, the drawing finished.
    void frame(std::vector<sf::Event> events = {}) {
        step(std::move(events));
        xmas::G->window->display();
        finishDrawing();
    }
    // One frame, the window's picture taken before it is displayed.
    sf::Image frameShot() {
        step({});
        sf::Texture texture;
        texture.create(xmas::G->window->getSize().x, xmas::G->window->getSize().y);
        texture.update(*xmas::G->window);
        xmas::G->window->display();
        return texture.copyToImage();
    }

    // Dismisses the story with a key the game ignores, then zooms with Z or shift-Z.
    void playAtZoom(int level) {
        frame({keyPress(sf::Keyboard::F12)});
        held.insert(sf::Keyboard::LShift);
        while (mGame->state().zoomLevel > level) frame({keyPress(sf::Keyboard::Z)});
        held.clear();
        while (mGame->state().zoomLevel < level) frame({keyPress(sf::Keyboard::Z)});
    }

    // Puts the player at rest at `p` and the camera where it would look at him from.
    void teleport(const zb::WorldPosition& p) {
        zb::Entity& player = *xmas::G->entitySystem->lookup(mGame->state().playerEntity);
        xmas::setPosition(player, p);
        const zb::AttReg& a = *zb::AttReg::sAttReg;
        player.attrib<float>(a.vx) = player.attrib<float>(a.vy) = player.attrib<float>(a.gv) = 0.0f;
        xmas::G->camera->setPosition({p.x, p.y + 6, p.dx, p.dy});
    }

    xmas::LoopState& state() { return mGame->state(); }
    std::set<sf::Keyboard::Key> held;

private:
    void step(std::vector<sf::Event> events) {
        sf::Event event;
        while (xmas::G->window->pollEvent(event)) events.push_back(event);
        mGame->step(events);
    }

    bool mWindowOk = false;
    std::unique_ptr<xmas::Game> mGame;
};

// Median and worst of the timed frames, in milliseconds and as a share of the 1/60 s frame.
void report(benchmark::State& state, std::vector<double> seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    double median = seconds[seconds.size() / 2];
    state.counters["median_ms"] = median * 1e3;
    state.counters["worst_ms"] = seconds.back() * 1e3;
    state.counters["median_of_frame"] = median / FRAME_BUDGET;
    state.counters["worst_of_frame"] = seconds.back() / FRAME_BUDGET;
}

// Times `frame` once per iteration.
template <typename Frame>
void timeFrames(benchmark::State& state, Frame frame) {
    std::vector<double> seconds;
    for (auto _ : state) {
        auto start = Clock::now();
        frame();
        seconds.push_back(secondsSince(start));
        state.SetIterationTime(seconds.back());
    }
    report(state, seconds);
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    std::vector<double> seconds;
    for (auto _ : state) {
        auto start = Clock::now();
        auto game = std::make_unique<BenchGame>(SMALL);
        game->frame();
        seconds.push_back(secondsSince(start));
        state.SetIterationTime(seconds.back());
        game.reset();
    }
    report(state, seconds);
    state.SetLabel("goal: at most 500 ms");
}

// Baseline of the start-up: the window alone, opened and shown once.
void BM_WindowToFirstEmptyFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto start = Clock::now();
        auto window = std::make_unique<sf::RenderWindow>();
        openWindow(*window, SMALL);
        window->clear();
        window->display();
        finishDrawing();
        state.SetIterationTime(secondsSince(start));
        window.reset();
    }
}

// Baseline of a frame: the same window, cleared and displayed.
void BM_EmptyFrame(benchmark::State& state, sf::Vector2u size) {
    sf::RenderWindow window;
    if (!openWindow(window, size)) return state.SkipWithError("the display is too small for the window");
    timeFrames(state, [&window] {
        window.clear();
        window.display();
        finishDrawing();
    });
}

void BM_GameFrame(benchmark::State& state, sf::Vector2u size, int zoom, const char* goal) {
    BenchGame game(size);
    if (!game.windowOk()) return state.SkipWithError("the display is too small for the window");
    game.playAtZoom(zoom);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) game.frame();
    timeFrames(state, [&game] { game.frame(); });
    state.SetLabel(goal);
}

// What every frame pays before any block is drawn: the same window cleared, the game's sky (a
// fragment shader over the whole window) and background layer drawn, and displayed.
void BM_SkyAndBackgroundFrame(benchmark::State& state, sf::Vector2u size) {
    BenchGame game(size);
    if (!game.windowOk()) return state.SkipWithError("the display is too small for the window");
    game.playAtZoom(1);
    sf::RenderWindow& window = *xmas::G->window;
    xmas::LoopState& loop = game.state();
    timeFrames(state, [&] {
        window.clear();
        loop.sky->render(&window, xmas::G->camera.get());
        loop.background->render(&window, xmas::G->camera.get());
        window.display();
        finishDrawing();
    });
}

// Each frame starts on a chunk column never seen before, four chunks further right each time:
// the view and the player's surroundings are generated in that frame.
void BM_NewChunkFrame(benchmark::State& state) {
    BenchGame game(SMALL);
    game.playAtZoom(3);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) game.frame();
    zb::WorldPosition p = xmas::PLAYER_START;
    int chunks = 0;
    timeFrames(state, [&] {
        p.x += 4 * 256;
        game.teleport(p);
        int before = logger.chunksGenerated;
        game.frame();
        chunks += logger.chunksGenerated - before;
    });
    state.counters["chunks_per_frame"] =
        static_cast<double>(chunks) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_StartUpToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowToFirstEmptyFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EmptyFrame, 800x600, SMALL)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SkyAndBackgroundFrame, 800x600, SMALL)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, zoom3_800x600, SMALL, 3, "goal: at most 4.17 ms (a quarter frame)")
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EmptyFrame, 1920x1080, LARGE)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SkyAndBackgroundFrame, 1920x1080, LARGE)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, zoom1_1920x1080, LARGE, 1, "goal: at most 8.33 ms (half a frame)")
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewChunkFrame)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// Zorbin out of his door with the net, moonbugs hopping about, the help text over the night.
int saveScreenshot(const char* path) {
    BenchGame game(SMALL);
    for (int i = 0; i < 30; ++i) game.frame();
    game.playAtZoom(2);
    game.held.insert(sf::Keyboard::D);
    for (int i = 0; i < 50; ++i) game.frame();
    game.held.clear();
    for (int i = 0; i < 120; ++i) game.frame();
    if (!game.frameShot().saveToFile(path)) return 1;
    std::cout << "saved " << path << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before the first OpenGL context: llvmpipe reads it once.
    setenv("LP_NUM_THREADS", "2", 0);
    zb::log = &logger;
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) return saveScreenshot(argv[2]);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("LP_NUM_THREADS", std::getenv("LP_NUM_THREADS"));
    benchmark::AddCustomContext("GL_RENDERER", glRenderer());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
