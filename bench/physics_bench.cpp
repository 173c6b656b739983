// The physics system's frame (pass 0 + pass 2) for 1, 100 and 10,000 actors walking and jumping on
// the Christmas ground, beside the same frame with plain attribute access, with the plain
// collision, and the plain integration of the same motion without any collision, in one run. A
// controller-like driver sets the velocities between the passes, as the game's controller does;
// it runs in every frame but outside the timed part (manual timing).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "xmas/xmasworld.h"
#include "zb/physics/physicssystem.h"
#include "zb/system/attreg.h"
#include "zb/system/coresystems.h"
#include "zb/system/coretemplates.h"
#include "zb/system/entitysystem.h"
#include "zb/system/systemregistry.h"
#include "zbtest/walkingcrowd.h"

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr unsigned COLUMNS = 2048;  // the actors spread over eight chunks

struct NoComponent {
    unsigned id = 0;
    unsigned entity = 0;
};

// Stands in for the systems the bench does not run.
class IdleSystem final : public zb::PackedArraySystem<NoComponent> {
public:
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "idle system"; }
};

struct Scene {
    IdleSystem renderer, sprites, composites;
    zb::EntitySystem entities;
    xmas::XmasWorld world;
    zb::PhysicsSystem physics{&entities, &world};
    std::vector<unsigned> actors;
    unsigned frameNumber = 0;

    explicit Scene(unsigned count) {
        zb::createRegistries();
        zb::registerStartUpSystems(&renderer, &physics, &sprites, &composites);
        zb::registerCoreAttributesV1();
        zb::registerCoreEntitiesV1();
        generateChunksAround();
        actors = zbtest::spawnCrowd(entities, count, COLUMNS);
    }

    // The actors walk into the caves under the surface; their chunks are made up front so that no
    // timed frame generates one.
    void generateChunksAround() {
        using zbtest::CROWD_FIRST_X, zbtest::CROWD_GROUND_Y;
        for (unsigned cx = (CROWD_FIRST_X >> 8) - 1; cx <= ((CROWD_FIRST_X + COLUMNS) >> 8) + 1; ++cx)
            for (unsigned cy = (CROWD_GROUND_Y >> 8) - 2; cy <= CROWD_GROUND_Y >> 8; ++cy)
                world.getBlock(cx << 8, cy << 8);
    }

    void drive() { zbtest::driveCrowd(entities, actors, frameNumber++); }

    using Clock = std::chrono::steady_clock;

    // Seconds spent in pass 0 and pass 2.
    double physicsFrame() {
        Clock::time_point start = Clock::now();
        physics.update(zb::PASS_SNAPSHOT, DT);
        std::chrono::duration<double> snapshot = Clock::now() - start;
        drive();
        start = Clock::now();
        physics.update(zb::PASS_SIMULATE, DT);
        std::chrono::duration<double> simulate = Clock::now() - start;
        return snapshot.count() + simulate.count();
    }

    // Seconds spent in the same snapshot, integration and write-back through the attributes,
    // without collision.
    double plainFrame() {
        drive();
        Clock::time_point start = Clock::now();
        integrateWithoutCollision();
        std::chrono::duration<double> spent = Clock::now() - start;
        return spent.count();
    }

    void integrateWithoutCollision() {
        const zb::AttReg& a = *zb::AttReg::sAttReg;
        for (unsigned id : actors) {
            zb::Entity& e = *entities.lookup(id);
            zb::WorldPosition p{e.attrib<unsigned>(a.x), e.attrib<unsigned>(a.y), e.attrib<float>(a.dx),
                                e.attrib<float>(a.dy)};
            float& vx = e.attrib<float>(a.vx);
            float& vy = e.attrib<float>(a.vy);
            bool onGround = e.attrib<bool>(a.on_ground);
            p.dx += static_cast<float>(DT * (onGround ? e.attrib<float>(a.gv) : vx));
            if (!onGround) {
                p.dy += static_cast<float>(DT * vy);
                vy = static_cast<float>(vy - DT * 100.0);
            }
            zb::normalisePosition(p);
            e.attrib<unsigned>(a.x) = p.x;
            e.attrib<unsigned>(a.y) = p.y;
            e.attrib<float>(a.dx) = p.dx;
            e.attrib<float>(a.dy) = p.dy;
        }
    }
};

void perActor(benchmark::State& state, unsigned actors) {
    state.counters["per_actor_frame"] = benchmark::Counter(
        actors, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::unique_ptr<Scene> sceneFor(const benchmark::State& state) {
    return std::make_unique<Scene>(static_cast<unsigned>(state.range(0)));
}

// Times `frame` once an iteration; every actor lands first and the chunks it touches exist before
// timing starts.
void timeFrames(benchmark::State& state, Scene& scene, double (Scene::*frame)()) {
    for (int i = 0; i < 240; ++i) scene.physicsFrame();
    for (auto _ : state) state.SetIterationTime((scene.*frame)());
    perActor(state, static_cast<unsigned>(scene.actors.size()));
}

void BM_PhysicsFrame(benchmark::State& state) {
    auto scene = sceneFor(state);
    timeFrames(state, *scene, &Scene::physicsFrame);
}
BENCHMARK(BM_PhysicsFrame)->Arg(1)->Arg(100)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frames with every attribute use going through the entity's map: the reference the
// default's attribute slots must match, and the baseline of their speed-up.
void BM_PhysicsFramePlainAttributes(benchmark::State& state) {
    auto scene = sceneFor(state);
    scene->physics.setPlainAttributeAccess(true);
    timeFrames(state, *scene, &Scene::physicsFrame);
}
BENCHMARK(BM_PhysicsFramePlainAttributes)
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same frames with the whole collision, reading every block through the world: the reference
// the default's shortcuts and chunk reader must match, and the baseline of their speed-up.
void BM_PhysicsFramePlainCollision(benchmark::State& state) {
    auto scene = sceneFor(state);
    scene->physics.setPlainCollision(true);
    timeFrames(state, *scene, &Scene::physicsFrame);
}
BENCHMARK(BM_PhysicsFramePlainCollision)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The baseline. Without collision the actors drift off the ground; the attribute traffic per
// actor, which is most of the plain cost, stays the same.
void BM_PlainIntegrationFrame(benchmark::State& state) {
    auto scene = sceneFor(state);
    timeFrames(state, *scene, &Scene::plainFrame);
}
BENCHMARK(BM_PlainIntegrationFrame)
    ->Arg(1)
    ->Arg(100)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
