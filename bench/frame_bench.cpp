// Whole frames of the real game in this process, in its own window on the display: start-up to
// the first displayed frame (and, in processes of their own, the game's executable and a bare
// window program from their start to their first frame shown), steady frames at zoom 3 in
// 800 x 600 and at zoom 1 in 1920 x 1080 with the game's 30 moonbugs and with 3,000 spread over
// the window, and a frame that generates new chunks. The frame-rate limit and vsync are off, so a
// frame costs its own work (update, rules, drawing, display); glFinish waits for the drawing.
// Mesa's llvmpipe gets two threads unless LP_NUM_THREADS says otherwise. Needs a display of at
// least 1920 x 1080 (scripts/bench has one).
//
// Each frame is measured three ways: wall time, CPU time of the game's own thread (the software
// rasteriser's threads are not counted) and OpenGL draw calls. The figures are medians over the
// frames of a run, and what they are compared with is measured in the same run, frame for frame
// in turn: the game's frames beside the same frames drawn one call per sprite and per background
// copy, and beside the floor every frame pays, the sky and the background alone, drawn exactly as
// the game draws them, and displayed. The sky and background and the chunk-making frame are set
// beside a lower floor, the fill rate alone: a clear and one full-window smoothed textured quad.
// The game's step with 3,000 and 30,000 moonbugs is set beside a lean hand-written loop doing the
// same kinds of work (leanswarm.h), with the draw calls' own CPU time (the driver's) counted apart,
// and the rules and moonbug drawing alone beside the same through the attribute maps.
//
// `frame_bench --screenshot FILE.png` instead plays a few seconds and saves the window: the
// README's picture.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Context.hpp>
#include <dlfcn.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "leanswarm.h"
#include "xmas/frameloop.h"
#include "xmas/game.h"
#include "xmas/globals.h"
#include "xmas/pixelview.h"
#include "xmas/window.h"
#include "zb/system/attreg.h"
#include "zb/world/camera.h"
#include "zbtest/moonbugswarm.h"

namespace {
unsigned long drawCalls = 0;
double driverSeconds = 0.0;  // CPU time of this thread inside the draw calls
double threadCpuSeconds();
}  // namespace

// Every draw call of the process, counted on its way to the driver. The graphics library draws
// through glDrawArrays alone; this definition is found before the driver's because the program
// itself is searched first, and it hands each call on to the next definition, the driver's.
extern "C" void glDrawArrays(unsigned mode, int first, int count) {
    using DrawArrays = void (*)(unsigned, int, int);
    static DrawArrays next = reinterpret_cast<DrawArrays>(dlsym(RTLD_NEXT, "glDrawArrays"));
    ++drawCalls;
    double start = threadCpuSeconds();
    next(mode, first, count);
    driverSeconds += threadCpuSeconds() - start;
}

