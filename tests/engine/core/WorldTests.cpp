// What the frame's lists must survive (destroys and additions while a phase runs), which
// components a phase visits, and two worlds side by side in one process.
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace engine;

namespace {

// Points at the running test's list and is null between tests, so the components' methods check it
// before writing.
std::vector<std::string>* g_seen = nullptr;

class Ticker : public Component {
    ENGINE_COMPONENT(Ticker, Component)
public:
    std::string id;
    std::function<void(Ticker&)> on_update;
    // The id is recorded before the callback runs, so a component that destroys itself or others
    // in on_update still appears in that frame, ahead of anything it causes.
    void Update() override {
        if (g_seen) g_seen->push_back(id);
        if (on_update) on_update(*this);
    }
    // The suffix tells calls made by name or by schedule from ordinary updates in the same list.
    void Ping() { if (g_seen) g_seen->push_back(id + ":ping"); }
};

// Overrides no per-frame hook: no phase visits it.
class DataOnly : public Component {
    ENGINE_COMPONENT(DataOnly, Component)
public:
    int value = 0;
};

// A late hook only, declared private: still found.
class LateOnly : public Component {
    ENGINE_COMPONENT(LateOnly, Component)
public:
    int late = 0;

private:
    void LateUpdate() override { ++late; }
};

// Skips the macro: answers with Component's type, so it is visited in every phase.
class Unregistered : public Ticker {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

// Skips the macro and overrides a registered type's Update: the phase must reach this one.
class LoudTicker : public Ticker {
public:
    // Leaves two entries, "loud" and then the id, which shows that the override ran and not just
    // the base method it calls.
    void Update() override {
        if (g_seen) g_seen->push_back("loud");
        Ticker::Update();
    }
};

// The fixture owns the list the components write to. SetUp publishes its address and TearDown
// withdraws it before the list dies with the fixture.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { g_seen = &seen; }
    void TearDown() override { g_seen = nullptr; }
    // The object's name and the component's id are the same text, so a recorded id can also be
    // looked up with GameObject::Find.
    Ticker* Make(World& w, const std::string& id) {
        auto* t = w.CreateObject(id)->AddComponent<Ticker>();
        t->id = id;
        return t;
    }
    // Hands over the entries and leaves the list empty, so each check sees just what ran since the
    // previous call. A frame whose output doesn't matter still needs a Take, or its entries would
    // leak into the next check.
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
    std::vector<std::string> seen;
};

} // namespace

// The name has to be registered for Invoke, CallMethod and SendMessage to find Ping. The
// definitions stand outside the unnamed namespace that holds the classes.
ENGINE_DEFINE_COMPONENT(Ticker) { b.Method("Ping", &Ticker::Ping); }
ENGINE_DEFINE_COMPONENT(DataOnly) { b.Field("value", &DataOnly::value); }
// Nothing is listed here, yet the test below expects the late hook to be known: hooks come from
// what the class overrides, not from this body.
ENGINE_DEFINE_COMPONENT(LateOnly) {}

TEST_F(WorldTest, TheRegistryKnowsWhichHooksATypeOverrides) {
    // Equality rather than a bit test, so a hook wrongly reported besides Update fails too.
    EXPECT_EQ(Ticker::StaticType().hooks, kHookUpdate);
    EXPECT_EQ(DataOnly::StaticType().hooks, 0);
    EXPECT_EQ(LateOnly::StaticType().hooks, kHookLateUpdate);
    EXPECT_EQ(Transform::StaticType().hooks, 0);

    World w;
    GameObject* g = w.CreateObject("g");
    auto* late = g->AddComponent<LateOnly>();
    auto* odd = g->AddComponent<Unregistered>();
    odd->id = "odd";
    // One frame of 0.02 seconds is expected to hold exactly one fixed step, which the count of 1
    // below relies on.
    w.Tick(0.02f);
    EXPECT_EQ(late->late, 1);
    EXPECT_EQ(odd->fixed, 1) << "a type without the macro still gets its hooks";
    // Unregistered inherits Ticker's Update, hence its id; LateOnly and its object's transform
    // write nothing.
    EXPECT_EQ(Take(), (std::vector<std::string>{"odd"}));

    // The same class registered or not, each instance gets its own class's hook.
    auto* loud = g->AddComponent<LoudTicker>();
    loud->id = "quiet";
    auto* plain = g->AddComponent<Ticker>();
    plain->id = "plain";
    w.Tick(0.02f);
    // Components on one object run in the order they were added. "loud" and "quiet" both come from
    // the LoudTicker: its own line first, then the id from the base call.
    EXPECT_EQ(Take(), (std::vector<std::string>{"odd", "loud", "quiet", "plain"}));
}

