// A steady frame allocates nothing: idle objects, updating components, pending and repeating
// scheduled calls, waiting tasks, short tasks started every frame and frame hooks.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include "bench/engine/core/AllocationCounter.h"

using namespace engine;

namespace {

// Fills worlds with objects, lets them settle for a few frames, and then counts heap allocations
// over further ticks, expecting none. Mover and Blinker supply the per-frame work, and each table
// entry attaches one kind of it to 200 objects. AllocationsOver brackets only the ticks, so
// building the world is not counted. A separate test shows that the counter does notice an
// allocation.
class Mover : public Component {
    ENGINE_COMPONENT(Mover, Component)
public:
    int pings = 0;
    void Update() override { transform->Translate({Time::DeltaTime(), 0, 0}); }
    void LateUpdate() override { (void)transform->Position(); }
    void Ping() { ++pings; }
    Task Wait() {
        for (;;) co_await WaitSeconds(100.0f);
    }
};

// Starts a short task every frame, as a tracer or a sound does.
class Blinker : public Component {
    ENGINE_COMPONENT(Blinker, Component)
public:
    void Update() override { StartCoroutine(Blink()); }
    Task Blink() {
        // Each task waits two frames and one starts every frame, so tasks overlap, and in a
        // settled frame some start while others finish.
        int frames = 2;
        while (frames-- > 0) co_await NextFrame();
    }
};

long AllocationsOver(World& w, int frames) {
    bench::StartCountingAllocations();
    for (int i = 0; i < frames; ++i) w.Tick(1.0f / 60);
    return bench::StopCountingAllocations();
}

} // namespace

ENGINE_DEFINE_COMPONENT(Blinker) {}

// The cases below start these methods by name, so the strings here and there must match.
ENGINE_DEFINE_COMPONENT(Mover) {
    b.Method("Ping", &Mover::Ping);
    b.Method("Wait", &Mover::Wait);
}

TEST(AllocationTest, ASteadyFrameAllocatesNothing) {
    struct Case {
        const char* what;
        std::function<void(World&, GameObject&)> add;
    };
    const Case cases[] = {
        {"idle objects", [](World&, GameObject&) {}},
        {"updating components", [](World&, GameObject& g) { g.AddComponent<Mover>(); }},
        {"repeating and pending scheduled calls",
         [](World&, GameObject& g) {
             auto* m = g.AddComponent<Mover>();
             // The 0.01 s interval is shorter than a 1/60 s frame, so calls fall due in every
             // frame; the 1000 s call stays pending throughout the 33 ticks.
             m->InvokeRepeating("Ping", 0.0f, 0.01f);
             m->Invoke("Ping", 1000.0f);
         }},
        {"waiting tasks", [](World&, GameObject& g) { g.AddComponent<Mover>()->StartCoroutine("Wait"); }},
        {"short tasks started and finished every frame", [](World&, GameObject& g) { g.AddComponent<Blinker>(); }},
        {"frame hooks", [](World& w, GameObject&) { w.AddFrameHook(FramePhase::AfterLateUpdate, [] {}); }},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* parent = w.CreateObject("parent");
        for (int i = 0; i < 200; ++i) {
            GameObject* g = w.CreateObject("o");
            // Odd objects go under the parent, so half of the 200 are children and half are roots.
            if (i % 2) g->transform->SetParent(parent->transform);
            c.add(w, *g);
        }
        // The first frames run the starts and let every list reach its size.
        for (int i = 0; i < 3; ++i) w.Tick(1.0f / 60);
        EXPECT_EQ(AllocationsOver(w, 30), 0) << c.what;
    }
}

TEST(AllocationTest, TheCounterSeesAllocations) {
    World w;
    w.CreateObject("o")->AddComponent<Mover>();
    w.Tick(1.0f / 60);
    // Without this check, a counter stuck at zero would let the test above pass.
    bench::StartCountingAllocations();
    w.CreateObject("another");
    EXPECT_GT(bench::StopCountingAllocations(), 0);
}
