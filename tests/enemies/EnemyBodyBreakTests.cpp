// The head and body breaks of a dying enemy: the random variants against their thresholds, the
// knocked-off head as a body of its own, the bursts and their placement, the extra gravity.
#include <deque>

#include "enemies/AdditionalGravity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "tests/enemies/EnemyTestSupport.h"
#include "tests/support/TestSupport.h"

namespace enemies_test {

// An enemy whose break draws come from a list, counting the break hooks.
class BreakProbe : public EnemyController {
    // The hooks below replace virtual methods of EnemyController, so a test can fix the random
    // numbers and count which break actually ran.
    ENGINE_COMPONENT(BreakProbe, EnemyController)
public:
    // Consumed from the front, one number for each BreakDraw call. A test lists as many as the
    // code should take, in order; a number left over shows that a draw was skipped.
    std::deque<int> draws;
    int head_falls = 0, head_crashes = 0, body_crashes = 0;
    int BreakDraw() const override {
        // A draw beyond the script fails the test instead of crashing on an empty queue. The 0
        // that follows only lets the run go on to its other checks.
        if (draws.empty()) {
            ADD_FAILURE() << "a break draw nobody scripted";
            return 0;
        }
        int d = draws.front();
        // The override has to be const, yet taking a number changes the queue. The cast is well
        // defined because the probes are created as non-const objects.
        const_cast<BreakProbe*>(this)->draws.pop_front();
        return d;
    }
    void OnHeadFall() override { ++head_falls; }
    void OnHeadCrash() override { ++head_crashes; }
    // Unlike the two head hooks, which only count, this one passes the call on, so the base class
    // still does its own work for a crashed body.
    void OnBodyCrashed() override {
        ++body_crashes;
        EnemyController::OnBodyCrashed();
    }
};

} // namespace enemies_test

// Placed at global scope with the qualified name, which is why the namespace is closed before it
// and opened again after it.
ENGINE_DEFINE_COMPONENT(enemies_test::BreakProbe) {}

namespace enemies_test {
namespace {

// False for a null handle, for an object without a renderer and for a disabled renderer alike. It
// does not look at whether the object itself is active.
bool RendererShown(const engine::Handle<engine::GameObject>& g) {
    auto* r = g ? g->GetComponent<engine::Renderer>() : nullptr;
    return r && r->IsEnabled();
}

class BodyBreakTest : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        (void)BreakProbe::StaticType();
    }

    // Parts sit 1.6 above their parent. The default enemy stands at {2, 0, 3} and its turn about
    // the vertical axis does not shift them, so the head is at {2, 1.6, 3}, the hit point some
    // tests pass in.
    engine::GameObject* Part(engine::GameObject* parent, const char* name, bool renderer = true) {
        engine::GameObject* g = world->CreateObject(name);
        g->transform->SetParent(parent->transform, false);
        g->transform->SetLocalPosition({0, 1.6f, 0});
        if (renderer) g->AddComponent<engine::MeshRenderer>();
        return g;
    }

    // An enemy with every part the breaks use; `separate_head` adds the flying head and neck.
    BreakProbe* MakeEnemy(EnemyType type = EnemyType::E_ZOMBIE, bool separate_head = true,
                          const engine::Vector3& at = {2, 0, 3}) {
        engine::GameObject* g = world->CreateObject("Breaker");
        g->transform->SetPosition(at);
        // A quarter turn makes the enemy's rotation differ from the identity, so a burst that
        // ignored it would be noticed.
        g->transform->SetRotation(engine::Quat::Euler(0, 90, 0));
        AddClips(g);
        auto* e = g->AddComponent<BreakProbe>();
        e->enemy_data.enemy_type = type;
        e->head_ori = Part(g, "head");
        e->body_ori = Part(g, "body");
        Part(g, "shadow");
        // Without these parts head_broken and neck_ori stay null, the case of an enemy that has no
        // head to throw. With them, both start inactive and a fall has to switch them on.
        if (separate_head) {
            e->head_broken = Part(g, "head_broken");
            e->head_broken->AddComponent<engine::BoxCollider>();
            e->head_broken->SetActive(false);
            e->neck_ori = Part(g, "neck");
            e->neck_ori->SetActive(false);
        }
        e->head_broken_eff_template = "Prefabs/Effect/HitSpark";
        e->body_eff_template = "Prefabs/Effect/HitSpark";
        // Parts, type and templates are all set before the first frame, so the enemy never runs a
        // frame half built.
        Frame();
        return e;
    }
};

