// Frame order, creation during a frame, deferred destroys and activation.
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Records each lifecycle callback as an "id:event" string and compares whole sequences with the
// expected order. The fixture points this shared pointer at its own list for the length of a test
// and clears it afterwards, so no recorder writes to a list that is gone. Tests make recorders,
// tick the world and call Take, which empties the list so that the next check sees only new
// events. The on_update callback lets one component change others in the middle of a pass.
std::vector<std::string>* g_events = nullptr;

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder, Component)
public:
    std::string id = "r";
    std::function<void(Recorder&)> on_update;
    void Log(const char* what) { if (g_events) g_events->push_back(id + ":" + what); }
    void Awake() override { Log("awake"); }
    void OnEnable() override { Log("enable"); }
    void Start() override { Log("start"); }
    void Update() override {
        Log("update");
        // Called after the event is logged, so whatever the callback causes is listed behind this
        // component's own "update".
        if (on_update) on_update(*this);
    }
    void FixedUpdate() override { Log("fixed"); }
    void LateUpdate() override { Log("late"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }
    void OnApplicationPause(bool paused) override { Log(paused ? "pause" : "resume"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

Recorder* Make(World& w, const std::string& id) {
    GameObject* g = w.CreateObject(id);
    auto* r = g->AddComponent<Recorder>();
    r->id = id; // set after awake/enable, which already ran inside AddComponent as "r"
    return r;
}

} // namespace

ENGINE_DEFINE_COMPONENT(Recorder) {}

TEST_F(LifecycleTest, AwakeAndEnableRunInsideAddComponentStartBeforeFirstUpdate) {
    World w;
    Make(w, "a");
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:awake", "r:enable"}));
    // A tick of 0.02 s is one physics step, hence one "fixed" in each frame; the start comes
    // before even that.
    w.Tick(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
    w.Tick(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    World w;
    Recorder* a = Make(w, "a");
    Take();
    bool spawned = false;
    a->on_update = [&](Recorder&) {
        // Without the guard, each later frame would add another object and the second list would
        // not match.
        if (spawned) return;
        spawned = true;
        Make(w, "b");
    };
    // A zero-length frame runs no physics step, which keeps "fixed" out of the expected lists.
    w.Tick(0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "a:update", "r:awake", "r:enable", "a:late"}));
    w.Tick(0.0f);
    // The new object missed the late pass of the frame it was made in. Its start now runs ahead of
    // every update, even that of the older object.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:start", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndKillsHandles) {
    World w;
    Recorder* a = Make(w, "a");
    Recorder* b = Make(w, "b");
    // One handle watches the object and the other its component; destroying the object must end
    // both.
    Handle<GameObject> hb(b->game_object);
    Handle<Recorder> hbr(b);
    w.Tick(0.0f);
    Take();
    a->on_update = [&](Recorder&) { if (hb) w.Destroy(hb.Get()); };
    w.Tick(0.0f);
    // b is skipped for the rest of the frame it was destroyed in, then goes.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:update", "a:late", "b:disable", "b:destroy"}));
    EXPECT_FALSE(hb);
    EXPECT_FALSE(hbr.IsAlive());
    EXPECT_EQ(w.Objects().size(), 1u);
}

TEST_F(LifecycleTest, HandleStaysAliveUntilFrameEnd) {
    World w;
    Recorder* a = Make(w, "a");
    Recorder* b = Make(w, "b");
    Handle<GameObject> hb(b->game_object);
    bool alive_after_destroy = false;
    a->on_update = [&](Recorder&) {
        if (!hb) return;
        w.Destroy(hb.Get());
        // Read inside the callback because the state lasts only until the frame ends: marked for
        // destruction, yet still reachable.
        alive_after_destroy = hb.IsAlive() && hb->IsDestroyPending();
    };
    w.Tick(0.0f);
    EXPECT_TRUE(alive_after_destroy);
    EXPECT_FALSE(hb);
}

TEST_F(LifecycleTest, DeactivationCascadesAndReactivationDoesNotRestart) {
    World w;
    Recorder* parent = Make(w, "p");
    Recorder* child = Make(w, "c");
    child->transform->SetParent(parent->transform);
    w.Tick(0.0f);
    Take();
    parent->game_object->SetActive(false);
    EXPECT_FALSE(child->game_object->ActiveInHierarchy());
    // The child's own flag is untouched; it is inactive only through its parent. That is why
    // activating the parent is enough to bring it back.
    EXPECT_TRUE(child->game_object->ActiveSelf());
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:disable", "c:disable"}));
    w.Tick(0.0f);
    EXPECT_TRUE(Take().empty());
    parent->game_object->SetActive(true);
    w.Tick(0.0f);
    // Neither awake nor start appears again, as both already ran before the deactivation.
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:enable", "c:enable", "p:update", "c:update", "p:late", "c:late"}));
}

TEST_F(LifecycleTest, ComponentAddedToInactiveObjectWakesOnActivation) {
    World w;
    GameObject* g = w.CreateObject("g");
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    // The id is set before awake has run, so unlike in Make the first events carry it.
    r->id = "g";
    EXPECT_TRUE(Take().empty());
    g->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"g:awake", "g:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwakeButNotUpdated) {
    World w;
    Recorder* a = Make(w, "a");
    // Disabled before its first frame, so the start is held back until the component is enabled
    // again; awake has already run.
    a->SetEnabled(false);
    w.Tick(0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"r:awake", "r:enable", "a:disable"}));
    a->SetEnabled(true);
    w.Tick(0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTimeAndAreCapped) {
    struct Case { float scale; float dt; int frames; int expected_fixed; };
    // Steps are total scaled time over 0.02 s: 5 frames of 0.04 s at half speed make 0.1 s, or 5
    // steps. Remainders carry over: 0.05 s gives 2 steps and leaves 0.01 s, so the next frame
    // gives 3. The 0.3 s frame would need 15 but stops at 8.
    const Case cases[] = {
        {1.0f, 0.05f, 2, 5},     // 0.1 s of 0.02 s steps
        {0.5f, 0.04f, 5, 5},     // half speed
        {0.0f, 0.1f, 3, 0},      // paused
        {1.0f, 0.01f, 4, 2},     // a step every other frame
        {1.0f, 0.3f, 1, 8},      // a long frame is capped at 8 steps
    };
    for (const Case& c : cases) {
        World w;
        Recorder* a = Make(w, "a");
        Time::SetTimeScale(c.scale);
        Take();
        for (int i = 0; i < c.frames; ++i) w.Tick(c.dt);
        auto ev = Take();
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "a:fixed"), c.expected_fixed) << "scale " << c.scale << " dt " << c.dt;
        (void)a;
    }
}

