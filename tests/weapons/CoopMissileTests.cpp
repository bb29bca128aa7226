// A teammate's guided missile: its climb, levelling and roll towards a fixed point, a blast only
// on contact that reaches with damage 0 what lies strictly inside the radius and in the open, the
// touched object's reaction, mines first, the combo only when something was hit, and its silent
// ends when stuck or out of life.
#include "tests/weapons/ExplosivesTestSupport.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "weapons/PGMCoopProjectile.h"

using namespace explosives_test;

namespace {

constexpr float kRadius = 5, kComboBase = 2;
const Vector3 kP{20, 1, 0};
Vector3 Feet(float dx, float dz = 0) { return {kP.x + dx, 0, kP.z + dz}; }

class CoopMissileTest : public ExplosivesTest {
protected:
    // A missile at `at`, flying as the launcher sets it, towards `target`.
    PGMCoopProjectile* Missile(const Vector3& at, const Vector3& target, float speed = 20, bool with_weapon = true) {
        WeaponController* weapon = nullptr;
        if (with_weapon) {
            weapon = world->CreateObject("Launcher")->AddComponent<WeaponController>();
            weapon->weapon_data = Record(WeaponType::PGM, "PGM", 0, kComboBase, kRadius);
        }
        auto* m = static_cast<PGMCoopProjectile*>(Projectile("PGMCoopProjectile", at, 0, kRadius, weapon, 10));
        m->fly_speed = speed;
        m->targetPos = target;
        m->launch_dir = engine::Vec::Normalized(target - at);
        m->transform->LookAt(target);
        return m;
    }
    // A missile that touches at once at the blast centre (a pebble under its nose).
    PGMCoopProjectile* BlastAtCentre(bool with_weapon = true) {
        Touch("pebble", kP + Vector3(0, 0, 0.1f), PhysicsLayer::DEFAULT);
        Tick();
        return Missile(kP, kP + Vector3(0, 0, 50), 0.001f, with_weapon);
    }
};

TEST_F(CoopMissileTest, TheBlastReachesWithNothingWhatIsStrictlyInsideAndInTheOpen) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, float>> enemies; // name, offset along x
        bool wall;                                          // a wall at +1.5 along x
        std::vector<std::string> hit;
        bool box;
    };
    const Case cases[] = {
        {"exactly at the radius is spared, just inside is hit", {{"edge", 5}, {"inside", -4.99f}}, false, {"inside"}, false},
        {"behind a wall is spared", {{"walled", 3}, {"open", -3}}, true, {"open"}, false},
        {"a box alone counts", {}, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        for (const auto& [name, dx] : c.enemies) Enemy(name, Feet(dx));
        if (c.wall) Wall({kP.x + 1.5f, 1, 0}, {0.2f, 4, 4});
        WoodBoxController* box = c.box ? Box(Feet(0, 2)) : nullptr;
        const float combo = player->cur_combo_val;
        engine::Handle<PGMCoopProjectile> m(BlastAtCentre());
        Tick();
        EXPECT_FALSE(m.IsAlive());
        for (const auto& [name, dx] : c.enemies) {
            const bool hit = std::find(c.hit.begin(), c.hit.end(), name) != c.hit.end();
            EXPECT_EQ(log.DamageTo(name), hit ? std::vector<float>{0} : std::vector<float>{}) << name;
        }
        for (const HitLog::Hit& h : log.hits) EXPECT_EQ(h.attacker, player);
        if (box) {
            EXPECT_FLOAT_EQ(box->cur_hp, 1000);
        }
        EXPECT_NEAR(player->cur_combo_val - combo, (!c.hit.empty() || c.box) ? kComboBase : 0, 0.2f);
        EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 1);
    }
}

TEST_F(CoopMissileTest, WithoutAnyHitMinesGoPropsFlyAndTheBlastShowsButNoCombo) {
    ArmedMine("M1", Feet(2) + Vector3(0, 0.5f, 0), 7);
    ArmedMine("far", Feet(0, 20) + Vector3(0, 0.5f, 0), 7);
    // The crate on the far side from the mine: a loose prop stands in a blast's way.
    engine::GameObject* prop = Touch("crate", kP + Vector3(-0.3f, 0, 0), PhysicsLayer::DYNAMIC_SCENE);
    Tick();
    const float combo = player->cur_combo_val;
    Missile(kP, kP + Vector3(0, 0, 50), 0.001f);
    Tick();
    EXPECT_EQ(MineNames(), std::vector<std::string>{"far"});
    auto* body = prop->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 5);
    EXPECT_EQ(prop->Layer(), PhysicsLayer::WALL);
    EXPECT_LT(body->Velocity().x, -1) << "pushed away from the missile";
    EXPECT_NEAR(player->cur_combo_val, combo, 1e-4f);
    // The mine's own blast and the missile's.
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 2);
}

