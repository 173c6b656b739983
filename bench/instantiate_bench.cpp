// Making an entity from two templates beside building the same entity by hand, in one run.
// Each counts its heap allocations per entity too: both should allocate only the attribute map's
// nodes and the system list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#include "zb/system/attreg.h"
#include "zb/system/coresystems.h"
#include "zb/system/coretemplates.h"
#include "zb/system/entitysystem.h"
#include "zb/system/entreg.h"
#include "zb/system/instantiate.h"
#include "zb/system/systemregistry.h"

namespace {
std::size_t allocations = 0;
}

// Out of line, so the compiler does not see malloc and free through the replaced operators and warn.
__attribute__((noinline)) void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Component {
    unsigned id = 0;
    unsigned entity = 0;
};

// Stands in for the game's systems: the same packed storage, no work.
class Components final : public zb::PackedArraySystem<Component> {
public:
    void attach(unsigned component, unsigned entity) override { lookup(component)->entity = entity; }
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "bench components"; }
};

constexpr unsigned BATCH = 10000;

struct StartUp {
    Components renderer, physics, sprite, compositeSprite;

    StartUp() {
        zb::createRegistries();
        zb::registerStartUpSystems(&renderer, &physics, &sprite, &compositeSprite);
        zb::registerCoreAttributesV1();
        zb::registerCoreEntitiesV1();
    }
};

StartUp& startUp() {
    static StartUp* s = new StartUp();
    return *s;
}

// Empties every store between batches, the released records too, so a batch starts as at start-up.
void clearAll(zb::EntitySystem& entities, const std::vector<unsigned>& ids) {
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        for (const zb::Entity::SystemEntry& entry : entities.lookup(*it)->systems)
            entry.first->remove(entry.second);
        entities.remove(*it);
    }
    for (unsigned i = 0; i < BATCH; ++i) {
        entities.objects[i].attributes.clear();
        entities.objects[i].systems.clear();
        entities.objects[i].systems.shrink_to_fit();
    }
}

void reportPerEntity(benchmark::State& state, std::size_t allocated) {
    state.counters["ns_per_entity"] = benchmark::Counter(
        BATCH, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_entity"] =
        benchmark::Counter(double(allocated) / double(BATCH * state.iterations()));
}

template <typename Make>
void runBatches(benchmark::State& state, Make make) {
    zb::EntitySystem entities;
    std::vector<unsigned> ids(BATCH);
    std::size_t allocated = 0;
    for (auto _ : state) {
        std::size_t before = allocations;
        for (unsigned& id : ids) id = make(entities);
        allocated += allocations - before;
        benchmark::DoNotOptimize(ids.data());
        state.PauseTiming();
        clearAll(entities, ids);
        state.ResumeTiming();
    }
    reportPerEntity(state, allocated);
}

void BM_InstantiateActorWithCompositeSprite(benchmark::State& state) {
    startUp();
    const zb::EntReg& t = *zb::EntReg::sEntReg;
    runBatches(state, [&](zb::EntitySystem& entities) {
        return zb::instantiateTemplates(entities, t.actor, t.debug_composite_screen_sprite);
    });
}
BENCHMARK(BM_InstantiateActorWithCompositeSprite);

// The plain way: the same seventeen attributes inserted one by one and the same two systems joined.
void BM_BuildSameEntityByHand(benchmark::State& state) {
    StartUp& s = startUp();
    const zb::AttReg& a = *zb::AttReg::sAttReg;
    runBatches(state, [&](zb::EntitySystem& entities) {
        unsigned id = entities.add();
        zb::Entity& e = *entities.lookup(id);
        auto& m = e.attributes;
        m.emplace(a.x, 0u), m.emplace(a.y, 0u), m.emplace(a.dx, 0.0f), m.emplace(a.dy, 0.0f);
        m.emplace(a.vx, 1.0f), m.emplace(a.vy, 1.0f), m.emplace(a.gv, 0.0f), m.emplace(a.on_ground, false);
        m.emplace(a.health, 100.0f), m.emplace(a.width, 1), m.emplace(a.height, 3), m.emplace(a.cwidth, 0.9f);
        m.emplace(a.cheight, 2.9f), m.emplace(a.colour_hue, 0.0f), m.emplace(a.screen_x, 0);
        m.emplace(a.screen_y, 0), m.emplace(a.composite_sprite_id, 0u);
        e.systems.reserve(2);
        for (zb::ISystemBase* system :
             {static_cast<zb::ISystemBase*>(&s.physics), static_cast<zb::ISystemBase*>(&s.compositeSprite)}) {
            unsigned component = system->add();
            system->attach(component, id);
            e.systems.emplace_back(system, component);
        }
        return id;
    });
}
BENCHMARK(BM_BuildSameEntityByHand);

}  // namespace

BENCHMARK_MAIN();
