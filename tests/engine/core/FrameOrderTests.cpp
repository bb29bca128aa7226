// The order of one frame's phases, which scripts rely on: every Update, then the scheduled calls
// that are due, then the tasks that resume, then every LateUpdate.
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_order;

class Phases : public Component {
    ENGINE_COMPONENT(Phases, Component)
public:
    void Update() override { g_order.push_back(game_object->name + ".update"); }
    void LateUpdate() override { g_order.push_back(game_object->name + ".late"); }
    void Call() { g_order.push_back(game_object->name + ".call"); }
    Task Resume() {
        for (;;) {
            co_await NextFrame();
            g_order.push_back(game_object->name + ".task");
        }
    }
};

} // namespace

ENGINE_DEFINE_COMPONENT(Phases) { b.Method("Call", &Phases::Call); }

TEST(FrameOrderTest, UpdatesThenDueCallsThenResumedTasksThenLateUpdates) {
    World w;
    // The task belongs to the object made first and the call to the one made later: the phase
    // decides, not the order of creation.
    auto* a = w.CreateObject("a")->AddComponent<Phases>();
    auto* b = w.CreateObject("b")->AddComponent<Phases>();
    a->StartCoroutine(a->Resume());
    w.Tick(0.02f); // starts, and the task's first wait
    g_order.clear();
    b->InvokeRepeating("Call", 0.0f, 0.02f);
    b->Invoke("Call", 0.01f);
    w.Tick(0.02f);
    const std::vector<std::string> expected = {
        "a.update", "b.update", "b.call", "b.call", "a.task", "a.late", "b.late",
    };
    EXPECT_EQ(g_order, expected);

    // A frame with nothing due keeps the rest of the order.
    b->CancelInvoke();
    g_order.clear();
    w.Tick(0.02f);
    const std::vector<std::string> quiet = {"a.update", "b.update", "a.task", "a.late", "b.late"};
    EXPECT_EQ(g_order, quiet);
}
