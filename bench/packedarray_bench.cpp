// The packed array's operations beside a plain std::vector doing the same work, in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "zb/system/packedarraysystem.h"

namespace {

struct Record {
    unsigned id = 0;
    unsigned entity = 0;
    float x = 0, y = 0, vx = 0, vy = 0;
};

class Records : public zb::PackedArraySystem<Record> {
public:
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "bench records"; }
};

constexpr unsigned COUNT = 65535;

void BM_PackedAddRemove(benchmark::State& state) {
    Records s;
    for (auto _ : state) {
        unsigned id = s.add();
        benchmark::DoNotOptimize(id);
        s.remove(id);
    }
}
BENCHMARK(BM_PackedAddRemove);

void BM_VectorPushPop(benchmark::State& state) {
    std::vector<Record> v;
    v.reserve(COUNT);
    for (auto _ : state) {
        v.push_back(Record{});
        benchmark::DoNotOptimize(v.data());
        v.back() = v.front();
        v.pop_back();
    }
}
BENCHMARK(BM_VectorPushPop);

void BM_PackedHasLookup(benchmark::State& state) {
    Records s;
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < COUNT; ++i) ids.push_back(s.add());
    unsigned i = 0;
    for (auto _ : state) {
        unsigned id = ids[i++ & 0x7FFF];
        benchmark::DoNotOptimize(s.has(id));
        benchmark::DoNotOptimize(s.lookup(id));
    }
}
BENCHMARK(BM_PackedHasLookup);

void BM_VectorIndex(benchmark::State& state) {
    std::vector<Record> v(COUNT);
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < COUNT; ++i) ids.push_back(i);
    unsigned i = 0;
    for (auto _ : state) {
        unsigned id = ids[i++ & 0x7FFF];
        benchmark::DoNotOptimize(id < v.size());
        benchmark::DoNotOptimize(&v[id]);
    }
}
BENCHMARK(BM_VectorIndex);

template <typename Container>
void integrate(Container& records, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        Record& r = records[i];
        r.x += r.vx * 0.016f;
        r.y += r.vy * 0.016f;
    }
}

void BM_PackedIterate(benchmark::State& state) {
    Records s;
    for (unsigned i = 0; i < COUNT; ++i) s.lookup(s.add())->vx = 1.0f;
    for (auto _ : state) {
        integrate(s.objects, s.numObjects);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_PackedIterate);

void BM_VectorIterate(benchmark::State& state) {
    std::vector<Record> v(COUNT);
    for (Record& r : v) r.vx = 1.0f;
    for (auto _ : state) {
        integrate(v, COUNT);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_VectorIterate);

}  // namespace

BENCHMARK_MAIN();
