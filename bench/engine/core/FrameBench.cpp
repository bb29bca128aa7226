// One frame over many objects with an updating component: the baseline for frame budgets.
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
    ENGINE_COMPONENT(Spinner, engine::Component)
public:
    void Update() override { angle += 90.0f * engine::Time::DeltaTime(); }
    float angle = 0;
};

} // namespace

ENGINE_DEFINE_COMPONENT(Spinner) {}

static void BM_FrameOverObjects(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.CreateObject("o")->AddComponent<Spinner>();
    world.Tick(1.0f / 60.0f); // run the starts outside the measured frames
    for (auto _ : state) world.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOverObjects)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