namespace {

constexpr double FRAME_BUDGET = 1.0 / 60.0;  // seconds
constexpr int WARM_UP_FRAMES = 60;           // the camera settles, the chunks in view exist
constexpr unsigned SWARM = 3000;             // moonbugs in the crowded scene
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

double threadCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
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

// shift: whether a shift key was down at the press.
sf::Event keyPress(sf::Keyboard::Key key, bool shift = false) {
    sf::Event e;
    e.type = sf::Event::KeyPressed;
    e.key = {key, false, false, shift, false};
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
    ~BenchGame() { xmas::shutDown(std::move(mGame)); }
    bool windowOk() const { return mWindowOk; }

    // One frame as main runs it, the drawing finished.
    void frame(std::vector<sf::Event> events = {}) {
        step(std::move(events));
        xmas::G->window->display();
        finishDrawing();
    }
    // One frame's step alone, as main runs it, then display and the drawing finished, untimed;
    // returns the CPU time of the step and the part of it spent in the draw calls.
    double timedStep(double& driver) {
        std::vector<sf::Event> events;
        double cpu = threadCpuSeconds(), inDriver = driverSeconds;
        step(std::move(events));
        cpu = threadCpuSeconds() - cpu;
        driver = driverSeconds - inDriver;
        xmas::G->window->display();
        finishDrawing();
        return cpu;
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
        while (mGame->state().zoomLevel > level) frame({keyPress(sf::Keyboard::Z, true)});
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
    void submission(xmas::Submission way) { mGame->submission = way; }
    void attributeAccess(xmas::AttributeAccess way) { mGame->attributeAccess = way; }
    void huntAndGatherMoonbugs(zb::SpriteBatch& batch) { mGame->huntAndGatherMoonbugs(batch); }
    void redraw() { mGame->redraw(); }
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

// The frames measured by one benchmark in one way, each by wall time, the game thread's CPU time
// and draw calls.
class FrameSamples {
public:
    // Runs `frame` once and keeps what it cost; returns its wall time in seconds.
    template <typename Frame>
    double measure(Frame frame) {
        unsigned long calls = drawCalls;
        double cpu = threadCpuSeconds();
        auto start = Clock::now();
        frame();
        mWall.push_back(secondsSince(start));
        mCpu.push_back(threadCpuSeconds() - cpu);
        mCalls.push_back(static_cast<double>(drawCalls - calls));
        return mWall.back();
    }

    // Medians as counters named prefix + "frame_ms", "cpu_ms" and "draw_calls", and the worst wall
    // time as prefix + "worst_ms".
    void report(benchmark::State& state, const std::string& prefix) {
        if (mWall.empty()) return;
        state.counters[prefix + "frame_ms"] = median(mWall) * 1e3;
        state.counters[prefix + "worst_ms"] = *std::max_element(mWall.begin(), mWall.end()) * 1e3;
        state.counters[prefix + "cpu_ms"] = median(mCpu) * 1e3;
        state.counters[prefix + "draw_calls"] = median(mCalls);
    }

private:
    static double median(std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    }

    std::vector<double> mWall, mCpu, mCalls;
};

// Times `frame` once per iteration and reports it without a prefix.
template <typename Frame>
void timeFrames(benchmark::State& state, Frame frame) {
    FrameSamples samples;
    for (auto _ : state) state.SetIterationTime(samples.measure(frame));
    samples.report(state, "");
}

// What every frame pays whatever it shows: the sky and the background layer, drawn exactly as the
// game draws them (over whatever the window held: the sky covers it all), and displayed.
void floorFrame(BenchGame& game) {
    sf::RenderWindow& window = *xmas::G->window;
    window.setView(xmas::pixelView(window));
    game.state().sky->render(&window, xmas::G->camera.get());
    game.state().background->render(&window, xmas::G->camera.get());
    window.display();
    finishDrawing();
}

// The fill-rate floor of a frame on a software renderer: the window cleared, one full-window
// rectangle of a smoothed texture drawn (the sky's colour table, stretched), and displayed.
class TexturedQuadFloor {
public:
    TexturedQuadFloor() {
        sf::Image image;
        image.create(96, 32);
        for (unsigned y = 0; y < 32; ++y)
            for (unsigned x = 0; x < 96; ++x)
                image.setPixel(x, y,
                               sf::Color(static_cast<sf::Uint8>(2 * x), static_cast<sf::Uint8>(7 * y), 90));
        mTexture.loadFromImage(image);
        mTexture.setSmooth(true);
    }

    void frame(sf::RenderWindow& window) {
        window.setView(xmas::pixelView(window));
        sf::Vector2f size(window.getSize());
        const sf::Vertex quad[4] = {
            {{0, 0}, {10, 0}}, {{0, size.y}, {10, 40}}, {{size.x, 0}, {12, 0}}, {{size.x, size.y}, {12, 40}}};
        window.clear();
        window.draw(quad, 4, sf::TriangleStrip, sf::RenderStates(&mTexture));
        window.display();
        finishDrawing();
    }

private:
    sf::Texture mTexture;
};

// The drawing of the state the last frame left, alone, then displayed untimed.
void redrawn(FrameSamples& samples, BenchGame& game) {
    samples.measure([&game] { game.redraw(); });
    xmas::G->window->display();
    finishDrawing();
}

// The game's frames, batched, timed as the benchmark's own time; in turn with each, a frame drawn
// one call per sprite and background copy (counters "per_call_..."), and then either a floor
// frame (counters "floor_...") or the drawing of that last frame alone, both ways (counters
// "drawing_..." and "per_call_drawing_...").
void timeGameFrames(benchmark::State& state, BenchGame& game, bool withFloor) {
    FrameSamples batched, perCall, floor, drawing, perCallDrawing;
    for (auto _ : state) {
        game.submission(xmas::Submission::Batched);
        state.SetIterationTime(batched.measure([&game] { game.frame(); }));
        game.submission(xmas::Submission::OneCallEach);
        perCall.measure([&game] { game.frame(); });
        if (withFloor) {
            floor.measure([&game] { floorFrame(game); });
            continue;
        }
        redrawn(perCallDrawing, game);
        game.submission(xmas::Submission::Batched);
        redrawn(drawing, game);
    }
    game.submission(xmas::Submission::Batched);
    batched.report(state, "");
    perCall.report(state, "per_call_");
    floor.report(state, "floor_");
    drawing.report(state, "drawing_");
    perCallDrawing.report(state, "per_call_drawing_");
}

long minorPageFaults() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The median of one value taken per iteration, as the counter `name`.
void reportMedian(benchmark::State& state, const char* name, std::vector<double> values) {
    if (values.empty()) return;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    state.counters[name] = values[values.size() / 2];
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
    FrameSamples samples;
    std::vector<double> faults;
    std::unique_ptr<BenchGame> game;
    for (auto _ : state) {
        long before = minorPageFaults();
        state.SetIterationTime(samples.measure([&game] {
            game = std::make_unique<BenchGame>(SMALL);
            game->frame();
        }));
        faults.push_back(static_cast<double>(minorPageFaults() - before));
        game.reset();
    }
    samples.report(state, "");
    reportMedian(state, "page_faults", faults);
}

// Baseline of the start-up: the window alone, opened and shown once.
void BM_WindowToFirstEmptyFrame(benchmark::State& state) {
    std::vector<double> faults;
    for (auto _ : state) {
        long before = minorPageFaults();
        auto start = Clock::now();
        auto window = std::make_unique<sf::RenderWindow>();
        openWindow(*window, SMALL);
        window->clear();
        window->display();
        finishDrawing();
        state.SetIterationTime(secondsSince(start));
        faults.push_back(static_cast<double>(minorPageFaults() - before));
        window.reset();
    }
    reportMedian(state, "page_faults", faults);
}

double monotonicSeconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double timevalSeconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
}

// One start of a program to its first frame shown, in seconds from its spawning: to the frame
// shown, to its libraries loaded (its own code then starts), and the CPU time of all its threads
// and the page faults it took on the way.
struct ShownFrame {
    double shown = -1.0;
    double librariesLoaded = 0.0;
    double cpu = 0.0;
    long pageFaults = 0;
};

// `program` spawned with the shown-frame library preloaded and its output dropped; `shown` stays
// negative when it ends without showing a frame.
ShownFrame startToFirstShownFrame(const char* program) {
    ShownFrame result;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return result;
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0) environment.emplace_back(*e);
    environment.push_back(std::string("LD_PRELOAD=") + ZB_SHOWN_FRAME_LIBRARY);
    environment.push_back("ZB_SHOWN_FRAME_FD=3");
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], 3);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t child = 0;
    double start = monotonicSeconds();
    bool spawned = posix_spawn(&child, program, &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    // The library writes the time its program's libraries were loaded, in one write.
    std::int64_t loaded = 0;
    bool ok = spawned && read(report[0], &loaded, sizeof loaded) == sizeof loaded;
    double shown = monotonicSeconds();
    close(report[0]);
    rusage usage{};
    if (spawned) wait4(child, nullptr, 0, &usage);
    if (!ok) return result;
    result.shown = shown - start;
    result.librariesLoaded = 1e-9 * static_cast<double>(loaded) - start;
    result.cpu = timevalSeconds(usage.ru_utime) + timevalSeconds(usage.ru_stime);
    result.pageFaults = usage.ru_minflt;
    return result;
}