TEST_F(WorldTest, DestroyDuringAPhase) {
    struct Case {
        const char* what;
        // a, b, c, d run in that order; a acts on the others during the first frame.
        std::function<void(World&, Ticker& a, Ticker& b, Ticker& c, Ticker& d)> act;
        // The ids expected in the frame in which a acts, and in the frame after it.
        std::vector<std::string> first, second;
    };
    // In each case a is in the first list, since it records itself before acting. A component
    // added during the pass, such as d2, waits for the next frame, whereas a destroyed or
    // deactivated one that the pass has not reached yet drops out at once.
    const Case cases[] = {
        {"deferred destroy of a later object: skipped at once",
         [](World& w, Ticker&, Ticker& b, Ticker&, Ticker&) { w.Destroy(b.game_object); },
         {"a", "c", "d"}, {"a", "c", "d"}},
        {"immediate destroy of a later object",
         [](World& w, Ticker&, Ticker&, Ticker& c, Ticker&) { w.DestroyImmediate(c.game_object); },
         {"a", "b", "d"}, {"a", "b", "d"}},
        {"deferred destroy of itself",
         [](World& w, Ticker& a, Ticker&, Ticker&, Ticker&) { w.Destroy(a.game_object); },
         {"a", "b", "c", "d"}, {"b", "c", "d"}},
        {"destroy of a component, then a new one on a destroyed slot's object",
         [](World& w, Ticker&, Ticker& b, Ticker&, Ticker& d) {
             w.Destroy(&b);
             d.game_object->AddComponent<Ticker>()->id = "d2";
         },
         {"a", "c", "d"}, {"a", "c", "d", "d2"}},
        {"destroy of a parent takes its child along",
         [](World& w, Ticker&, Ticker& b, Ticker& c, Ticker&) {
             c.transform->SetParent(b.transform);
             w.DestroyImmediate(b.game_object);
         },
         {"a", "d"}, {"a", "d"}},
        {"deactivate a later object",
         [](World&, Ticker&, Ticker&, Ticker& c, Ticker&) { c.game_object->SetActive(false); },
         {"a", "b", "d"}, {"a", "b", "d"}},
    };
    for (const Case& c : cases) {
        World w;
        Ticker* a = Make(w, "a");
        Ticker* b = Make(w, "b");
        Ticker* cc = Make(w, "c");
        Ticker* d = Make(w, "d");
        bool done = false;
        // The flag lets the action run only once. That is needed as well as tidy: by the second
        // frame b, c or d may be destroyed, and the pointers captured here must not be followed
        // again.
        a->on_update = [&, act = c.act](Ticker& self) {
            if (done) return;
            done = true;
            act(w, self, *b, *cc, *d);
        };
        // A step of zero still runs the Update phase; only the clock stands still.
        w.Tick(0.0f);
        EXPECT_EQ(Take(), c.first) << c.what;
        w.Tick(0.0f);
        EXPECT_EQ(Take(), c.second) << c.what;
    }
}

