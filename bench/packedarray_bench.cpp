// The packed array's operations beside a plain std::vector doing the same work, in one run.
#include <benchmark/benchmark.h>

#include <vector>

#include "zb/system/packedarraysystem.h"

namespace {

// Both sides store this same record, six four-byte fields on the usual platforms, so a moved
// record costs the packed array and the vector the same 24 bytes of copying.
struct Record {
    unsigned id = 0;
    unsigned entity = 0;
    float x = 0, y = 0, vx = 0, vy = 0;
};

// The benches call add, remove, has and lookup directly and no pass is run, so update stays empty.
class Records final : public zb::PackedArraySystem<Record> {
public:
    void update(zb::Pass, double) override {}
    std::string displayName() const override { return "bench records"; }
};

// Also the capacity the vector benches reserve: it exceeds BATCH, so no push in a timed loop
// reallocates.
constexpr unsigned COUNT = 65535;

constexpr unsigned BATCH = 16384;

// Reports the time of one operation, a batch of adds and removes per iteration.
void perOperation(benchmark::State& state, unsigned operations) {
    // The two flags make the counter elapsed time / (operations * iterations), in seconds: 16384
    // operations in an iteration of 32.768 us show as 2n.
    state.counters["ns_per_op"] = benchmark::Counter(
        operations, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PackedAdd(benchmark::State& state) {
    Records s;
    // Static, so the 64 KiB of ids stay off the stack.
    static unsigned ids[BATCH];
    for (auto _ : state) {
        for (unsigned& id : ids) id = s.add();
        benchmark::DoNotOptimize(ids);
        // The clean-up is untimed but needed: it empties the store, so the next iteration adds its
        // batch to an empty one again.
        state.PauseTiming();
        for (unsigned id : ids) s.remove(id);
        state.ResumeTiming();
    }
    perOperation(state, BATCH);
}
BENCHMARK(BM_PackedAdd);

void BM_PackedRemove(benchmark::State& state) {
    Records s;
    static unsigned ids[BATCH];
    for (auto _ : state) {
        state.PauseTiming();
        for (unsigned& id : ids) id = s.add();
        state.ResumeTiming();
        // Removing from the front moves the last record every time, the costly case.
        for (unsigned id : ids) s.remove(id);
        // Makes the compiler treat memory as read here, so the removals' writes can't be dropped
        // as dead.
        benchmark::ClobberMemory();
    }
    perOperation(state, BATCH);
}
BENCHMARK(BM_PackedRemove);

// Adds then removes a batch without pausing the clock: the mean cost of one add or remove.
void BM_PackedAddThenRemove(benchmark::State& state) {
    Records s;
    static unsigned ids[BATCH];
    for (auto _ : state) {
        for (unsigned& id : ids) id = s.add();
        for (unsigned id : ids) s.remove(id);
        benchmark::ClobberMemory();
    }
    // Twice the batch, since each id is added once and removed once.
    perOperation(state, 2 * BATCH);
}
BENCHMARK(BM_PackedAddThenRemove);

// No id is looked up here: the back record overwrites the front one until none is left, so this
// gives the bare cost of push, copy and pop. With one record left it is copied onto itself.
void BM_VectorPushThenSwapRemove(benchmark::State& state) {
    std::vector<Record> v;
    v.reserve(COUNT);
    for (auto _ : state) {
        for (unsigned i = 0; i < BATCH; ++i) v.push_back(Record{i, 0, 0, 0, 0, 0});
        while (!v.empty()) {
            v.front() = v.back();
            v.pop_back();
        }
        benchmark::ClobberMemory();
    }
    perOperation(state, 2 * BATCH);
}
BENCHMARK(BM_VectorPushThenSwapRemove);

void BM_VectorPushBack(benchmark::State& state) {
    std::vector<Record> v;
    v.reserve(COUNT);
    for (auto _ : state) {
        for (unsigned i = 0; i < BATCH; ++i) v.push_back(Record{i, 0, 0, 0, 0, 0});
        benchmark::DoNotOptimize(v.data());
        state.PauseTiming();
        // clear() keeps the capacity, so later batches allocate nothing either.
        v.clear();
        state.ResumeTiming();
    }
    perOperation(state, BATCH);
}
BENCHMARK(BM_VectorPushBack);

void BM_VectorSwapRemove(benchmark::State& state) {
    std::vector<Record> v;
    v.reserve(COUNT);
    for (auto _ : state) {
        state.PauseTiming();
        v.assign(BATCH, Record{});
        state.ResumeTiming();
        while (!v.empty()) {
            v.front() = v.back();
            v.pop_back();
        }
        benchmark::ClobberMemory();
    }
    perOperation(state, BATCH);
}
BENCHMARK(BM_VectorSwapRemove);

// The plain form of what a packed remove does: the id's position from a table of positions, the
// last record moved into the hole, the moved record's position updated, the same ids in the same
// order as BM_PackedRemove.
void BM_VectorRemoveById(benchmark::State& state) {
    std::vector<Record> v;
    v.reserve(COUNT);
    // Indexed by id, which works because the ids are exactly 0 to BATCH - 1.
    std::vector<unsigned> position(BATCH);
    for (auto _ : state) {
        state.PauseTiming();
        v.clear();
        for (unsigned i = 0; i < BATCH; ++i) {
            v.push_back(Record{i, 0, 0, 0, 0, 0});
            position[i] = i;
        }
        state.ResumeTiming();
        for (unsigned id = 0; id < BATCH; ++id) {
            unsigned hole = position[id];
            v[hole] = v.back();
            // Must come after the copy, as it reads the moved record's id, and before the pop, as
            // the hole may be the last slot. With four records, removing 0 puts 3 in slot 0 and
            // removing 1 puts 2 in slot 1; 2 is then last, so its removal copies it onto itself
            // and pops it.
            position[v[hole].id] = hole;
            v.pop_back();
        }
        benchmark::ClobberMemory();
    }
    perOperation(state, BATCH);
}
BENCHMARK(BM_VectorRemoveById);

void BM_PackedHas(benchmark::State& state) {
    Records s;
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < COUNT; ++i) ids.push_back(s.add());
    unsigned i = 0;
    for (auto _ : state) {
        // The mask cycles through the first 32768 ids without a division: i = 32768 gives index 0
        // again, and the cycle survives i wrapping round.
        unsigned id = ids[i++ & 0x7FFF];
        benchmark::DoNotOptimize(s.has(id));
    }
}
BENCHMARK(BM_PackedHas);

void BM_PackedLookup(benchmark::State& state) {
    Records s;
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < COUNT; ++i) ids.push_back(s.add());
    unsigned i = 0;
    for (auto _ : state) {
        unsigned id = ids[i++ & 0x7FFF];
        benchmark::DoNotOptimize(s.lookup(id));
    }
}
BENCHMARK(BM_PackedLookup);

void BM_VectorIndex(benchmark::State& state) {
    std::vector<Record> v(COUNT);
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < COUNT; ++i) ids.push_back(i);
    unsigned i = 0;
    for (auto _ : state) {
        unsigned id = ids[i++ & 0x7FFF];
        // at() keeps a bounds check in the measured cost; only the address is taken, so the record
        // itself isn't read.
        benchmark::DoNotOptimize(&v.at(id));
    }
}
BENCHMARK(BM_VectorIndex);

// One loop body for both containers, walking positions rather than ids, so the two iteration
// benches differ only in the storage they index.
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
    // Reported as records per second, each iteration visiting all COUNT of them.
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
