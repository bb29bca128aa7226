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