// Of the ids 0 to 299 the hundred multiples of three go, 0 up to 297, and 200 remain.
TEST_F(WorldTest, ManyDestroysKeepTheOrderOfTheRest) {
    World w;
    std::vector<Ticker*> all;
    for (int i = 0; i < 300; ++i) all.push_back(Make(w, std::to_string(i)));
    w.Tick(0.0f);
    Take();
    // Every third goes; the holes are closed without reordering the others.
    for (int i = 0; i < 300; i += 3) w.Destroy(all[static_cast<size_t>(i)]->game_object);
    // The output of the first frame after the destroys is thrown away; the order is checked on the
    // next one, when the gaps have been dealt with.
    w.Tick(0.0f);
    Take();
    w.Tick(0.0f);
    std::vector<std::string> want;
    for (int i = 0; i < 300; ++i)
        if (i % 3) want.push_back(std::to_string(i));
    EXPECT_EQ(Take(), want);
    EXPECT_EQ(w.Objects().size(), 200u);
    EXPECT_EQ(w.ObjectCount(), 200u);
    // 299 leaves a remainder of 2 and survives; 297 is a multiple of three and must no longer be
    // found.
    EXPECT_EQ(GameObject::Find("299"), all[299]->game_object);
    EXPECT_EQ(GameObject::Find("297"), nullptr);
}

TEST_F(WorldTest, ScheduledCallsAndTasksGoWithTheirOwnerOnly) {
    World w;
    Ticker* a = Make(w, "a");
    Ticker* b = Make(w, "b");
    // Both owners schedule the same method name, so dropping calls by name instead of by owner
    // would show up below.
    a->InvokeRepeating("Ping", 0.0f, 0.1f);
    b->InvokeRepeating("Ping", 0.0f, 0.1f);
    b->Invoke("Ping", 0.05f);
    // The repeating calls due at time 0 fire here and are taken out of the list, which leaves the
    // next ones due at 0.1.
    w.Tick(0.0f);
    Take();
    w.DestroyImmediate(a->game_object);
    EXPECT_TRUE(b->IsInvoking("Ping"));
    w.Tick(0.1f);
    // The clock is now at 0.1. b's own update comes first, then two pings: the single call due at
    // 0.05 and the repeat due at 0.1. Any ping from a would mean its schedule outlived it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"b", "b:ping", "b:ping"}));
    b->CancelInvoke("Ping");
    // Asked without a name, so nothing at all may be left: the single call has fired and the
    // repeating one was just cancelled.
    EXPECT_FALSE(b->IsInvoking());
    w.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b"}));
}

