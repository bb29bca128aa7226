// The pool: the lowest free copy first, growth by one, expiry strictly after the life, the
// hooks and their order, and the entries of copies destroyed elsewhere.
#include "tests/audio/PoolTestSupport.h"

#include "audio/AudioTypes.h"
#include "audio/GameAudioBehaviours.h"
#include "audio/ZAudioInterfaces.h"
#include "engine/core/Log.h"

#include "tests/support/TestSupport.h"
#include <algorithm>
#include <functional>
#include <random>

using namespace pool_test;
using Log = std::vector<std::string>;

ENGINE_DEFINE_COMPONENT(RecordingItem) {}

namespace {
// A sound event that counts its plays.
class CountingEvent : public IZAudioEvent {
    ENGINE_COMPONENT(CountingEvent, IZAudioEvent)
public:
    static int& Plays() {
        static int plays = 0;
        return plays;
    }
    void Trigger() override { ++Plays(); }
    void Stop() override {}
    bool isPlaying() const override { return false; }
    bool isLoop() const override { return false; }
};
} // namespace

ENGINE_DEFINE_COMPONENT(CountingEvent) {}

namespace {

class PoolTest : public ContentRootTest {
protected:
    ObjectPool* Pool(int init_num, float life, const std::string& tmpl = "Test/Item") {
        return ObjectPool::CreatePool("TestPool", tmpl, init_num, life);
    }
    engine::GameObject* Take(ObjectPool* pool) { return pool->CreateObject(engine::Vector3(0), engine::Quaternion(1, 0, 0, 0)); }
    static int IndexOf(ObjectPool* pool, engine::GameObject* g) {
        for (size_t i = 0; i < pool->objects.size(); ++i)
            if (pool->objects[i].Get() == g) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(PoolTest, InitMakesFreeCopiesUnderThePool) {
    struct Case { int init_num; size_t copies; };
    for (Case c : {Case{0, 0}, Case{-2, 0}, Case{3, 3}}) {
        SCOPED_TRACE(c.init_num);
        RecordingItem::Log().clear();
        ObjectPool* pool = Pool(c.init_num, 1);
        EXPECT_EQ(pool->game_object->name, "TestPool");
        EXPECT_EQ(pool->life, 1.0f);
        ASSERT_EQ(pool->objects.size(), c.copies);
        EXPECT_EQ(pool->createdTime, std::vector<float>(c.copies, 0.0f));
        for (auto& h : pool->objects) {
            EXPECT_FALSE(h->ActiveSelf());
            EXPECT_EQ(h->transform->Parent(), pool->transform);
        }
        // The creation hook runs while the copy is still on, before it is switched off.
        EXPECT_EQ(RecordingItem::Log(), Log(c.copies, "create on"));
    }
}

TEST_F(PoolTest, HandsOutTheLowestFreeCopyAndGrowsByOne) {
    ObjectPool* pool = Pool(0, 0);
    engine::GameObject* first = Take(pool); // the first request makes the first copy
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pool->objects.size(), 1u);
    engine::GameObject* second = Take(pool);
    engine::GameObject* third = Take(pool);
    EXPECT_EQ(pool->objects.size(), 3u);
    EXPECT_EQ(pool->CountInUse(), 3);

    pool->DeleteObject(third);
    pool->DeleteObject(second);
    // Index 1 is reused before index 2, whatever order they came back in; nothing is added.
    EXPECT_EQ(Take(pool), second);
    EXPECT_EQ(Take(pool), third);
    EXPECT_EQ(pool->objects.size(), 3u);
    EXPECT_EQ(Take(pool)->transform->Parent(), pool->transform);
    EXPECT_EQ(pool->objects.size(), 4u);
}

TEST_F(PoolTest, ExpiresStrictlyAfterItsLifeCountingFromTheLastHandOut) {
    struct Case {
        const char* what;
        float life;
        double handed_out, still_in_use_at, back_by;
        double handed_again; // 0: not handed out again
    };
    const Case cases[] = {
        {"life 3 from 10.0", 3, 10.0, 13.0, 13.25, 0},
        {"handed out again at 12.0 counts from then", 3, 10.0, 15.0, 15.25, 12.0},
        {"life 0 never expires", 0, 1.0, 400.0, 0, 0},
        {"negative life never expires", -1, 1.0, 400.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_.reset();
        world_ = std::make_unique<engine::World>();
        ObjectPool* pool = Pool(2, c.life);
        RunTo(c.handed_out);
        engine::GameObject* copy = Take(pool);
        EXPECT_EQ(pool->createdTime[0], static_cast<float>(c.handed_out));
        if (c.handed_again > 0) {
            RunTo(c.handed_again);
            pool->DeleteObject(copy);
            EXPECT_EQ(Take(pool), copy);
        }
        RecordingItem::Log().clear();
        RunTo(c.still_in_use_at);
        EXPECT_TRUE(copy->ActiveSelf());
        if (c.back_by > 0) {
            Frame();
            EXPECT_NEAR(Now(), c.back_by, 1e-9);
            EXPECT_FALSE(copy->ActiveSelf());
            EXPECT_EQ(RecordingItem::Log(), Log{"deactive on"});
        }
        // The free copy made at start carries time 0 and is never taken back.
        EXPECT_EQ(IndexOf(pool, copy), 0);
        EXPECT_EQ(pool->createdTime[1], 0.0f);
        EXPECT_EQ(std::count(RecordingItem::Log().begin(), RecordingItem::Log().end(), "deactive off"), 0);
    }
}

TEST_F(PoolTest, ACopyTakenBackExpiresAgainAfterEachLaterHandOut) {
    // A copy back in the pool past its time is left out of the expiry pass; handing it out again,
    // any way, brings it back in, and it is taken back a life after that hand-out.
    struct Case {
        const char* what;
        std::function<engine::GameObject*(ObjectPool*)> take;
    };
    const Case cases[] = {
        {"placed", [this](ObjectPool* p) { return Take(p); }},
        {"in place", [](ObjectPool* p) { return p->CreateObject(); }},
        {"aimed", [](ObjectPool* p) { return p->CreateObject(engine::Vector3(0), engine::Vector3(0, 0, 1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world_.reset();
        world_ = std::make_unique<engine::World>();
        ObjectPool* pool = Pool(1, 1);
        engine::GameObject* copy = c.take(pool);
        for (int round = 0; round < 3; ++round) {
            const double handed_out = Now();
            RunTo(handed_out + 0.75);
            EXPECT_TRUE(copy->ActiveSelf()) << round;
            RunTo(handed_out + 1.25);
            ASSERT_FALSE(copy->ActiveSelf()) << round << ": taken back after its life";
            for (int i = 0; i < 4; ++i) Frame(); // idle frames: the copy stays back
            EXPECT_FALSE(copy->ActiveSelf()) << round;
            ASSERT_EQ(c.take(pool), copy) << round;
            EXPECT_EQ(pool->createdTime[0], static_cast<float>(Now())) << round;
        }
        EXPECT_EQ(pool->objects.size(), 1u);
    }
}

TEST_F(PoolTest, HookOrderPerHandOut) {
    ObjectPool* pool = Pool(1, 0);
    RecordingItem::Log().clear();
    engine::GameObject* g = Take(pool); // placed: switched on first
    pool->DeleteObject(g);
    pool->CreateObject(); // unplaced: the hook runs before it is switched on
    pool->DeleteObject(g);
    pool->CreateObject(engine::Vector3(1, 2, 3), engine::Vector3(1, 0, 0)); // look direction: as unplaced
    EXPECT_EQ(RecordingItem::Log(), (Log{"active on", "deactive on", "active off", "deactive on", "active off"}));
    EXPECT_NEAR(engine::Vec::Distance(g->transform->Forward(), engine::Vector3(1, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(engine::Vec::Distance(g->transform->Position(), engine::Vector3(1, 2, 3)), 0, 1e-5);
}

TEST_F(PoolTest, PlacedHandOutUsesWorldPoseUnderAMovedPool) {
    ObjectPool* pool = Pool(1, 0);
    pool->transform->SetPosition({10, 0, 0});
    pool->transform->SetEulerAngles({0, 90, 0});
    const engine::Quaternion rot = engine::Quat::Euler(0, 45, 0);
    engine::GameObject* g = pool->CreateObject(engine::Vector3(1, 2, 3), rot);
    EXPECT_NEAR(engine::Vec::Distance(g->transform->Position(), engine::Vector3(1, 2, 3)), 0, 1e-4);
    EXPECT_NEAR(std::abs(glm::dot(g->transform->Rotation(), rot)), 1, 1e-5);
    // Unplaced: it stays where it sits under the pool.
    pool->DeleteObject(g);
    g->transform->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(pool->CreateObject(), g);
    EXPECT_NEAR(engine::Vec::Distance(g->transform->Position(), engine::Vector3(10, 1, 0)), 0, 1e-4);
}

TEST_F(PoolTest, TakingBackAllAndDeleteObject) {
    ObjectPool* pool = Pool(3, 0);
    engine::GameObject* a = Take(pool);
    engine::GameObject* b = Take(pool);
    RecordingItem::Log().clear();
    pool->AutoDestructAll();
    // Only the two in use hear it; the free third copy is left alone.
    EXPECT_EQ(RecordingItem::Log(), (Log{"deactive on", "deactive on"}));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(pool->CountInUse(), 0);

    RecordingItem::Log().clear();
    // An inactive object still runs its hook; the lists do not change.
    EXPECT_EQ(pool->DeleteObject(a), a);
    EXPECT_EQ(RecordingItem::Log(), Log{"deactive off"});
    EXPECT_EQ(pool->objects.size(), 3u);
    EXPECT_EQ(pool->DeleteObject(nullptr), nullptr);
}

TEST_F(PoolTest, ACopyDestroyedElsewhereStaysAnEmptyEntry) {
    ObjectPool* pool = Pool(1, 0);
    engine::GameObject* g = Take(pool);
    world_->Destroy(g);
    Frame();
    ASSERT_EQ(pool->objects.size(), 1u);
    EXPECT_FALSE(pool->objects[0].IsAlive());
    engine::GameObject* fresh = Take(pool);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(pool->objects.size(), 2u);
    EXPECT_EQ(IndexOf(pool, fresh), 1);
    pool->AutoDestructAll(); // skips the empty entry
    Frame();
    EXPECT_EQ(pool->CountInUse(), 0);
}

TEST_F(PoolTest, CopiesOfAnInactiveTemplateAreSwitchedOnWhenHandedOut) {
    Write("Test/Dormant", R"({"root": {"name": "Dormant", "active": false, "components": [{"type": "RecordingItem"}]}})");
    ObjectPool* pool = Pool(0, 0, "Test/Dormant");
    engine::GameObject* placed = Take(pool);
    engine::GameObject* unplaced = pool->CreateObject();
    engine::GameObject* turned = pool->CreateObject(engine::Vector3(0), engine::Vector3(0, 0, 1));
    ASSERT_EQ(pool->objects.size(), 3u);
    for (engine::GameObject* g : {placed, unplaced, turned}) EXPECT_TRUE(g->ActiveInHierarchy());
    EXPECT_EQ(pool->CountInUse(), 3);
}

TEST_F(PoolTest, CopiesWithoutAnItemAndMissingTemplates) {
    testing_support::ExpectLogError logged_error("no template at Test/NoSuchTemplate");
    testing_support::ExpectLogError logged_error_2("ObjectPool");
    ObjectPool* plain = Pool(1, 0.5f, "Test/Plain");
    engine::GameObject* g = Take(plain);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name, "Plain(Clone)");
    Frame(0.25f);
    Frame(0.5f);
    EXPECT_FALSE(g->ActiveSelf());

    engine::LogCapture log;
    ObjectPool* broken = Pool(2, 1, "Test/NoSuchTemplate");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->objects.empty());
    EXPECT_EQ(Take(broken), nullptr);
    EXPECT_EQ(broken->CreateObject(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Test/NoSuchTemplate"));
}

// A copy whose sound plays when it is made plays once per hand-out: the pool's hook and the
// sound's own first frame do not both play it.
TEST_F(PoolTest, AnAwakeSoundPlaysOncePerHandOut) {
    RegisterAudioTypes();
    (void)CountingEvent::StaticType();
    Write("SoundEvent/Spark", R"({"root": {"name": "Spark", "components": [{"type": "CountingEvent"}]}})");
    Write("Test/Spark", R"({"root": {"name": "Spark", "components": [
        {"type": "EffectAudioBehaviour", "fields": {"m_AudioName": "Spark", "player_on_awake": true}},
        {"type": "PoolItem"}]}})");
    const struct {
        const char* what;
        int made_up_front;
    } cases[] = {{"a copy made up front", 1}, {"a copy made at the hand-out", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CountingEvent::Plays() = 0;
        ObjectPool* pool = Pool(c.made_up_front, 0.5f, "Test/Spark");
        Frame();
        EXPECT_EQ(CountingEvent::Plays(), 0) << "a copy made up front is silent until handed out";
        engine::GameObject* g = Take(pool);
        ASSERT_NE(g, nullptr);
        Frame();
        Frame();
        EXPECT_EQ(CountingEvent::Plays(), 1) << "the first hand-out";
        RunTo(Now() + 1);
        ASSERT_FALSE(g->ActiveSelf());
        EXPECT_EQ(Take(pool), g);
        Frame();
        EXPECT_EQ(CountingEvent::Plays(), 2) << "the next hand-out";
    }
    // Outside a pool the sound plays on the object's first frame, once.
    CountingEvent::Plays() = 0;
    world_->Instantiate("Test/Spark");
    Frame();
    Frame();
    EXPECT_EQ(CountingEvent::Plays(), 1);
}

TEST_F(PoolTest, ExpiryQueueTakesBackWhatAFullScanWould) {
    // Hand-outs of every kind, early returns, copies added to the lists from outside, the pool
    // switched off and its life set to none for a while, in a fixed random order; after every
    // frame the copies still in use and those taken back must be exactly what reading every copy
    // against its stamp gives.
    std::mt19937 rng(12345);
    auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    engine::GameObject* holder = world_->CreateObject("Holder");
    ObjectPool* pool = ObjectPool::CreatePool("TestPool", "Test/Item", 2, 0.6f, holder->transform);
    // Reads go through a const view: they must not wake a sleeping pool, so that every way of
    // waking it is put to the test.
    const ObjectPool& view = *pool;
    int taken_back = 0, idle_empty = 0, idle_waiting = 0;
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        switch (roll(8)) {
        case 0: Take(pool); break;
        case 1: pool->CreateObject(); break;
        case 2: pool->CreateObject(engine::Vector3(1, 0, 0), engine::Vector3(0, 0, 1)); break;
        case 3:
            if (!pool->objects.empty()) {
                const size_t i = static_cast<size_t>(roll(static_cast<int>(pool->objects.size())));
                pool->DeleteObject(view.objects[i].Get());
            }
            break;
        case 4:
            if (roll(10) == 0) {
                engine::GameObject* extra = world_->CreateObject("Extra");
                extra->transform->SetParent(pool->transform, false);
                pool->objects.emplace_back(extra);
                pool->createdTime.push_back(static_cast<float>(Now()));
            }
            break;
        case 5:
            if (roll(6) == 0) holder->SetActive(!holder->ActiveSelf());
            break;
        case 6:
            if (roll(8) == 0) pool->life = pool->life > 0 ? 0.0f : 0.6f; // a while with no expiry
            break;
        default: break;
        }
        std::vector<bool> before;
        for (auto& h : view.objects) before.push_back(h && h->ActiveSelf());
        auto heard_so_far = [] {
            return static_cast<int>(std::count(RecordingItem::Log().begin(), RecordingItem::Log().end(), "deactive on"));
        };
        const int hooks = heard_so_far();
        Frame(0.05f + 0.05f * static_cast<float>(roll(4)));
        const float now = static_cast<float>(Now());
        // The frame passes the pool by while nothing is out and while what is out is not yet
        // due: both kinds of sleep must come up, and the checks below hold through them.
        if (pool->UpdateIdle()) {
            const bool out = std::any_of(view.objects.begin(), view.objects.end(), [](auto& h) { return h && h->ActiveSelf(); });
            ++(out ? idle_waiting : idle_empty);
        }
        int back = 0;
        for (size_t i = 0; i < pool->objects.size(); ++i) {
            engine::GameObject* g = view.objects[i].Get();
            const bool expired = now - view.createdTime[i] > pool->life;
            const bool was = i < before.size() && before[i];
            if (!holder->ActiveSelf() || pool->life <= 0) {
                EXPECT_EQ(g->ActiveSelf(), was) << i << ": nothing is taken back while the pool is off or without a life";
                continue;
            }
            EXPECT_FALSE(g->ActiveInHierarchy() && expired) << i << ": in use past its life";
            if (was && !g->ActiveSelf()) {
                EXPECT_TRUE(expired) << i << ": taken back early";
                ++back;
            }
        }
        if (holder->ActiveSelf() && pool->life > 0) {
            // Copies added from outside carry no item, so they are counted but not heard.
            EXPECT_LE(heard_so_far() - hooks, back);
            taken_back += back;
        }
    }
    EXPECT_GT(taken_back, 50);
    EXPECT_GT(idle_empty, 0);
    EXPECT_GT(idle_waiting, 0);
}

} // namespace
