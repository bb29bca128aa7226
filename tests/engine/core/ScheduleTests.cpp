// Calls by name (messages, scheduled calls) and resumable tasks under time scale.
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Receives messages, scheduled calls and a task by name. Its counters show how often each one
// arrived.
class Target : public Component {
    ENGINE_COMPONENT(Target, Component)
public:
    int pings = 0;
    int last_value = 0;
    std::vector<std::string> seen;
    void Ping() { ++pings; }
    void Take(int v) { last_value = v; }
    // Cancels by name, so it needs no handle to the repeating call. A test schedules this method
    // itself to end the pings at a chosen time.
    void Stop() { CancelInvoke("Ping"); }
    // Waits before counting, so starting it adds nothing and the first ping comes with the next
    // frame. It has no end of its own and runs until it is stopped from outside.
    Task Count() {
        for (;;) {
            co_await NextFrame();
            ++pings;
        }
    }
};

class Other : public Component {
    ENGINE_COMPONENT(Other, Component)
public:
    int pings = 0;
    void Ping() { ++pings; }
};

// Runs `frames` frames of `dt` seconds.
void RunFrames(World& w, int frames, float dt) {
    for (int i = 0; i < frames; ++i) w.Tick(dt);
}

} // namespace

// SendMessage, Invoke and StartCoroutine look methods up by these strings. Count returns a Task,
// and registering it is what lets it be started and stopped by name.
ENGINE_DEFINE_COMPONENT(Target) {
    b.Method("Ping", &Target::Ping);
    b.Method("Take", &Target::Take);
    b.Method("Stop", &Target::Stop);
    b.Method("Count", &Target::Count);
}
ENGINE_DEFINE_COMPONENT(Other) { b.Method("Ping", &Other::Ping); }