TEST_F(WorldTest, TwoWorldsKeepTheirOwnClocksObjectsAndTemplates) {
    auto first = std::make_unique<World>();
    Ticker* a = Make(*first, "a");
    first->Tick(0.25f);
    first->Tick(0.25f);
    {
        World second;
        // Creating a world makes it the current one, and the static Time and GameObject lookups
        // follow it.
        EXPECT_EQ(World::Current(), &second);
        EXPECT_EQ(Time::FrameCount(), 0u) << "a new world starts its own clock";
        Time::SetTimeScale(0.5f);
        Ticker* b = Make(second, "b");
        second.Tick(1.0f / 4);
        // 0.25 seconds at a time scale of 0.5 is 0.125.
        EXPECT_DOUBLE_EQ(Time::ScaledTime(), 0.125);
        EXPECT_EQ(GameObject::Find("a"), nullptr) << "lookups see only the current world";
        EXPECT_EQ(GameObject::Find("b"), b->game_object);

        // Ticking the other world does not touch this one's clock, and its hooks see its own.
        double seen_in_first = -1;
        // The callback writes to a local of this block, so first must not be ticked again after
        // the block ends.
        a->on_update = [&](Ticker&) { seen_in_first = Time::ScaledTime(); };
        first->Tick(0.25f);
        // The first world stood at 0.5 after two ticks and adds a full 0.25, because the scale of
        // 0.5 belongs to the second world.
        EXPECT_DOUBLE_EQ(seen_in_first, 0.75);
        EXPECT_EQ(World::Current(), &second) << "a tick puts the current world back";
        EXPECT_DOUBLE_EQ(Time::ScaledTime(), 0.125);
        EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
        EXPECT_EQ(Time::FrameCount(), 1u);
    }
    // The end of the block destroyed the second world, and the one that was current before it
    // takes over again.
    EXPECT_EQ(World::Current(), first.get());
    // Two ticks before the block and one inside it, counted although another world was current at
    // the time.
    EXPECT_EQ(Time::FrameCount(), 3u);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "the other world's time scale stayed there";
    EXPECT_EQ(GameObject::Find("a"), a->game_object);
    first.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

TEST_F(WorldTest, WorldsDestroyedOutOfOrderLeaveAValidCurrentWorld) {
    auto one = std::make_unique<World>();
    auto two = std::make_unique<World>();
    one.reset(); // not the current one
    // Destroying a world that isn't current must not change which one is.
    EXPECT_EQ(World::Current(), two.get());
    auto three = std::make_unique<World>();
    two.reset();
    EXPECT_EQ(World::Current(), three.get());
    three.reset();
    // Both earlier worlds died before this one, so there is none to fall back to. The result must
    // be null and not a pointer to either of them.
    EXPECT_EQ(World::Current(), nullptr);
}

TEST_F(WorldTest, FrameHooksMayAddAndRemoveHooksWhileTheyRun) {
    World w;
    std::vector<int> order;
    // Declared ahead of the first hook, which captures it by reference: the id is only known once
    // the second hook is added, and by the time the first one runs it holds the right value.
    int second = 0;
    int first = w.AddFrameHook(FramePhase::EndOfFrame, [&] {
        order.push_back(1);
        w.RemoveFrameHook(second);
        w.AddFrameHook(FramePhase::EndOfFrame, [&] { order.push_back(3); });
    });
    second = w.AddFrameHook(FramePhase::EndOfFrame, [&] { order.push_back(2); });
    w.Tick(0.0f);
    EXPECT_EQ(order, (std::vector<int>{1})) << "a removed hook is skipped, an added one waits";
    // Left in place, the first hook would run again, record another 1 and add one more hook. With
    // it gone, only the hook added during the last frame remains.
    w.RemoveFrameHook(first);
    order.clear();
    w.Tick(0.0f);
    EXPECT_EQ(order, (std::vector<int>{3}));
}

TEST_F(WorldTest, CallsByNameUseInternedNames) {
    World w;
    Ticker* a = Make(w, "a");
    // The same method is reached from plain text, from a Symbol and through the object's
    // SendMessage; the three pings below account for one call each.
    EXPECT_TRUE(a->CallMethod("Ping"));
    EXPECT_TRUE(a->CallMethod(Symbol("Ping")));
    EXPECT_FALSE(a->CallMethod("NeverRegisteredAnywhere"));
    // Symbol::Find is used because constructing a Symbol would itself intern the text and spoil
    // the check. For the same reason this name must not be interned anywhere else in the process.
    EXPECT_FALSE(Symbol::Find("NeverRegisteredAnywhere")) << "a failed lookup does not intern the name";
    a->game_object->SendMessage(Symbol("Ping"));
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:ping", "a:ping", "a:ping"}));
    EXPECT_EQ(Symbol("Ping"), Symbol::Find("Ping"));
    EXPECT_EQ(Symbol("Ping").Str(), "Ping");
}

TEST_F(WorldTest, TagsAreInternedText) {
    World w;
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b");
    EXPECT_EQ(a->tag, "Untagged");
    a->tag = "Enemy";
    // Assigned from a std::string while a got a literal; the two tags must still compare equal.
    b->tag = std::string("Enemy");
    EXPECT_TRUE(a->CompareTag("Enemy"));
    EXPECT_TRUE(a->CompareTag(Symbol("Enemy")));
    EXPECT_FALSE(a->CompareTag("TagNobodyUses")) << "an unknown tag matches nothing";
    EXPECT_EQ(a->tag, b->tag);
    // With two matches the object created first is returned, and the list below keeps creation
    // order too.
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a, b}));
    EXPECT_EQ(GameObject::FindWithTag("TagNobodyUses"), nullptr);
    const std::string& text = a->tag;
    EXPECT_EQ(text, "Enemy");
}