// Draws strictly above the threshold succeed: 99 never, a negative threshold always.
TEST_F(BodyBreakTest, RandomVariantsSucceedOnDrawsStrictlyAboveTheThreshold) {
    struct Case {
        int threshold;
        std::vector<int> draws;
        // 1 means the head falls off, 2 means it bursts and 0 means it stays. The second number is
        // drawn only if the first fails: with threshold 50, a 51 gives 1 at once, while 50 fails
        // and a following 51 gives 2.
        int head_fall;     // RandomHeadBrokenFall's result for the draws
        bool head_crash;   // RandomHeadBrokenCrash and RandomBodyBrokenCrash on the first draw
    } cases[] = {
        {50, {51}, 1, true},        {50, {50, 51}, 2, false}, {50, {50, 50}, 0, false}, {50, {0, 99}, 2, false},
        {99, {99, 99}, 0, false},   {120, {99, 99}, 0, false}, {-1, {0}, 1, true},      {0, {0, 1}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " first draw " << c.draws[0]);
        BreakProbe* e = MakeEnemy();
        e->head_broken_percent = e->body_broken_percent = c.threshold;
        e->draws.assign(c.draws.begin(), c.draws.end());
        if (c.head_fall == 2) e->draws.push_back(0);  // the burst's clip draw
        EXPECT_EQ(e->RandomHeadBrokenFall({2, 1.6f, 3}, {0, 0, 1}), c.head_fall);
        // Together with the failure on an unscripted draw this fixes the exact number of draws, so
        // a successful first draw must not be followed by a second.
        EXPECT_TRUE(e->draws.empty());
        EXPECT_EQ(e->head_falls, c.head_fall == 1 ? 1 : 0);
        EXPECT_EQ(e->head_crashes, c.head_fall == 2 ? 1 : 0);
        EXPECT_EQ(RendererShown(e->head_ori), c.head_fall == 0);

        // A new enemy, because the first one may already have lost its head.
        BreakProbe* f = MakeEnemy();
        f->head_broken_percent = f->body_broken_percent = c.threshold;
        // The order is the head's threshold draw, the clip draw of its burst, then the body's
        // threshold draw. For threshold 50 and draw 51 that is 51, 0, 51.
        f->draws = {c.draws[0], 0, c.draws[0]};
        // A head that stays takes no clip draw, so the middle number goes: 50, 50 for a draw of
        // 50. A body burst takes no clip draw in either case.
        if (!c.head_crash) f->draws.erase(f->draws.begin() + 1);
        EXPECT_EQ(f->RandomHeadBrokenCrash(), c.head_crash);
        EXPECT_EQ(f->RandomBodyBrokenCrash(), c.head_crash);
        EXPECT_TRUE(f->draws.empty());
        EXPECT_EQ(f->head_crashes, c.head_crash ? 1 : 0);
        EXPECT_EQ(f->body_crashes, c.head_crash ? 1 : 0);
        EXPECT_EQ(RendererShown(f->body_ori), !c.head_crash);
    }
}

