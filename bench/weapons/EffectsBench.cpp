// A burst of hit effects every frame: blood, sparks, a case and a tracer per shot at ten shots a
// second per gun for eight guns. Pooled copies against the plain way (a new copy per hit that
// removes itself after the pool's life). Both keep the same number of effects alive, checked;
// the pooled run also counts the heap allocations of its steady state, which should be none.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <benchmark/benchmark.h>

#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "audio/PoolItem.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/model/Model.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "weapons/FireLineScript.h"
#include "weapons/MissionEffectPools.h"
#include "weapons/WeaponTypes.h"

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGuns = 8;
const engine::Quaternion kNoRotation(1, 0, 0, 0);

struct Setup {
    Setup() {
        engine::Paths::SetContentRoot(GAME_ASSETS_DIR);
        engine::Log::SetEchoToStderr(false);
        engine::RegisterRenderTypes();
        engine::RegisterModelTypes();
        engine::RegisterPhysicsTypes();
        RegisterEffectScriptTypes();
        RegisterWeaponTypes();
    }
};

// What one shot leaves: template and the life its mission pool gives it.
struct ShotEffect { const char* pool; const char* tmpl; float life; };
const ShotEffect kShot[] = {
    {"HitBloodPool", "Prefabs/Effect/HitBlood", 0.6f},
    {"AssaultCartridgePool", "Prefabs/Effect/AssaultCartridge", 1.0f},
    {"FireLinePool", "Prefabs/Effect/FireLine", 1.0f},
    {"HitSparkPool", "Prefabs/Effect/HitSpark", 0.9f},
};

bool ShotThisFrame(int frame, int gun) { return (frame + gun) % 6 == 0; } // ten a second

engine::Vector3 HitPoint(int frame, int gun) { return {static_cast<float>(gun), 1, static_cast<float>(frame % 40)}; }

void Fire(engine::GameObject* tracer, int frame, int gun) {
    if (auto* line = tracer ? tracer->GetComponent<FireLineScript>() : nullptr)
        line->Init({static_cast<float>(gun), 1.5f, 0}, HitPoint(frame, gun));
}

int LiveEffects(engine::World& world, const std::vector<ObjectPool*>& pools) {
    if (!pools.empty()) {
        int n = 0;
        for (ObjectPool* p : pools) n += p->CountInUse();
        return n;
    }
    int n = 0;
    for (auto& o : world.Objects())
        if (o->GetComponent<RemoveTimerScript>() && !o->IsDestroyPending()) ++n;
    return n;
}

void RunFrames(engine::World& world, std::vector<ObjectPool*>& pools, int& frame, int frames) {
    for (int f = 0; f < frames; ++f, ++frame) {
        for (int gun = 0; gun < kGuns; ++gun) {
            if (!ShotThisFrame(frame, gun)) continue;
            for (size_t k = 0; k < std::size(kShot); ++k) {
                engine::GameObject* g;
                if (!pools.empty()) {
                    g = pools[k]->CreateObject(HitPoint(frame, gun), kNoRotation);
                } else {
                    // The same effect without a pool: a fresh copy started as a hand-out starts it.
                    g = world.Instantiate(kShot[k].tmpl, HitPoint(frame, gun), kNoRotation);
                    if (auto* item = g->GetComponent<PoolItem>()) item->OnItemActive();
                    RemoveTimerScript::AddTo(g, kShot[k].life);
                }
                if (k == 2) Fire(g, frame, gun);
            }
        }
        world.Tick(kFrame);
    }
}

std::vector<ObjectPool*> MakePools() {
    std::vector<ObjectPool*> pools;
    for (const ShotEffect& s : kShot) pools.push_back(ObjectPool::CreatePool(s.pool, s.tmpl, 3, s.life));
    return pools;
}

// One second of shooting per iteration.
void BM_HitEffects(benchmark::State& state) {
    static Setup setup;
    const bool pooled = state.range(0) != 0;
    engine::World world;
    std::vector<ObjectPool*> pools = pooled ? MakePools() : std::vector<ObjectPool*>{};
    int frame = 0;
    RunFrames(world, pools, frame, 120); // warm: every pool at its largest
    long allocations = 0;
    for (auto _ : state) {
        const long before = g_allocations.load();
        RunFrames(world, pools, frame, 60);
        allocations += g_allocations.load() - before;
    }
    state.counters["live_effects"] = LiveEffects(world, pools);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / (60.0 * static_cast<double>(state.iterations())));
    state.SetLabel(pooled ? "pooled" : "instantiate+destroy");
}
BENCHMARK(BM_HitEffects)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Both ways side by side on the same shots: the live counts must agree; prints the speed ratio.
void BM_PooledAgainstPlain(benchmark::State& state) {
    static Setup setup;
    double pooled_s = 0, plain_s = 0;
    int pooled_live = 0, plain_live = 0;
    for (auto _ : state) {
        for (int way = 0; way < 2; ++way) {
            engine::World world;
            std::vector<ObjectPool*> pools = way == 0 ? MakePools() : std::vector<ObjectPool*>{};
            int frame = 0;
            RunFrames(world, pools, frame, 60);
            const auto t0 = std::chrono::steady_clock::now();
            RunFrames(world, pools, frame, 180);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            (way == 0 ? pooled_s : plain_s) += s;
            (way == 0 ? pooled_live : plain_live) = LiveEffects(world, pools);
        }
    }
    if (pooled_live != plain_live) state.SkipWithError("pooled and plain runs keep different numbers of effects alive");
    state.counters["live_effects"] = pooled_live;
    state.counters["plain_over_pooled"] = plain_s / pooled_s;
    std::printf("hit effects: pooled %.3f ms, plain %.3f ms per 3 s of shooting, plain/pooled %.2fx, %d alive in both\n",
                1e3 * pooled_s / state.iterations(), 1e3 * plain_s / state.iterations(), plain_s / pooled_s, pooled_live);
}
BENCHMARK(BM_PooledAgainstPlain)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