TEST(MessageTest, ReachesEveryComponentWithTheMethod) {
    World w;
    GameObject* g = w.CreateObject("g");
    auto* t = g->AddComponent<Target>();
    auto* o = g->AddComponent<Other>();
    LogCapture log;
    g->SendMessage("Ping");
    // Only Target has Take. One receiver is enough, so the lack of it on Other must not add a
    // warning.
    g->SendMessage("Take", 7);
    EXPECT_EQ(t->pings, 1);
    EXPECT_EQ(o->pings, 1);
    EXPECT_EQ(t->last_value, 7);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(MessageTest, MissingReceiverWarnsOnlyWhenRequired) {
    World w;
    GameObject* g = w.CreateObject("g");
    g->AddComponent<Other>();
    struct Case { SendMessageOptions options; int warnings; };
    for (Case c : {Case{SendMessageOptions::RequireReceiver, 1}, Case{SendMessageOptions::DontRequireReceiver, 0}}) {
        LogCapture log;
        // The empty braces stand for no argument and are there only to reach the options
        // parameter.
        g->SendMessage("NoSuchMethod", {}, c.options);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
    }
}

TEST(MessageTest, WrongArgumentTypeIsAWarningNotACrash) {
    World w;
    GameObject* g = w.CreateObject("g");
    auto* t = g->AddComponent<Target>();
    LogCapture log;
    // Take wants an int, so both the string and the missing argument are turned away with a
    // warning each, and last_value stays 0.
    g->SendMessage("Take", std::string("seven"));
    g->SendMessage("Take");
    EXPECT_EQ(t->last_value, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

TEST(MessageTest, BroadcastReachesActiveSubtreeOnly) {
    World w;
    GameObject* root = w.CreateObject("root");
    GameObject* a = w.CreateObject("a");
    GameObject* b = w.CreateObject("b");
    a->transform->SetParent(root->transform);
    b->transform->SetParent(a->transform);
    auto* ta = a->AddComponent<Other>();
    auto* tb = b->AddComponent<Other>();
    root->BroadcastMessage("Ping");
    b->SetActive(false);
    // The second broadcast skips b because it is inactive, which leaves a with 2 pings and b with
    // 1.
    root->BroadcastMessage("Ping");
    EXPECT_EQ(ta->pings, 2);
    EXPECT_EQ(tb->pings, 1);
}

TEST(InvokeTest, RunsInScaledTime) {
    struct Case { float scale; int frames; float dt; int expected; };
    const Case cases[] = {
        {1.0f, 10, 0.1f, 1},   // due at 1.0 s
        {1.0f, 9, 0.1f, 0},
        {0.5f, 10, 0.1f, 0},   // half speed: 0.5 s of game time
        {0.5f, 20, 0.1f, 1},
        {0.0f, 50, 0.1f, 0},   // paused
    };
    for (const Case& c : cases) {
        World w;
        auto* t = w.CreateObject("g")->AddComponent<Target>();
        // Time is static, so each case sets its own scale before the call is scheduled and the
        // frames run.
        Time::SetTimeScale(c.scale);
        t->Invoke("Ping", 1.0f);
        RunFrames(w, c.frames, c.dt);
        EXPECT_EQ(t->pings, c.expected) << "scale " << c.scale << " frames " << c.frames;
    }
}

TEST(InvokeTest, ZeroDelayRunsAtTheNextTickAndSeveralMayCoexist) {
    World w;
    auto* t = w.CreateObject("g")->AddComponent<Target>();
    // A zero delay still waits for the next tick and does not run inside Invoke. Two calls with
    // the same name are kept apart, so both run.
    t->Invoke("Ping", 0.0f);
    t->Invoke("Ping", 0.0f);
    EXPECT_EQ(t->pings, 0);
    EXPECT_TRUE(t->IsInvoking("Ping"));
    w.Tick(0.016f);
    EXPECT_EQ(t->pings, 2);
    EXPECT_FALSE(t->IsInvoking("Ping"));
}

TEST(InvokeTest, RepeatingUntilCancelledByName) {
    World w;
    auto* t = w.CreateObject("g")->AddComponent<Target>();
    t->InvokeRepeating("Ping", 0.5f, 0.25f);
    // Falls between the third ping at 1.0 and the fourth, which would come at 1.25, so neither
    // depends on which of two calls due together runs first.
    t->Invoke("Stop", 1.1f);
    RunFrames(w, 30, 0.05f); // 1.5 s: pings at 0.5, 0.75, 1.0; stopped at 1.1
    EXPECT_EQ(t->pings, 3);
    EXPECT_FALSE(t->IsInvoking("Ping"));
}

TEST(InvokeTest, UnknownMethodWarnsAndSchedulesNothing) {
    World w;
    auto* t = w.CreateObject("g")->AddComponent<Target>();
    LogCapture log;
    t->Invoke("Nope", 0.1f);
    // Without a name, this asks whether any call at all is pending on the component.
    EXPECT_FALSE(t->IsInvoking());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nope"));
}

namespace {

// Counts outside the object, so a call that reaches a destroyed one shows.
class Counted : public Component {
    ENGINE_COMPONENT(Counted, Component)
public:
    static inline int calls = 0;
    void Ping() { ++calls; }
};

} // namespace

ENGINE_DEFINE_COMPONENT(Counted) { b.Method("Ping", &Counted::Ping); }

TEST(InvokeTest, DestroyedTargetDropsItsCalls) {
    struct Case { const char* name; bool repeating; };
    const Case cases[] = {
        {"a single call", false},
        {"a repeating call", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        Counted::calls = 0;
        auto* kept = w.CreateObject("kept")->AddComponent<Counted>();
        auto* gone = w.CreateObject("gone")->AddComponent<Counted>();
        // Both objects get the same schedule. The kept one shows that the calls do come due, so a
        // low count cannot simply mean that nothing ran.
        for (Counted* t : {kept, gone}) {
            if (c.repeating) t->InvokeRepeating("Ping", 0.07f, 0.1f);
            else t->Invoke("Ping", 0.07f);
        }
        w.Destroy(gone->game_object);
        RunFrames(w, 5, 0.05f); // 0.25 s: calls due at 0.07 and, repeating, 0.17
        // The kept object alone gives two repeating calls, as the next is due at 0.27, after the
        // last frame. If the destroyed one were called as well, the count would double to 4.
        EXPECT_EQ(Counted::calls, c.repeating ? 2 : 1) << "only the kept object is called";
        // A repeating call stays pending after it has run, while a single call is used up.
        EXPECT_TRUE(kept->IsInvoking("Ping") == c.repeating);
    }
}

namespace {

// Each method waits in one way and then writes to the log, so the log shows both whether a wait
// has ended and in what order things ran.
class Waiter : public Component {
    ENGINE_COMPONENT(Waiter, Component)
public:
    std::vector<std::string> log;
    bool flag = false;

    Task Scaled(float s) {
        co_await WaitSeconds(s);
        log.push_back("scaled");
    }
    Task Real(float s) {
        co_await WaitRealSeconds(s);
        log.push_back("real");
    }
    Task Frames(int n) {
        co_await WaitFrames(n);
        log.push_back("frames");
    }
    Task Until() {
        // The condition reads the component through this, so the component has to live as long as
        // the task is waiting.
        co_await WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    Task Inner() {
        log.push_back("inner-begin");
        co_await NextFrame();
        log.push_back("inner-end");
    }
    Task Outer() {
        log.push_back("outer-begin");
        // Outer stays suspended until Inner has finished, so "outer-end" can only follow
        // "inner-end".
        co_await Inner();
        log.push_back("outer-end");
    }
    Task Fixed() {
        co_await WaitFixedUpdate();
        log.push_back("fixed");
    }
};

} // namespace

ENGINE_DEFINE_COMPONENT(Waiter) { b.Method("Outer", &Waiter::Outer); }

TEST(TaskTest, WaitsUnderTimeScale) {
    // 10 frames of 0.1 s real time.
    struct Case { float scale; const char* which; bool done; };
    // Only the scaled wait depends on the time scale: at 0.5, ten frames give 0.5 s of the 1 s it
    // needs. Waits in real seconds or in frames end even at scale 0.
    const Case cases[] = {
        {1.0f, "scaled", true},  {0.5f, "scaled", false}, {0.0f, "scaled", false},
        {1.0f, "real", true},    {0.5f, "real", true},    {0.0f, "real", true},
        {0.0f, "frames", true},
    };
    for (const Case& c : cases) {
        World w;
        auto* t = w.CreateObject("g")->AddComponent<Waiter>();
        Time::SetTimeScale(c.scale);
        std::string which = c.which;
        if (which == "scaled") t->StartCoroutine(t->Scaled(1.0f));
        if (which == "real") t->StartCoroutine(t->Real(1.0f));
        if (which == "frames") t->StartCoroutine(t->Frames(10));
        RunFrames(w, 10, 0.1f);
        EXPECT_EQ(!t->log.empty(), c.done) << which << " at scale " << c.scale;
    }
}

TEST(TaskTest, HalfScaleTakesTwiceTheFrames) {
    World w;
    auto* t = w.CreateObject("g")->AddComponent<Waiter>();
    Time::SetTimeScale(0.5f);
    t->StartCoroutine(t->Scaled(1.0f));
    // 19 frames of 0.1 s at half speed make 0.95 s, just short of the wait. The twentieth brings
    // it to 1.0.
    RunFrames(w, 19, 0.1f);
    EXPECT_TRUE(t->log.empty());
    RunFrames(w, 1, 0.1f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"scaled"}));
}

TEST(TaskTest, RunsAtOnceUntilItsFirstWaitAndNestsTasks) {
    World w;
    auto* t = w.CreateObject("g")->AddComponent<Waiter>();
    t->StartCoroutine(t->Outer());
    // No tick has run yet: StartCoroutine carries the body through Outer and into Inner, up to the
    // first wait.
    EXPECT_EQ(t->log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    w.Tick(0.01f);
    // One tick finishes both tasks. The outer one goes on in the same frame in which the inner one
    // ends, with no extra frame for the return.
    EXPECT_EQ(t->log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
    EXPECT_EQ(w.LiveTaskCount(), 0u);
}

TEST(TaskTest, WaitUntilPollsEachFrame) {
    World w;
    auto* t = w.CreateObject("g")->AddComponent<Waiter>();
    t->StartCoroutine(t->Until());
    RunFrames(w, 3, 0.01f);
    EXPECT_TRUE(t->log.empty());
    // Setting the flag resumes nothing by itself; the condition is looked at again during the next
    // tick.
    t->flag = true;
    w.Tick(0.01f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"until"}));
}

TEST(TaskTest, WaitFixedUpdateResumesAfterAPhysicsStep) {
    World w;
    auto* t = w.CreateObject("g")->AddComponent<Waiter>();
    t->StartCoroutine(t->Fixed());
    w.Tick(0.01f); // no step yet
    EXPECT_TRUE(t->log.empty());
    // The two ticks add up to 0.02 s, enough for the first physics step, and the task goes on
    // within that same tick.
    w.Tick(0.01f);
    EXPECT_EQ(t->log, (std::vector<std::string>{"fixed"}));
}

TEST(TaskTest, FixedStepWaitsStartedAnywhereInTheFrameResumeAtTheNextStep) {
    // A wait begun from a frame hook, after the frame's steps, or from a task resumed by a step
    // is met by the next step, however many frames pass without one.
    World w;
    auto* t = w.CreateObject("g")->AddComponent<Waiter>();
    bool start = false;
    w.AddFrameHook(FramePhase::AfterLateUpdate, [&] {
        if (start) t->StartCoroutine(t->Fixed());
        // Cleared on each run of the hook, so a round starts just one task even though the hook
        // runs on every tick.
        start = false;
    });
    for (int round = 1; round <= 3; ++round) {
        start = true;
        // A tick of zero length adds no time and so brings no physics step, but it still runs the
        // hook that starts the task.
        w.Tick(0.0f); // started after the steps
        EXPECT_EQ(t->log.size(), static_cast<size_t>(round - 1)) << round;
        for (int i = 0; i < 5; ++i) w.Tick(0.0f); // frames without a step
        EXPECT_EQ(t->log.size(), static_cast<size_t>(round - 1)) << round;
        // Enough time for one step, which must resume the task of this round. The log therefore
        // grows by one entry a round, and a missed or repeated wake would show at once.
        w.Tick(0.02f);
        EXPECT_EQ(t->log.size(), static_cast<size_t>(round)) << round;
    }
    EXPECT_EQ(w.LiveTaskCount(), 0u);
}

namespace {
// Counts live coroutine frames. As a local of the coroutine it is built when the body starts and
// destroyed with the frame, even if the body never runs to its end.
struct FrameGuard {
    int* alive;
    explicit FrameGuard(int* a) : alive(a) { ++*alive; }
    ~FrameGuard() { --*alive; }
};
class FrameHolder : public Component {
    ENGINE_COMPONENT(FrameHolder, Component)
public:
    Task Hold(int* alive) {
        FrameGuard guard(alive);
        // No test here runs anywhere near 100 s, so the task stays suspended in its wait and the
        // guard goes away only when the frame is destroyed.
        for (;;) co_await WaitSeconds(100);
    }
};
} // namespace
ENGINE_DEFINE_COMPONENT(FrameHolder) {}

TEST(TaskTest, StoppedTasksLetGoOfTheirFramesAtTheNextSweep) {
    // Stops from outside the task loop (a call, a hook, a deactivation, a destroy) free the frames.
    struct Case { const char* how; int left; };
    // Stopping by id ends only the first of the two tasks and leaves 1. The other ways end
    // everything on the component.
    const Case cases[] = {{"stop", 1}, {"stop-all", 0}, {"deactivate", 0}, {"destroy", 0}, {"stop-in-hook", 0}};
    for (const Case& c : cases) {
        World w;
        int alive = 0;
        auto* h = w.CreateObject("g")->AddComponent<FrameHolder>();
        const uint64_t id = h->StartCoroutine(h->Hold(&alive));
        h->StartCoroutine(h->Hold(&alive));
        w.Tick(0.01f);
        ASSERT_EQ(alive, 2) << c.how;
        const std::string k = c.how;
        if (k == "stop") h->StopCoroutine(id);
        if (k == "stop-all") h->StopAllCoroutines();
        if (k == "deactivate") h->game_object->SetActive(false);
        if (k == "destroy") w.Destroy(h->game_object);
        if (k == "stop-in-hook") w.AddFrameHook(FramePhase::EndOfFrame, [h] { h->StopAllCoroutines(); });
        // Two ticks are needed for "stop-in-hook": its hook stops the tasks at the end of the
        // first, so their frames may be released only during the second.
        w.Tick(0.01f);
        w.Tick(0.01f);
        EXPECT_EQ(alive, c.left) << c.how;
        EXPECT_EQ(w.LiveTaskCount(), static_cast<size_t>(c.left)) << c.how;
    }
}

TEST(TaskTest, EndsWithItsObject) {
    struct Case { const char* how; };
    for (const char* how : {"deactivate", "destroy", "stop-all", "stop-name"}) {
        World w;
        auto* t = w.CreateObject("g")->AddComponent<Target>();
        // Started by its registered name, which is what StopCoroutine("Count") matches in the
        // "stop-name" case.
        t->StartCoroutine("Count");
        w.Tick(0.01f);
        EXPECT_EQ(t->pings, 1) << how;
        std::string h = how;
        if (h == "deactivate") t->game_object->SetActive(false);
        if (h == "destroy") w.Destroy(t->game_object);
        if (h == "stop-all") t->StopAllCoroutines();
        if (h == "stop-name") t->StopCoroutine("Count");
        w.Tick(0.01f);
        w.Tick(0.01f);
        EXPECT_EQ(w.LiveTaskCount(), 0u) << how;
        // After a destroy the component is gone and t must not be read, so that case is checked by
        // the live task count alone.
        if (h != "destroy") {
            EXPECT_EQ(t->pings, 1) << how;
            // Switching the object back on must not revive the task: deactivation ended it and did
            // not merely pause it.
            if (h == "deactivate") t->game_object->SetActive(true);
            w.Tick(0.01f);
            EXPECT_EQ(t->pings, 1) << how << ": a stopped task stays stopped";
        }
    }
}

TEST(TaskTest, TaskStartedOnAnotherComponentBelongsToIt) {
    World w;
    auto* a = w.CreateObject("a")->AddComponent<Waiter>();
    auto* b = w.CreateObject("b")->AddComponent<Target>();
    // The body belongs to a but b starts the task, so b owns it. Switching b off ends the task
    // before its 5 frames are up, though a stays active.
    b->StartCoroutine(a->Frames(5));
    b->game_object->SetActive(false);
    RunFrames(w, 10, 0.01f);
    EXPECT_TRUE(a->log.empty());
}

TEST(TaskTest, InactiveObjectCannotStartATask) {
    World w;
    auto* t = w.CreateObject("g")->AddComponent<Waiter>();
    t->game_object->SetActive(false);
    LogCapture log;
    // An id of 0 means that no task was started.
    EXPECT_EQ(t->StartCoroutine(t->Frames(1)), 0u);
    EXPECT_EQ(w.LiveTaskCount(), 0u);
}

namespace {
class Wanted : public Component {
    ENGINE_COMPONENT(Wanted, Component)
};
// Joins the object without being what the seeker looks for, so a parked task is woken and has to
// wait again.
class Unrelated : public Component {
    ENGINE_COMPONENT(Unrelated, Component)
};

// Two ways of waiting for a Wanted component on the task's own object from the next frame on:
// looking every frame, and looking once and then only when a component has joined the object.
// The frame on which each finds it is recorded.
class Seeker : public Component {
    ENGINE_COMPONENT(Seeker, Component)
public:
    // Stays at -1 until the component is found, which is why it is signed while the frame counter
    // is not.
    int64_t found_at = -1;
    Task Poll() {
        // Waits before the first look, so a component that is already there is still reported one
        // frame later, as in Park.
        do co_await NextFrame();
        while (!GetComponent<Wanted>());
        found_at = static_cast<int64_t>(Time::FrameCount());
    }
    // Looks before it parks, so a component added during the first wait is not missed. It looks
    // again after every wake, because the component that joined may be of another type.
    Task Park() {
        co_await NextFrame();
        while (!GetComponent<Wanted>()) co_await WaitComponentAdded();
        found_at = static_cast<int64_t>(Time::FrameCount());
    }
};

// Adds a component to every seeker's object at a chosen frame, from a chosen place in the frame.
class Adder : public Component {
    ENGINE_COMPONENT(Adder, Component)
public:
    std::vector<Seeker*> seekers;
    uint64_t frame = 0;
    std::string where;
    bool unrelated_first = false;
    void AddNow() {
        for (Seeker* s : seekers) {
            if (unrelated_first) s->game_object->AddComponent<Unrelated>();
            else s->game_object->AddComponent<Wanted>();
        }
        // After adding the unrelated component it moves the target frame on by 3 and clears the
        // flag, so the same place in the frame fires once more. Starting at frame 2, the wanted
        // component follows at frame 5.
        if (unrelated_first) {
            unrelated_first = false;
            frame += 3; // the wanted one comes later
        }
    }
    void Update() override {
        if (where == "update" && Time::FrameCount() == frame) AddNow();
    }
    void LateUpdate() override {
        if (where == "late" && Time::FrameCount() == frame) AddNow();
    }
    // Tests the frame number each time tasks are resumed, which places the addition among the
    // seekers' own tasks and not in an update method.
    Task AddInTaskPass() {
        for (;;) {
            if (Time::FrameCount() == frame) AddNow();
            co_await NextFrame();
        }
    }
};
} // namespace
ENGINE_DEFINE_COMPONENT(Wanted) {}
ENGINE_DEFINE_COMPONENT(Unrelated) {}
ENGINE_DEFINE_COMPONENT(Seeker) {}
ENGINE_DEFINE_COMPONENT(Adder) {}

TEST(TaskTest, WaitComponentAddedWakesOnTheFrameAPollingLoopWould) {
    // Frame 1 starts the components and the tasks begin after it; "between" adds after the
    // tick of its frame, "at-start" right after the tasks begin.
    struct Case { const char* where; uint64_t frame; bool unrelated_first; };
    const Case cases[] = {
        {"update", 1, false},      {"update", 4, false},       {"late", 1, false},
        {"late", 4, false},        {"task-before", 3, false},  {"task-after", 3, false},
        {"between", 2, false},     {"at-start", 0, false},     {"update", 2, true},
        {"task-after", 2, true},
    };
    for (const Case& c : cases) {
        World w;
        const std::string where = c.where;
        auto* adder = w.CreateObject("adder")->AddComponent<Adder>();
        adder->where = where;
        adder->frame = c.frame;
        adder->unrelated_first = c.unrelated_first;
        // Started before the seekers' tasks here and after them in "task-after", so both start
        // orders are covered.
        if (where == "task-before") adder->StartCoroutine(adder->AddInTaskPass());
        // The seekers sit on separate objects, so each gets a component of its own and neither can
        // be woken by the other's.
        auto* polled = w.CreateObject("polled")->AddComponent<Seeker>();
        auto* parked = w.CreateObject("parked")->AddComponent<Seeker>();
        // Set before the first tick, because the cases for frame 1 add their components during it,
        // before the seekers' tasks exist.
        adder->seekers = {polled, parked};
        w.Tick(0.01f);
        polled->StartCoroutine(polled->Poll());
        parked->StartCoroutine(parked->Park());
        if (where == "task-after") adder->StartCoroutine(adder->AddInTaskPass());
        if (where == "at-start") adder->AddNow();
        // Ten more frames leave room for the latest addition, the wanted component at frame 5, and
        // for the frame on which it is noticed.
        for (int i = 0; i < 10; ++i) {
            if (where == "between" && Time::FrameCount() == c.frame) adder->AddNow();
            w.Tick(0.01f);
        }
        const std::string label = where + " at " + std::to_string(c.frame) + (c.unrelated_first ? " after another" : "");
        // Checked first because two seekers that both found nothing would hold -1 and compare as
        // equal.
        ASSERT_GE(polled->found_at, 0) << label;
        // The polling task serves as the reference, so no case has to spell out a frame number.
        EXPECT_EQ(parked->found_at, polled->found_at) << label;
    }
}