TEST_F(CoopMissileTest, ATouchedPlayerGetsAHitOfNothingButTheShootersOwnBodyIsNoContact) {
    engine::GameObject* friend_ = Touch("friend", kP + Vector3(0.3f, 0, 0), PhysicsLayer::PLAYER);
    friend_->AddComponent<ProbeActor>()->log = &log;
    Tick();
    Missile(kP, kP + Vector3(0, 0, 50), 0.001f);
    Tick();
    ASSERT_EQ(log.DamageTo("friend"), std::vector<float>{0});
    EXPECT_EQ(log.hits[0].attacker, player);
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 1);

    // Made inside the shooter's own capsule: it flies on.
    Reset();
    Tick();
    const Vector3 chest = player->transform->Position() + Vector3(0, 1, 0);
    engine::Handle<PGMCoopProjectile> m(Missile(chest, chest + Vector3(0, 0, 60)));
    Tick();
    EXPECT_TRUE(m.IsAlive());
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 0);
}

TEST_F(CoopMissileTest, ItClimbsLevelsOutInHalfASecondRollsAndExplodesOnlyOnContact) {
    Tick();
    const Vector3 start{0, 1, 10};
    const Vector3 point{0, 1, 40};
    engine::Handle<PGMCoopProjectile> m(Missile(start, point));
    Tick(); // its first frame
    // Climbing: its nose points above the line to the point.
    const float pitch = glm::degrees(std::asin(m->transform->Forward().y));
    EXPECT_GT(pitch, 30);
    EXPECT_LT(pitch, 40);
    const double t0 = engine::Time::ScaledTime();
    while (engine::Time::ScaledTime() < t0 + 0.5) Tick();
    EXPECT_FLOAT_EQ(m->initAngel, 0);
    const Vector3 to = engine::Vec::Normalized(point - m->transform->Position());
    EXPECT_GT(glm::dot(m->transform->Forward(), to), 0.9999f) << "level on the line to its point";
    // The roll about the forward axis is 10 degrees per second of game time.
    engine::Transform* t = m->transform;
    const engine::Quaternion look = engine::Quat::LookRotation(point - t->Position());
    const Vector3 unrolled = look * Vector3(1, 0, 0);
    const float roll = glm::degrees(std::acos(std::clamp(glm::dot(unrolled, t->Right()), -1.0f, 1.0f)));
    const float expected = std::fmod(static_cast<float>(engine::Time::ScaledTime()) * 10.0f, 360.0f);
    EXPECT_NEAR(roll, expected > 180 ? 360 - expected : expected, 1.0f);
    // Reaching its point in the open air is no contact: it hovers there until the stuck check
    // takes it, without a blast.
    while (m.IsAlive() && engine::Time::ScaledTime() < t0 + 3) {
        const PGMCoopProjectile::End end = m->end;
        EXPECT_NE(end, PGMCoopProjectile::End::Exploded);
        Tick();
    }
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 0);

    // A wall at its point: the contact explodes it.
    Reset();
    Wall({0, 1, 40.3f}, {4, 4, 0.4f});
    Tick();
    engine::Handle<PGMCoopProjectile> w(Missile(start, point));
    const double t1 = engine::Time::ScaledTime();
    while (w.IsAlive() && engine::Time::ScaledTime() < t1 + 4) Tick();
    EXPECT_FALSE(w.IsAlive());
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 1);
}

TEST_F(CoopMissileTest, StuckOrOutOfLifeItGoesWithoutABlast) {
    struct Case {
        const char* what;
        float speed;
        float by;    // seconds after which it is gone
        bool stuck;
    };
    // Under the square root of 2 between two checks is stuck: 3 units a second is about 1.1.
    const Case cases[] = {{"crawling", 3, 0.5f, true}, {"flying", 20, 10.1f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        ArmedMine("M1", Feet(2) + Vector3(0, 0.5f, 0));
        Tick();
        engine::Handle<PGMCoopProjectile> m(Missile({0, 20, 0}, {0, 20, 600}, c.speed));
        const double t0 = engine::Time::ScaledTime();
        while (engine::Time::ScaledTime() < t0 + c.by - 0.2) Tick();
        EXPECT_TRUE(m.IsAlive());
        while (engine::Time::ScaledTime() < t0 + c.by) Tick();
        ASSERT_FALSE(m.IsAlive());
        EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 0);
        EXPECT_EQ(MineNames(), std::vector<std::string>{"M1"});
        EXPECT_TRUE(log.hits.empty());
    }
}

TEST_F(CoopMissileTest, WithoutItsLaunchingWeaponItExplodesButGainsNothing) {
    Enemy("e", Feet(2));
    const float combo = player->cur_combo_val;
    BlastAtCentre(false);
    Tick();
    EXPECT_EQ(log.DamageTo("e"), std::vector<float>{0});
    EXPECT_NEAR(player->cur_combo_val, combo, 1e-4f);
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), 1);
}

} // namespace