TEST_F(BodyBreakTest, FallenHeadFliesOffAsItsOwnBodyCarryingTheNeck) {
    BreakProbe* e = MakeEnemy();
    engine::GameObject* head = e->head_broken.Get();
    // Read before the fall, as the start from which the flight is measured.
    const engine::Vector3 head_at = head->transform->Position();
    e->HeadBrokenFall(head_at, {0, 0, 1});

    EXPECT_TRUE(head->ActiveSelf());
    // The head must leave the hierarchy, or it would go on moving with the enemy. The neck in turn
    // becomes the head's child and travels with it.
    EXPECT_EQ(head->transform->Parent(), nullptr);
    EXPECT_EQ(e->neck_ori->ActiveSelf(), true);
    EXPECT_EQ(e->neck_ori->transform->Parent(), head->transform);
    EXPECT_FALSE(RendererShown(e->head_ori));
    EXPECT_EQ(e->head_falls, 1);
    // MakeEnemy gives the head only a collider, so the body and the extra gravity checked here
    // come from the fall itself.
    auto* body = head->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 1);
    EXPECT_FLOAT_EQ(body->Drag(), 1.5f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0);
    EXPECT_TRUE(body->UseGravity());
    EXPECT_FALSE(body->IsKinematic());
    auto* gravity = head->GetComponent<AdditionalGravity>();
    ASSERT_NE(gravity, nullptr);
    EXPECT_FLOAT_EQ(gravity->force_val, 100);

    // Pushed against the hit normal and up: away from a shooter in front, upwards at first.
    Frame(1.0f / 60);
    const engine::Vector3 v = body->Velocity();
    EXPECT_LT(v.z, -5);
    EXPECT_GT(v.y, 0);
    // The push follows the world-space normal. Had it been turned with the enemy's 90 degrees, the
    // speed would show up in x instead of z.
    EXPECT_NEAR(v.x, 0, 1);
    Run(0.5f);
    EXPECT_LT(head->transform->Position().z, head_at.z - 1);

    // The enemy's end takes the flying head with it.
    engine::Handle<engine::GameObject> kept = head;
    // The head is no longer a child by now, so destroying the enemy's object does not reach it
    // through the hierarchy.
    world->Destroy(e->game_object);
    Frame();
    EXPECT_FALSE(kept);
}

TEST_F(BodyBreakTest, FallWithoutASeparateHeadStillHidesTheHead) {
    BreakProbe* e = MakeEnemy(EnemyType::E_ZOMBIE, false);
    e->HeadBrokenFall({2, 1.6f, 3}, {0, 0, 1});
    EXPECT_FALSE(RendererShown(e->head_ori));
    EXPECT_EQ(e->head_falls, 1);
}

// A boomer's head bursts 0.3 above its origin, every other kind's at it, turned as the enemy.
TEST_F(BodyBreakTest, HeadBurstIsPlacedAtTheEnemyAndAboveABoomer) {
    // The timer boomer is listed with a lift of 0 because it does not share the offset of the
    // other two boomers.
    struct Case {
        EnemyType type;
        float lift;
    } cases[] = {{EnemyType::E_ZOMBIE, 0}, {EnemyType::E_NURSE, 0}, {EnemyType::E_BOOMER, 0.3f},
                 {EnemyType::E_BOOMER_E, 0.3f}, {EnemyType::E_BOOMER_TIMER, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        BreakProbe* e = MakeEnemy(c.type);
        // A direct HeadBrokenCrash makes no threshold draw; this single number is for the clip.
        e->draws = {1};
        e->HeadBrokenCrash();
        ASSERT_TRUE(e->head_broken_eff);
        const engine::Vector3 at = e->head_broken_eff->transform->Position();
        EXPECT_NEAR(at.x, 2, 1e-4f);
        // The enemy stands at height 0, so the expected height is the lift alone and not the 1.6
        // of the head part.
        EXPECT_NEAR(at.y, c.lift, 1e-4f);
        EXPECT_NEAR(at.z, 3, 1e-4f);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(e->head_broken_eff->transform->Rotation(), e->transform->Rotation())), 1, 1e-4f);
        EXPECT_FALSE(RendererShown(e->head_ori));
        EXPECT_EQ(e->head_crashes, 1);
    }
}