// The walk passes runs of switched-off components several at a time; it must still visit, in
// creation order, exactly the components live when it reaches them, whatever changes mid-pass.
TEST_F(WorldTest, APhaseVisitsWhatIsLiveWhenItGetsThere) {
    struct Case {
        const char* what;
        // Indices into the twenty tickers, as in the lists below. The actor must not be among
        // these, or its update would never run and nothing would be switched.
        std::vector<int> off;                 // switched off before the frame
        int actor;                            // does `act` during its first update
        std::vector<int> switch_on, switch_off, destroy;
    };
    // The runs differ in length and position, so they start and end at various places in the list.
    // As an example, in the second case ticker 2 switches on 12 and 16 while 5 to 17 are off: the
    // frame visits 0 to 4, 12, 16, 18 and 19.
    const Case cases[] = {
        {"long runs off, one on at the end", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 19, {}, {}, {}},
        {"an object ahead switched on mid-pass is visited", {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 2, {12, 16}, {}, {}},
        {"one behind switched on waits for the next frame", {1, 9, 10, 11, 12, 13, 14, 15, 16}, 8, {1}, {}, {}},
        {"objects ahead switched off mid-pass are skipped", {}, 0, {}, {3, 9, 17, 18}, {}},
        {"destroys leave holes, the next pass closes them", {4, 5, 6, 7}, 1, {6}, {}, {2, 3, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"all but the actor off, then all on", {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 4,
         {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}, {}, {}},
    };
    constexpr int kCount = 20;
    // Switched off and on by activation, then by the Update phase's idle switch: the same order.
    for (const bool by_idle : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(by_idle ? "idle switch" : "activation");
        World w;
        std::vector<Ticker*> t;
        for (int i = 0; i < kCount; ++i) t.push_back(Make(w, std::to_string(i)));
        // Runs before anything is switched off, so every component has had its first frame and the
        // passes below measure switching alone.
        w.Tick(0.0f); // all started
        Take();
        std::vector<bool> live(kCount, true), gone(kCount, false);
        // Activation works on the whole object, the idle switch on the one component; the walk has
        // to treat both alike, so the same cases serve for each.
        auto set_live = [&](int i, bool on) {
            Ticker* k = t[static_cast<size_t>(i)];
            if (by_idle) k->SetUpdateIdle(!on);
            else k->game_object->SetActive(on);
        };
        for (int i : c.off) {
            set_live(i, false);
            live[static_cast<size_t>(i)] = false;
        }
        bool done = false;
        t[static_cast<size_t>(c.actor)]->on_update = [&](Ticker&) {
            // Acts in the first measured frame only; in later frames the actor just records its
            // id, and the pointers to destroyed tickers are not used again.
            if (std::exchange(done, true)) return;
            for (int i : c.switch_on) set_live(i, true);
            for (int i : c.switch_off) set_live(i, false);
            for (int i : c.destroy) w.Destroy(t[static_cast<size_t>(i)]->game_object);
        };
        // The plain rule, entry by entry.
        std::vector<std::string> first, second;
        // Walks the indices as the phase should, reading each flag only on arrival. The actor's
        // changes are applied at its own place, so they count in this frame for higher indices and
        // not until the next for lower ones. With actor 8 switching on 1, ticker 1 is missing from
        // first but present in second.
        for (int i = 0; i < kCount; ++i) {
            if (!live[static_cast<size_t>(i)]) continue;
            first.push_back(std::to_string(i));
            if (i != c.actor) continue;
            // Applied in the same order as in the callback above: on, off, destroy.
            for (int k : c.switch_on) live[static_cast<size_t>(k)] = true;
            for (int k : c.switch_off) live[static_cast<size_t>(k)] = false;
            for (int k : c.destroy) live[static_cast<size_t>(k)] = false, gone[static_cast<size_t>(k)] = true;
        }
        // Built from the flags as they stand after the whole walk; the actor does nothing more, so
        // every later frame must match this list.
        for (int i = 0; i < kCount; ++i)
            if (live[static_cast<size_t>(i)] && !gone[static_cast<size_t>(i)]) second.push_back(std::to_string(i));
        w.Tick(0.0f);
        EXPECT_EQ(Take(), first) << c.what;
        w.Tick(0.0f);
        EXPECT_EQ(Take(), second) << c.what;
        // Repeated without any change, because closing the holes may move entries between the
        // previous pass and this one.
        w.Tick(0.0f);
        EXPECT_EQ(Take(), second) << c.what << " (after the holes closed)";
    }
}

TEST_F(WorldTest, AnIdleComponentStaysOutOfUpdateUntilWokenWhateverElseChanges) {
    World w;
    Ticker* a = Make(w, "a");
    Ticker* b = Make(w, "b");
    Ticker* c = Make(w, "c");
    w.Tick(0.0f);
    Take();
    // Idle is a state of its own beside active and enabled: toggling those must neither clear it
    // nor be affected by it, as the two checks after the frame confirm.
    b->SetUpdateIdle(true);
    // Switched off and on, disabled and enabled again: still idle, still awake and enabled.
    b->game_object->SetActive(false);
    b->game_object->SetActive(true);
    b->SetEnabled(false);
    b->SetEnabled(true);
    w.Tick(0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(b->UpdateIdle());
    EXPECT_TRUE(b->IsActiveAndEnabled());
    // Woken while switched off it waits for the object; then it is back in its place.
    b->game_object->SetActive(false);
    // Waking clears the idle state only. The object is still inactive, so b stays out until
    // SetActive(true) below.
    b->SetUpdateIdle(false);
    w.Tick(0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a", "c"}));
    b->game_object->SetActive(true);
    w.Tick(0.0f);
    // b comes back between a and c, its place by creation, and not at the end of the list.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a", "b", "c"}));
    // Idle only in Update: an idle component destroyed goes like any other.
    c->SetUpdateIdle(true);
    w.Destroy(c->game_object);
    w.Tick(0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a", "b"}));
    a->SetUpdateIdle(true);
    w.Tick(0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b"}));
}

TEST_F(WorldTest, AComponentIdleUntilATimeWakesAtTheFirstFrameThatReachesIt) {
    World w;
    std::vector<Ticker*> t;
    for (const char* id : {"a", "b", "c", "d"}) t.push_back(Make(w, id));
    w.Tick(0.1f);
    Take();
    // Wake times are points on the scaled clock, not durations, so each is built from the current
    // reading.
    const double now = Time::ScaledTime();
    // The latest time is set first, so waking must go by time and not by the order of the calls.
    t[2]->SetUpdateIdleUntil(now + 0.25); // wakes in the third frame from here
    t[0]->SetUpdateIdleUntil(now + 0.15);
    t[1]->SetUpdateIdleUntil(now + 0.05);
    t[1]->SetUpdateIdle(false);           // woken sooner by hand: its time wakes nothing
    t[3]->SetUpdateIdleUntil(now + 0.05);
    w.Destroy(t[3]->game_object);         // gone before its time
    // The frames end 0.1, 0.2, 0.3 and 0.4 after now. a, due at 0.15, first runs in the second
    // frame and c, due at 0.25, in the third. b was woken by hand and runs in all of them; d was
    // destroyed and never appears.
    const std::vector<std::vector<std::string>> frames = {
        {"b"}, {"a", "b"}, {"a", "b", "c"}, {"a", "b", "c"},
    };
    for (const auto& expected : frames) {
        w.Tick(0.1f);
        EXPECT_EQ(Take(), expected) << Time::ScaledTime() - now;
    }
    // Stopped clock: a time ahead never comes.
    t[0]->SetUpdateIdleUntil(Time::ScaledTime() + 0.01);
    w.Tick(0.0f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b", "c"}));
    // Idle for good after a timed idle: the old time wakes nothing; a later timed idle counts.
    t[1]->SetUpdateIdleUntil(Time::ScaledTime() + 0.05);
    // The plain idle call overrides the timed one before it, so b stays out of both frames below
    // although its time passes in the first.
    t[1]->SetUpdateIdle(true);
    t[2]->SetUpdateIdleUntil(Time::ScaledTime() + 0.05);
    // The later call replaces the earlier time instead of adding to it. After 0.1 the time of 0.05
    // has passed but c still sleeps; it runs at 0.2, the first frame past 0.15.
    t[2]->SetUpdateIdleUntil(Time::ScaledTime() + 0.15);
    w.Tick(0.1f);
    // a is back because the clock has now moved past its 0.01.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a"}));
    w.Tick(0.1f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a", "c"}));
}

// A model's nodes are made with CreateChild: the same object as CreateObject then SetParent.
TEST_F(WorldTest, AChildMadeInPlaceMatchesOneMadeAndThenParented) {
    for (bool parent_active : {true, false}) {
        World w;
        GameObject* parent = w.CreateObject("parent");
        parent->transform->SetLocalPosition(Vector3(1, 2, 3));
        parent->transform->SetLocalRotation(Quaternion(0.9f, 0.1f, 0.3f, 0.2f));
        // Takes child index 0, so that both ways have to append to an existing list: plain lands
        // at 1 and fast at 2.
        GameObject* earlier = w.CreateObject("earlier");
        earlier->transform->SetParent(parent->transform, false);
        parent->SetActive(parent_active);
        (void)parent->transform->Position(); // a fresh parent, as while a model is built

        GameObject* plain = w.CreateObject("node");
        plain->transform->SetParent(parent->transform, false);
        GameObject* fast = w.CreateChild("node", parent->transform);
        ASSERT_EQ(parent->transform->ChildCount(), 3);
        EXPECT_EQ(parent->transform->GetChild(1), plain->transform);
        EXPECT_EQ(parent->transform->GetChild(2), fast->transform);
        for (GameObject* g : {plain, fast}) {
            SCOPED_TRACE(std::string(parent_active ? "active" : "inactive") + (g == fast ? " fast" : " plain"));
            EXPECT_EQ(g->transform->Parent(), parent->transform);
            // A child under an inactive parent is itself switched on; only its state in the
            // hierarchy follows the parent.
            EXPECT_EQ(g->ActiveSelf(), true);
            EXPECT_EQ(g->ActiveInHierarchy(), parent_active);
            EXPECT_EQ(g->transform->PoseVersion(), plain->transform->PoseVersion());
            EXPECT_EQ(g->transform->HasChanged(), plain->transform->HasChanged());
            EXPECT_EQ(g->transform->IsActiveAndEnabled(), plain->transform->IsActiveAndEnabled());
        }
        // Both nodes get the same writes, so their versions must advance by the same steps and the
        // world poses must agree to the bit.
        for (GameObject* g : {plain, fast}) {
            g->transform->SetLocalPosition(Vector3(0.5f, -1, 2));
            g->transform->SetLocalRotation(Quaternion(0.7f, 0.2f, -0.4f, 0.1f));
            g->transform->SetLocalScale(Vector3(1.5f));
        }
        EXPECT_EQ(fast->transform->PoseVersion(), plain->transform->PoseVersion());
        const Vector3 pp = plain->transform->Position(), fp = fast->transform->Position();
        const Quaternion pr = plain->transform->Rotation(), fr = fast->transform->Rotation();
        EXPECT_EQ(std::memcmp(&pp, &fp, sizeof pp), 0);
        EXPECT_EQ(std::memcmp(&pr, &fr, sizeof pr), 0);
        // Changes something only in the round with the inactive parent, where the switch has to
        // reach the child made in place just as it reaches the other.
        parent->SetActive(true);
        EXPECT_TRUE(fast->ActiveInHierarchy());
        EXPECT_EQ(fast->transform->PoseVersion(), plain->transform->PoseVersion());
    }
}
