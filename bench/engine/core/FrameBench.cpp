// The frame over many objects, idle and with one updating component each; how the cost grows
// from 10k to 100k objects; heap allocations in a steady frame.
#include "bench/engine/core/AllocationCounter.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner, engine::Component)
public:
    void Update() override { angle += 90.0f * engine::Time::DeltaTime(); }
    float angle = 0;
};

// Objects as a mission has them: a third are children of another.
void Populate(engine::World& world, int64_t count, bool updating) {
    engine::GameObject* last_root = nullptr;
    for (int64_t i = 0; i < count; ++i) {
        engine::GameObject* g = world.CreateObject("o");
        if (i % 3 == 2 && last_root) g->transform->SetParent(last_root->transform, false);
        else last_root = g;
        if (updating) g->AddComponent<Spinner>();
    }
    world.Tick(1.0f / 60.0f); // the starts run outside the measured frames
}

void RunFrames(benchmark::State& state, bool updating) {
    engine::World world;
    Populate(world, state.range(0), updating);
    for (auto _ : state) world.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // A steady frame allocates nothing.
    bench::StartCountingAllocations();
    for (int i = 0; i < 10; ++i) world.Tick(1.0f / 60.0f);
    state.counters["allocs_per_frame"] = static_cast<double>(bench::StopCountingAllocations()) / 10.0;
}

double SecondsPerFrame(engine::World& world, int frames) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world.Tick(1.0f / 60.0f);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

} // namespace

ENGINE_DEFINE_COMPONENT(Spinner) {}

static void BM_FrameIdle(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_FrameIdle)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

static void BM_FrameUpdating(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_FrameUpdating)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Both sizes in one process: the frame at 100k objects against the frame at 10k (at most 12x).
static void BM_FrameGrowth10kTo100k(benchmark::State& state) {
    engine::World small;
    Populate(small, 10000, true);
    engine::World large;
    Populate(large, 100000, true);
    double ratio = 0;
    for (auto _ : state) {
        const double s = SecondsPerFrame(small, 20), l = SecondsPerFrame(large, 20);
        ratio = l / s;
        benchmark::DoNotOptimize(ratio);
    }
    state.counters["100k_over_10k"] = ratio;
}
BENCHMARK(BM_FrameGrowth10kTo100k)->Iterations(3)->Unit(benchmark::kMillisecond);

namespace {

// Pools as a mission has them: most frames a pool has nothing out, and its Update only looks.
// Four classes in turn, so the pass calls through several hooks as a real frame does.
class Shelf : public engine::Component {
public:
    void Look() {
        if (out == 0) {
            if (sleeps) SetUpdateIdle(true);
            return;
        }
        --out;
        ++taken_back;
    }
    void HandOut() {
        ++out;
        SetUpdateIdle(false);
    }
    int out = 0;
    int64_t taken_back = 0;
    bool sleeps = false;
};
#define BENCH_SHELF(Name)                              \
    class Name : public Shelf {                        \
        ENGINE_COMPONENT(Name, engine::Component)      \
    public:                                            \
        void Update() override { Look(); }             \
    };
BENCH_SHELF(ShelfA)
BENCH_SHELF(ShelfB)
BENCH_SHELF(ShelfC)
BENCH_SHELF(ShelfD)

struct Shelves {
    explicit Shelves(bool sleeps) {
        for (int i = 0; i < 4000; ++i) {
            engine::GameObject* g = world.CreateObject("pool");
            Shelf* s = nullptr;
            switch (i % 4) {
            case 0: s = g->AddComponent<ShelfA>(); break;
            case 1: s = g->AddComponent<ShelfB>(); break;
            case 2: s = g->AddComponent<ShelfC>(); break;
            default: s = g->AddComponent<ShelfD>(); break;
            }
            s->sleeps = sleeps;
            all.push_back(s);
        }
        world.Tick(1.0f / 30.0f);
    }
    // One frame: a few pools hand a copy out, then the pass.
    void Frame(int frame) {
        for (size_t i = static_cast<size_t>(frame) % 97; i < all.size(); i += 97) all[i]->HandOut();
        world.Tick(1.0f / 30.0f);
    }
    int64_t TakenBack() const {
        int64_t n = 0;
        for (const Shelf* s : all) n += s->taken_back;
        return n;
    }
    engine::World world;
    std::vector<Shelf*> all;
};

} // namespace

ENGINE_DEFINE_COMPONENT(ShelfA) {}
ENGINE_DEFINE_COMPONENT(ShelfB) {}
ENGINE_DEFINE_COMPONENT(ShelfC) {}
ENGINE_DEFINE_COMPONENT(ShelfD) {}

// Components with nothing to do let the pass go by (SetUpdateIdle) against the same components
// called every frame to find nothing to do: the same copies are taken back, at what cost.
static void BM_FrameIdleUpdatesAgainstPolling(benchmark::State& state) {
    Shelves polling(false), sleeping(true);
    double poll_s = 0, sleep_s = 0;
    int frame = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) polling.Frame(frame + i);
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < 50; ++i) sleeping.Frame(frame + i);
        auto t2 = std::chrono::steady_clock::now();
        frame += 50;
        poll_s += std::chrono::duration<double>(t1 - t0).count();
        sleep_s += std::chrono::duration<double>(t2 - t1).count();
    }
    if (polling.TakenBack() != sleeping.TakenBack()) state.SkipWithError("idle components changed what was taken back");
    state.counters["polling_over_idle"] = poll_s / sleep_s;
}
BENCHMARK(BM_FrameIdleUpdatesAgainstPolling)->Unit(benchmark::kMillisecond);
