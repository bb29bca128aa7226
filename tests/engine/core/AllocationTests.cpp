// A steady frame allocates nothing: idle objects, updating components, pending and repeating
// scheduled calls, waiting tasks and frame hooks.
#include "engine/core/World.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
} // namespace

// Counts every heap allocation of this test program while counting is on.
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace engine;

namespace {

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

long AllocationsOver(World& w, int frames) {
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < frames; ++i) w.Tick(1.0f / 60);
    g_counting = false;
    return g_allocations.load();
}

} // namespace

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
             m->InvokeRepeating("Ping", 0.0f, 0.01f);
             m->Invoke("Ping", 1000.0f);
         }},
        {"waiting tasks", [](World&, GameObject& g) { g.AddComponent<Mover>()->StartCoroutine("Wait"); }},
        {"frame hooks", [](World& w, GameObject&) { w.AddFrameHook(FramePhase::AfterLateUpdate, [] {}); }},
    };
    for (const Case& c : cases) {
        World w;
        GameObject* parent = w.CreateObject("parent");
        for (int i = 0; i < 200; ++i) {
            GameObject* g = w.CreateObject("o");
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
    g_allocations = 0;
    g_counting = true;
    w.CreateObject("another");
    g_counting = false;
    EXPECT_GT(g_allocations.load(), 0);
}