TEST_F(BodyBreakTest, BodyBurstHidesBodyAndShadowAndPlaysItsSound) {
    BreakProbe* e = MakeEnemy();
    // No draws are scripted, so any draw made by the body burst would fail the test.
    e->BodyBrokenCrash();
    EXPECT_FALSE(RendererShown(e->body_ori));
    EXPECT_FALSE(RendererShown(engine::Handle<engine::GameObject>(e->transform->Find("shadow")->game_object)));
    EXPECT_TRUE(RendererShown(e->head_ori));
    ASSERT_TRUE(e->body_eff);
    EXPECT_NEAR(glm::distance(e->body_eff->transform->Position(), e->transform->Position()), 0, 1e-4f);
    EXPECT_EQ(e->body_crashes, 1);
    engine::GameObject* sound = engine::GameObject::Find("AudioOnce");
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(glm::distance(sound->transform->Position(), e->transform->Position()), 0, 1e-4f);
    // The sound object has to remove itself; after 1.2 seconds none may be left.
    Run(1.2f);
    EXPECT_EQ(engine::GameObject::Find("AudioOnce"), nullptr);

    // The burst body goes with the enemy; the head burst stays for its own time.
    e->draws = {0};
    e->HeadBrokenCrash();
    // The handles are copied out first, since the enemy holding them is about to be destroyed.
    // They turn false once their objects are gone.
    engine::Handle<engine::GameObject> body_eff = e->body_eff, head_eff = e->head_broken_eff;
    world->Destroy(e->game_object);
    Frame();
    EXPECT_FALSE(body_eff);
    EXPECT_TRUE(head_eff);
}

TEST_F(BodyBreakTest, BurstsWithoutTheirLivingPartLogAndDoNothing) {
    testing_support::ExpectLogError logged_error("HeadBrokenCrash error!");
    testing_support::ExpectLogError logged_error_2("BodyBrokenCrash error!");
    BreakProbe* e = MakeEnemy();
    e->head_ori = {};
    e->body_ori = {};
    engine::LogCapture log;
    e->draws = {0};
    e->HeadBrokenCrash();
    e->BodyBrokenCrash();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "HeadBrokenCrash error!"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BodyBrokenCrash error!"));
    // Both counters only ever go up, so a sum of 0 means that neither hook ran.
    EXPECT_EQ(e->head_crashes + e->body_crashes, 0);
    EXPECT_FALSE(e->head_broken_eff);
    EXPECT_FALSE(e->body_eff);
}

// A force, not an acceleration: the extra drop over a time shrinks with the mass; a kinematic
// body is left alone.
TEST_F(BodyBreakTest, AdditionalGravityPullsFreeBodiesDownByForce) {
    struct Case {
        float mass;
        bool kinematic;
    } cases[] = {{1, false}, {4, false}, {1, true}};
    const float force = 20, seconds = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << (c.kinematic ? " kinematic" : ""));
        // Builds one falling sphere. The pair differs only in the extra force and in x, so
        // ordinary gravity cancels out when their heights are subtracted.
        auto drop = [&](bool extra, float x) {
            engine::GameObject* g = world->CreateObject("Falling");
            g->transform->SetPosition({x, 50, 20});
            g->AddComponent<engine::SphereCollider>();
            auto* body = g->AddComponent<engine::Rigidbody>();
            body->SetMass(c.mass);
            body->SetIsKinematic(c.kinematic);
            if (extra) g->AddComponent<AdditionalGravity>()->force_val = force;
            return g;
        };
        engine::GameObject* plain = drop(false, 10);
        engine::GameObject* pulled = drop(true, 14);
        Run(seconds, 1.0f / 60);
        const float extra_drop = plain->transform->Position().y - pulled->transform->Position().y;
        // Half of force / mass times the time squared: 0.5 * 20 / 1 * 0.25 = 2.5 for mass 1 and
        // 0.625 for mass 4. An acceleration would give 2.5 for both.
        const float expected = c.kinematic ? 0 : 0.5f * force / c.mass * seconds * seconds;
        // The 15 percent leaves room for the error of fixed steps, and the 0.01 keeps a tolerance
        // when the expected drop is 0.
        EXPECT_NEAR(extra_drop, expected, 0.15f * expected + 0.01f);
        world->Destroy(plain);
        world->Destroy(pulled);
    }
}

} // namespace
} // namespace enemies_test