TEST_F(LifecycleTest, ApplicationPauseReachesEveryComponent) {
    World w;
    Make(w, "a");
    Make(w, "b");
    Take();
    w.SetApplicationPaused(true);
    w.SetApplicationPaused(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:pause", "b:pause", "a:resume", "b:resume"}));
}

TEST_F(LifecycleTest, WorldTeardownDestroysEverything) {
    {
        World w;
        Recorder* p = Make(w, "p");
        Recorder* c = Make(w, "c");
        c->transform->SetParent(p->transform);
        Take();
    }
    // The child goes completely, disable and destroy, before its parent is touched.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c:disable", "c:destroy", "p:disable", "p:destroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedAndDestroyedInOneFrameNeverStarts) {
    World w;
    Recorder* a = Make(w, "a");
    w.Tick(0.0f);
    Take();
    a->on_update = [&](Recorder&) {
        // Stops a second object only while the first still exists. By the next frame that one is
        // gone, so another is made and destroyed, and the last check covers it too.
        if (w.Objects().size() > 1) return;
        Recorder* b = Make(w, "b");
        w.Destroy(b->game_object);
    };
    w.Tick(0.0f);
    // The object wakes at once but gets no late update, and its end comes after the remaining
    // passes of the frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:update", "r:awake", "r:enable", "a:late", "b:disable", "b:destroy"}));
    w.Tick(0.0f);
    auto ev = Take();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "b:start"), 0);
}