// Start-up as a player waits for it, from the process's start (libraries and the driver loading)
// to its first frame shown: the game's executable, run in this folder, or the bare window program
// beside it, a new process each iteration. Counters: "libraries_ms" to the libraries loaded,
// "cpu_ms" the CPU time of all its threads, "page_faults" the page faults of the process.
void BM_ProcessStartToFirstFrame(benchmark::State& state, const char* program) {
    std::vector<double> libraries, cpu, faults;
    for (auto _ : state) {
        ShownFrame start = startToFirstShownFrame(program);
        if (start.shown < 0) return state.SkipWithError("the program ended without showing a frame");
        state.SetIterationTime(start.shown);
        libraries.push_back(1e3 * start.librariesLoaded);
        cpu.push_back(1e3 * start.cpu);
        faults.push_back(static_cast<double>(start.pageFaults));
    }
    reportMedian(state, "libraries_ms", libraries);
    reportMedian(state, "cpu_ms", cpu);
    reportMedian(state, "page_faults", faults);
}

// A frame that draws nothing: the same window, cleared and displayed.
void BM_EmptyFrame(benchmark::State& state, sf::Vector2u size) {
    sf::RenderWindow window;
    if (!openWindow(window, size)) return state.SkipWithError("the display is too small for the window");
    timeFrames(state, [&window] {
        window.clear();
        window.display();
        finishDrawing();
    });
}

