// Destroying objects one by one and unloading a whole scene: both linear in the object count.
#include "engine/core/Files.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <unistd.h>

namespace {

// Roots with two children each, in creation order.
std::vector<engine::GameObject*> Populate(engine::World& world, int64_t count) {
    std::vector<engine::GameObject*> all;
    all.reserve(static_cast<size_t>(count));
    engine::GameObject* root = nullptr;
    for (int64_t i = 0; i < count; ++i) {
        engine::GameObject* g = world.CreateObject("o");
        if (i % 3 && root) g->transform->SetParent(root->transform, false);
        else root = g;
        all.push_back(g);
    }
    return all;
}

// A content root of its own with an empty scene to load.
const std::string& EmptySceneRoot() {
    static const std::string root = [] {
        auto dir = std::filesystem::temp_directory_path() / ("morbrik-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "Empty.json") << R"({"objects": []})";
        return dir.string() + "/";
    }();
    return root;
}

} // namespace

// Setting a world up and tearing it down happen outside the measured part.
struct Fresh {
    std::unique_ptr<engine::World> world;
    std::vector<engine::GameObject*> all;
    void Make(int64_t count) {
        world.reset();
        world = std::make_unique<engine::World>();
        all = Populate(*world, count);
        world->Tick(0.0f);
    }
};

static void BM_DestroyOneByOne(benchmark::State& state) {
    Fresh f;
    for (auto _ : state) {
        state.PauseTiming();
        f.Make(state.range(0));
        state.ResumeTiming();
        // Leaves first, newest first: every destroy is of one object in a full world.
        for (auto it = f.all.rbegin(); it != f.all.rend(); ++it) f.world->DestroyImmediate(*it);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyOneByOne)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_DestroyDeferredInOneFrame(benchmark::State& state) {
    Fresh f;
    for (auto _ : state) {
        state.PauseTiming();
        f.Make(state.range(0));
        // A frame hook destroys every root inside the frame; the world flushes them at its end.
        f.world->AddFrameHook(engine::FramePhase::AfterLateUpdate, [&f] {
            for (engine::GameObject* g : f.all)
                if (!g->transform->Parent()) f.world->Destroy(g);
            f.all.clear();
        });
        state.ResumeTiming();
        f.world->Tick(0.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyDeferredInOneFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_UnloadScene(benchmark::State& state) {
    const std::string saved = engine::Paths::ContentRoot();
    engine::Paths::SetContentRoot(EmptySceneRoot());
    Fresh f;
    for (auto _ : state) {
        state.PauseTiming();
        if (f.world && f.world->ObjectCount() != 0) state.SkipWithError("the scene load left objects behind");
        f.Make(state.range(0));
        state.ResumeTiming();
        f.world->LoadScene("Empty");
    }
    f.world.reset();
    engine::Paths::SetContentRoot(saved);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
