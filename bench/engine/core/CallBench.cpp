// World-position reads down a depth-8 chain, calls by name, messages and scheduled calls,
// each against the plain way (walking the parent chain, comparing method names).
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

class Pinged : public engine::Component {
    ENGINE_COMPONENT(Pinged, engine::Component)
public:
    long pings = 0;
    void A() {}
    void B() {}
    void C() {}
    void D() {}
    void E() {}
    void F() {}
    void Ping() { ++pings; }
};

// The world position as the parent chain gives it, with no cache.
engine::Vector3 ChainPosition(const engine::Transform* t) {
    // Each parent's matrix goes on the left, so the product ends as root * ... * leaf and column 3
    // holds the world position. Rotation aside, a child at x 1 under a parent at x 1 with scale
    // 1.1 lands at 1 + 1.1 * 1 = 2.1.
    engine::Matrix4x4 m(1);
    for (const engine::Transform* p = t; p; p = p->Parent())
        m = engine::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * m;
    return engine::Vector3(m[3]);
}

// The method the plain way: a walk over the type's methods comparing names.
const engine::MethodInfo* FindByString(const engine::TypeInfo& type, const std::string& name) {
    // The type's own methods come before its base's, so a name registered in both resolves to the
    // derived one.
    for (const engine::TypeInfo* t = &type; t; t = t->base)
        for (const engine::MethodInfo& m : t->methods)
            if (m.name == name) return &m;
    return nullptr;
}

// The clock is read once on each side of the whole loop, which spreads its cost over the calls.
// calls must be above zero, as it divides the result, and fn has to keep its own result alive or
// the work may be optimized away.
template <class Fn> double NanosPerCall(int calls, Fn fn) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) fn();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
}

} // namespace

// As many handlers as a screen controller registers, the one called last.
ENGINE_DEFINE_COMPONENT(Pinged) {
    static const char* const kNames[] = {"OnBack", "OnBuy", "OnClose", "OnConfirm", "OnCancel", "OnEquip",
                                         "OnUpgrade", "OnTabWeapons", "OnTabArmour", "OnTabItems", "OnScrollUp",
                                         "OnScrollDown", "OnSelectSlot", "OnRefresh", "OnShare", "OnHelp"};
    void (Pinged::*const kMethods[])() = {&Pinged::A, &Pinged::B, &Pinged::C, &Pinged::D, &Pinged::E, &Pinged::F};
    int i = 0;
    // Sixteen names share six empty bodies: OnUpgrade, at index 6, wraps round to A again. Only
    // the names matter to the lookup.
    for (const char* name : kNames) b.Method(name, kMethods[i++ % 6]);
    b.Method("Ping", &Pinged::Ping);
}

static void BM_WorldPositionDepth8(benchmark::State& state) {
    engine::World world;
    engine::Transform* parent = nullptr;
    engine::Transform* leaf = nullptr;
    for (int i = 0; i < 8; ++i) {
        engine::Transform* t = world.CreateObject("link")->transform;
        if (parent) t->SetParent(parent, false);
        // The local pose is set after attaching, so these values stand whatever SetParent leaves
        // behind. The scales multiply down the chain, to about 2.14 at the leaf.
        t->SetLocalPosition({1.0f, 0.5f * static_cast<float>(i), 0});
        t->SetLocalRotation(engine::Quat::Euler(0, 15.0f * static_cast<float>(i), 5));
        t->SetLocalScale({1.1f, 1.1f, 1.1f});
        parent = leaf = t;
    }
    const engine::Vector3 cached = leaf->Position(), chain = ChainPosition(leaf);
    // The two paths may round differently, hence a tolerance. SkipWithError does not return: the
    // measured loop runs no iterations, but the lines after it still run.
    if (glm::length(cached - chain) > 1e-3f) state.SkipWithError("the cached position differs from the chain's");
    // No link moves during the loop, so this times repeated reads of a settled chain, not a read
    // after a change.
    for (auto _ : state) benchmark::DoNotOptimize(leaf->Position());
    const double chain_ns = NanosPerCall(200000, [&] { benchmark::DoNotOptimize(ChainPosition(leaf)); });
    const double cached_ns = NanosPerCall(200000, [&] { benchmark::DoNotOptimize(leaf->Position()); });
    state.counters["chain_ns"] = chain_ns;
    // Above 1 means the plain walk is slower: 80 ns against 4 ns gives 20.
    state.counters["chain_over_cached"] = chain_ns / cached_ns;
}
BENCHMARK(BM_WorldPositionDepth8);

static void BM_CallByName(benchmark::State& state) {
    engine::World world;
    auto* p = world.CreateObject("o")->AddComponent<Pinged>();
    const std::string name = "Ping";
    // Compares pointers, so both lookups must land on the same MethodInfo, not merely on equal
    // names.
    if (FindByString(p->GetType(), name) != p->GetType().FindMethod(name)) state.SkipWithError("lookups disagree");
    for (auto _ : state) p->CallMethod(name);
    // Lookup and invoke are timed together on both sides, so the ratio is that of whole calls. The
    // string is built once, outside the loops.
    const double plain_ns = NanosPerCall(200000, [&] { FindByString(p->GetType(), name)->invoke(*p, nullptr); });
    const double ns = NanosPerCall(200000, [&] { p->CallMethod(name); });
    state.counters["string_walk_ns"] = plain_ns;
    state.counters["string_walk_over_symbol"] = plain_ns / ns;
}
BENCHMARK(BM_CallByName);

// The hot paths (scheduled calls, clip events, UI handlers) keep the interned name.
static void BM_CallBySymbol(benchmark::State& state) {
    engine::World world;
    auto* p = world.CreateObject("o")->AddComponent<Pinged>();
    const engine::Symbol name("Ping");
    for (auto _ : state) p->CallMethod(name);
    // The literal becomes a std::string on each call, so this side also pays for building it,
    // unlike in BM_CallByName.
    const double plain_ns = NanosPerCall(200000, [&] { FindByString(p->GetType(), "Ping")->invoke(*p, nullptr); });
    const double ns = NanosPerCall(200000, [&] { p->CallMethod(name); });
    state.counters["string_walk_over_symbol"] = plain_ns / ns;
}
BENCHMARK(BM_CallBySymbol);

static void BM_SendMessage(benchmark::State& state) {
    engine::World world;
    engine::GameObject* g = world.CreateObject("o");
    g->AddComponent<Pinged>();
    // A second component with the same method gives each send two possible receivers; the time
    // reported is per send.
    g->AddComponent<Pinged>();
    for (auto _ : state) g->SendMessage("Ping", {}, engine::SendMessageOptions::DontRequireReceiver);
}
BENCHMARK(BM_SendMessage);

// Every component has a repeating call due each frame; the frame runs them all.
static void BM_ScheduledCalls(benchmark::State& state) {
    engine::World world;
    for (int64_t i = 0; i < state.range(0); ++i)
        world.CreateObject("o")->AddComponent<Pinged>()->InvokeRepeating("Ping", 0.0f, 0.001f);
    // Keeps the first frame after the components are added out of the timing. At 1/60 s, about
    // 0.0167, a frame is far longer than the 0.001 s interval, so each measured one has calls due.
    world.Tick(1.0f / 60.0f);
    for (auto _ : state) world.Tick(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScheduledCalls)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