TEST_F(LifecycleTest, DelayedDestroysEndTheirObjectsAtTheFrameTheyFallDue) {
    // Given out of order, one object gone by hand first and one given twice: each goes at the
    // end of the first frame its time has come, those due together in the order they were given.
    World w;
    Recorder* late = Make(w, "late");
    Recorder* early = Make(w, "early");
    Recorder* gone = Make(w, "gone");
    Recorder* twice = Make(w, "twice");
    Recorder* stays = Make(w, "stays");
    w.Tick(0.0f);
    Take();
    // The delays fall between the 0.1 s ticks, so rounding cannot shift a frame: 0.15 is due in
    // the second and 0.35 in the fourth. For the object given twice, the earlier time counts and
    // it ends once.
    w.Destroy(late->game_object, 0.35f);
    w.Destroy(early->game_object, 0.15f);
    w.Destroy(gone->game_object, 0.15f);
    w.Destroy(twice->game_object, 0.5f);
    w.Destroy(twice->game_object, 0.35f);
    // Its delayed destroy is still waiting; when that time comes, it must not bring a second
    // "destroy".
    w.DestroyImmediate(gone->game_object);
    Take();
    std::vector<std::vector<std::string>> frames;
    for (int i = 0; i < 6; ++i) {
        w.Tick(0.1f);
        std::vector<std::string> ended;
        for (const std::string& e : Take())
            if (e.ends_with(":destroy")) ended.push_back(e);
        frames.push_back(ended);
    }
    const std::vector<std::vector<std::string>> expected = {
        {}, {"early:destroy"}, {}, {"late:destroy", "twice:destroy"}, {}, {}};
    EXPECT_EQ(frames, expected);
    EXPECT_EQ(w.Objects().size(), 1u);
    EXPECT_EQ(w.Objects()[0]->GetComponent<Recorder>(), stays);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    World w;
    Recorder* a = Make(w, "a");
    w.Tick(0.0f);
    Take();
    w.Destroy(a); // outside a frame: at once
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:disable", "a:destroy"}));
    EXPECT_EQ(w.Objects().size(), 1u);
    // The object itself stays in the world, and its lookup no longer finds the component.
    EXPECT_EQ(w.Objects()[0]->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ChangesMadeDuringAPassReachALaterComponentInTheSamePass) {
    // "a" updates first and, in the second frame, changes "b"; what "b" does in that frame's
    // Update and LateUpdate passes follows the change at once.
    struct Case { const char* change; bool started_first; std::vector<std::string> b_frame2; };
    // Disabling, deactivating or destroying takes "b" out of both passes of that frame. Enabling
    // or activating brings it into both, unless it has not started yet.
    const Case cases[] = {
        {"disable", true, {"b:disable"}},
        {"enable", true, {"b:enable", "b:update", "b:late"}},
        {"enable", false, {"b:enable"}}, // never started: its Start waits for the next frame
        {"deactivate", true, {"b:disable"}},
        {"activate", true, {"b:enable", "b:update", "b:late"}},
        {"destroy", true, {"b:disable", "b:destroy"}},
        {"destroy-component", true, {"b:disable", "b:destroy"}},
    };
    for (const Case& c : cases) {
        World w;
        Recorder* a = Make(w, "a");
        Recorder* b = Make(w, "b");
        const std::string change = c.change;
        // Disabled before the first tick, it reaches the second frame without a start. The two
        // lines after the tick switch off a component that has already started.
        if (!c.started_first) b->SetEnabled(false);
        w.Tick(0.0f);
        if (change == "enable" && c.started_first) b->SetEnabled(false);
        if (change == "activate") b->game_object->SetActive(false);
        a->on_update = [&](Recorder&) {
            if (change == "disable") b->SetEnabled(false);
            if (change == "enable") b->SetEnabled(true);
            if (change == "deactivate") b->game_object->SetActive(false);
            if (change == "activate") b->game_object->SetActive(true);
            if (change == "destroy") w.Destroy(b->game_object);
            if (change == "destroy-component") w.Destroy(static_cast<Component*>(b));
            a->on_update = nullptr;
        };
        // Drops the setup's own events, such as the disable just above, so that only the second
        // frame is compared.
        Take();
        w.Tick(0.0f);
        std::vector<std::string> b_events;
        for (const std::string& e : Take())
            if (e.rfind("b:", 0) == 0) b_events.push_back(e);
        EXPECT_EQ(b_events, c.b_frame2) << change << (c.started_first ? "" : " before its start");
    }
}