// The game at `zoom` after the camera settled, with its own 30 moonbugs, beside the floor.
void BM_GameFrame(benchmark::State& state, sf::Vector2u size, int zoom) {
    BenchGame game(size);
    if (!game.windowOk()) return state.SkipWithError("the display is too small for the window");
    game.playAtZoom(zoom);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) game.frame();
    timeGameFrames(state, game, true);
}

// The same with 3,000 moonbugs spread over the window and a little beyond.
void BM_SwarmFrame(benchmark::State& state, sf::Vector2u size, int zoom) {
    BenchGame game(size);
    if (!game.windowOk()) return state.SkipWithError("the display is too small for the window");
    game.playAtZoom(zoom);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) game.frame();
    zbtest::swarmMoonbugs(game.state(), SWARM);
    game.frame();
    timeGameFrames(state, game, false);
}

// The game's own work per moonbug of a frame, 3,000 moonbugs at zoom 3: the rules, then the
// moonbugs gathered into a sprite batch up to its vertices (no draw call), reading attributes
// through the moonbugs' slots, in turn with the same through the attribute maps (counters
// "map_..."). CPU time of the game's thread.
void BM_MoonbugRulesAndDrawing(benchmark::State& state) {
    BenchGame game(SMALL);
    game.playAtZoom(3);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) game.frame();
    zbtest::swarmMoonbugs(game.state(), SWARM);
    game.frame();
    zb::SpriteBatch batch;
    FrameSamples slots, map;
    auto gather = [&](xmas::AttributeAccess access) {
        game.attributeAccess(access);
        game.huntAndGatherMoonbugs(batch);
    };
    // Each after a whole frame of the game as it plays (through the slots), which leaves the
    // caches as the game's own frames leave them.
    auto frame = [&] {
        game.attributeAccess(xmas::AttributeAccess::Slots);
        game.frame();
    };
    for (auto _ : state) {
        frame();
        state.SetIterationTime(slots.measure([&] { gather(xmas::AttributeAccess::Slots); }));
        frame();
        map.measure([&] { gather(xmas::AttributeAccess::Map); });
    }
    game.attributeAccess(xmas::AttributeAccess::Slots);
    slots.report(state, "");
    map.report(state, "map_");
}

// The whole game-thread step with `count` moonbugs at zoom 3, 800 x 600, in turn with the lean
// loop doing the same kinds of work for as many: CPU time of the game's thread. "cpu_ms" is the
// step, "driver_cpu_ms" its part inside the draw calls (the driver's vertex work, not the game's),
// "own_cpu_ms" the rest, "lean_cpu_ms" the lean loop.
void BM_SwarmStep(benchmark::State& state) {
    unsigned count = static_cast<unsigned>(state.range(0));
    BenchGame game(SMALL);
    game.playAtZoom(3);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) game.frame();
    zbtest::swarmMoonbugs(game.state(), count);
    game.frame();
    bench::LeanSwarm lean(count, 80.0f);
    std::vector<double> steps, drivers, own, leans;
    for (auto _ : state) {
        double driver = 0.0;
        double cpu = game.timedStep(driver);
        state.SetIterationTime(cpu);
        steps.push_back(cpu);
        drivers.push_back(driver);
        own.push_back(cpu - driver);
        double start = threadCpuSeconds();
        lean.step(xmas::FRAME_STEP, 256.0f);
        benchmark::DoNotOptimize(lean.vertices().data());
        leans.push_back(threadCpuSeconds() - start);
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2] * 1e3;
    };
    state.counters["cpu_ms"] = median(steps);
    state.counters["driver_cpu_ms"] = median(drivers);
    state.counters["own_cpu_ms"] = median(own);
    state.counters["lean_cpu_ms"] = median(leans);
    state.counters["own_per_moonbug_us"] = median(own) * 1e3 / count;
    state.counters["lean_per_moonbug_us"] = median(leans) * 1e3 / count;
}

// The sky and the background alone, in turn with the textured-quad floor (counters "quad_...")
// and with the whole sky, the covered rows too, the plain way (counters "shader_...").
void BM_SkyAndBackgroundFrame(benchmark::State& state, sf::Vector2u size) {
    BenchGame game(size);
    if (!game.windowOk()) return state.SkipWithError("the display is too small for the window");
    game.playAtZoom(1);
    TexturedQuadFloor quad;
    FrameSamples frames, quadFrames, shaderFrames;
    sf::RenderWindow& window = *xmas::G->window;
    for (auto _ : state) {
        state.SetIterationTime(frames.measure([&game] { floorFrame(game); }));
        quadFrames.measure([&] { quad.frame(window); });
        shaderFrames.measure([&] {
            window.setView(xmas::pixelView(window));
            game.state().sky->renderThroughShader(&window, xmas::G->camera.get());
            game.state().background->render(&window, xmas::G->camera.get());
            window.display();
            finishDrawing();
        });
    }
    frames.report(state, "");
    quadFrames.report(state, "quad_");
    shaderFrames.report(state, "shader_");
}

// Each frame starts on a chunk column never seen before, four chunks further right each time:
// the view and the player's surroundings are generated in that frame.
void BM_NewChunkFrame(benchmark::State& state) {
    BenchGame game(SMALL);
    game.playAtZoom(3);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) game.frame();
    zb::WorldPosition p = xmas::PLAYER_START;
    int chunks = 0;
    TexturedQuadFloor quad;
    FrameSamples frames, quadFrames;
    for (auto _ : state) {
        state.SetIterationTime(frames.measure([&] {
            p.x += 4 * 256;
            game.teleport(p);
            int before = logger.chunksGenerated;
            game.frame();
            chunks += logger.chunksGenerated - before;
        }));
        quadFrames.measure([&] { quad.frame(*xmas::G->window); });
    }
    frames.report(state, "");
    quadFrames.report(state, "quad_");
    state.counters["chunks_per_frame"] =
        static_cast<double>(chunks) / static_cast<double>(state.iterations());
}

constexpr int FRAMES = 300;  // per run

BENCHMARK(BM_StartUpToFirstFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowToFirstEmptyFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, game, ZB_GAME)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ProcessStartToFirstFrame, bare_window, ZB_BARE_WINDOW)
    ->Iterations(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EmptyFrame, 800x600, SMALL)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SkyAndBackgroundFrame, 800x600, SMALL)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, zoom3_800x600, SMALL, 3)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwarmFrame, zoom3_800x600, SMALL, 3)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EmptyFrame, 1920x1080, LARGE)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SkyAndBackgroundFrame, 1920x1080, LARGE)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameFrame, zoom1_1920x1080, LARGE, 1)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SwarmFrame, zoom1_1920x1080, LARGE, 1)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwarmStep)
    ->Arg(3000)
    ->Arg(30000)
    ->Iterations(FRAMES)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoonbugRulesAndDrawing)->Iterations(FRAMES)->UseManualTime()->Unit(benchmark::kMillisecond);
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
