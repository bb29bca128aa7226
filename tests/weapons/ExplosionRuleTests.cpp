// The explosion every player launcher and grenade shares: mines first, the touched object's
// reaction, full damage to every enemy and box strictly inside the radius and in the open, the
// combo once when a weapon fired it, the blast from the kind's own pool, and a silent end for a
// projectile that touched nothing. Each case runs for every kind of the table.
#include "tests/weapons/ExplosivesTestSupport.h"

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "weapons/GrenadeProjectile.h"

using namespace explosives_test;

namespace {

using Pool = engine::Handle<engine::GameObject> GameSceneController::*;

struct BlastKind {
    const char* name;
    const char* projectile_class; // the class its launcher's template carries
    Pool pool;                    // where its blast effect comes from
    WeaponType weapon;            // NoGun: launched without a weapon (a skill), no combo
    float life;                   // seconds it flies before it ends without a blast
    bool launcher_sets_life;      // else the class's own default holds
};

// Every kind that explodes by the shared rule.
const BlastKind kKinds[] = {
    {"rocket", "RPGProjectile", &GameSceneController::boom_l_pool, WeaponType::RocketLauncher, 3, true},
    {"grenade", "GrenadeProjectile", &GameSceneController::boom_l_pool, WeaponType::NoGun, 10, false},
    {"launched grenade", "M32Projectile", &GameSceneController::boom_m_pool, WeaponType::M32, 3, true},
    {"ion shell", "IonProjectile", &GameSceneController::boom_ion_pool, WeaponType::IonCannon, 3, true},
};

constexpr float kDamage = 30, kRadius = 5, kComboBase = 2;
const Vector3 kP{20, 1, 0}; // the blast centre; enemies' centroids are one unit above their feet

Vector3 Feet(float dx, float dz = 0) { return {kP.x + dx, 0, kP.z + dz}; }

class ExplosionRuleTest : public ExplosivesTest {
protected:
    // Still gravity, so the arcing kinds stay where they are put and every distance is exact.
    void SetUp() override {
        ExplosivesTest::SetUp();
        gravity_ = engine::Physics::Gravity();
        engine::Physics::SetGravity({0, 0, 0});
    }
    void TearDown() override {
        engine::Physics::SetGravity(gravity_);
        ExplosivesTest::TearDown();
    }
    // The kind's projectile at the blast centre, as its launcher would set it.
    ProjectileController* Launch(const BlastKind& kind, const Vector3& at = kP) {
        WeaponController* weapon = nullptr;
        if (kind.weapon != WeaponType::NoGun) {
            weapon = world->CreateObject("Launcher")->AddComponent<WeaponController>();
            weapon->weapon_data = Record(kind.weapon, kind.name, kDamage, kComboBase, kRadius);
        }
        return Projectile(kind.projectile_class, at, kDamage, kRadius, weapon, kind.launcher_sets_life ? kind.life : 0);
    }
    int OtherBlasts(const BlastKind& kind) const {
        int n = 0;
        for (Pool p : {&GameSceneController::boom_l_pool, &GameSceneController::boom_m_pool,
                       &GameSceneController::boom_ion_pool})
            if (p != kind.pool) n += BlastsIn(p);
        return n;
    }
    Vector3 gravity_{0};
};

TEST_F(ExplosionRuleTest, HitsEveryTargetStrictlyInsideAndInTheOpenAtFullDamage) {
    struct Target { const char* name; float dx, dz; };
    struct Wall { float dx; int layer; };
    struct Case {
        const char* what;
        std::vector<Target> enemies;
        std::vector<Wall> walls; // a thin wall across the x axis
        std::vector<std::string> hurt;
        bool box_inside;         // a wood box 2 units off the centre
    };
    const Case cases[] = {
        {"exactly at the radius is out, just inside is in", {{"edge", 5, 0}, {"inside", 0, 4.99f}}, {}, {"inside"}, false},
        {"three inside all take the full damage, one combo", {{"a", 1, 0}, {"b", -2.5f, 0}, {"c", 0, -4.9f}}, {},
         {"a", "b", "c"}, false},
        {"a wall hides one, a wooden wall another", {{"walled", 3, 0}, {"open", 0, 3}, {"wooden", -3, 0}},
         {{1.5f, PhysicsLayer::WALL}, {-1.5f, PhysicsLayer::WALL_WOOD}}, {"open"}, false},
        {"a see-through wall and a friend hide nothing", {{"behind", 3, 0}},
         {{1.5f, PhysicsLayer::TRANSPARENT_WALL}, {2.2f, PhysicsLayer::NPC}}, {"behind"}, false},
        {"a box alone is hurt and counts for the combo", {}, {}, {}, true},
        {"nothing in reach still shows the blast", {{"far", 7, 0}}, {}, {}, false},
    };
    for (const BlastKind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
            Reset();
            for (const Target& t : c.enemies) Enemy(t.name, Feet(t.dx, t.dz));
            for (const Wall& w : c.walls) ExplosivesTest::Wall({kP.x + w.dx, 1, 0}, {0.2f, 4, 4}, w.layer);
            WoodBoxController* box = c.box_inside ? Box(Feet(0, 2)) : nullptr;
            Touch("pebble", kP + Vector3(0, 0, 0.1f), PhysicsLayer::DEFAULT);
            Tick();
            const float combo = player->cur_combo_val;
            engine::Handle<ProjectileController> p(Launch(kind));
            Tick();
            EXPECT_FALSE(p.IsAlive());
            for (const Target& t : c.enemies) {
                const bool hurt = std::find(c.hurt.begin(), c.hurt.end(), t.name) != c.hurt.end();
                EXPECT_EQ(log.DamageTo(t.name), hurt ? std::vector<float>{kDamage} : std::vector<float>{}) << t.name;
            }
            for (const HitLog::Hit& h : log.hits) {
                EXPECT_EQ(h.attacker, player);
                EXPECT_GT(engine::Vec::Magnitude(h.normal), 0.9f); // from the target's centre to the blast
            }
            if (box) {
                EXPECT_FLOAT_EQ(box->cur_hp, 1000 - kDamage);
            }
            const bool counts = (!c.hurt.empty() || box) && kind.weapon != WeaponType::NoGun;
            EXPECT_NEAR(player->cur_combo_val - combo, counts ? kComboBase : 0, 0.2f);
            EXPECT_EQ(BlastsIn(kind.pool), 1);
            EXPECT_EQ(OtherBlasts(kind), 0);
        }
    }
}

TEST_F(ExplosionRuleTest, TheTouchedObjectReacts) {
    struct Case { const char* what; int layer; };
    const Case cases[] = {
        {"a player gets a hit of no damage", PhysicsLayer::PLAYER},
        {"a loose prop is pushed, walls off and goes", PhysicsLayer::DYNAMIC_SCENE},
        {"an enemy is hurt only through the radius test", PhysicsLayer::ENEMY},
    };
    for (const BlastKind& kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ": " + c.what);
            Reset();
            ProbeEnemy* near = Enemy("near", Feet(-3));
            // The touched object sits 0.3 from the centre, off the line to the enemy.
            engine::GameObject* touched = nullptr;
            if (c.layer == PhysicsLayer::ENEMY) {
                // Its centroid is 5.5 away: the contact alone does not hurt it.
                touched = Enemy("touched", Feet(5.5f))->game_object;
                touched->GetComponent<engine::BoxCollider>()->SetCenter({-5.5f, 1, 0});
            } else {
                touched = Touch("touched", kP + Vector3(0.3f, 0, 0), c.layer);
                if (c.layer == PhysicsLayer::PLAYER) touched->AddComponent<ProbeActor>()->log = &log;
            }
            engine::Handle<engine::GameObject> touched_h(touched);
            Tick();
            Launch(kind);
            Tick();
            EXPECT_EQ(log.DamageTo("near"), std::vector<float>{kDamage});
            EXPECT_EQ(near->enemy_data.cur_hp, 1000 - kDamage);
            switch (c.layer) {
            case PhysicsLayer::PLAYER:
                ASSERT_EQ(log.DamageTo("touched"), std::vector<float>{0});
                for (const HitLog::Hit& h : log.hits)
                    if (h.target == "touched") {
                        EXPECT_EQ(h.attacker, player);
                        EXPECT_NEAR(h.normal.y, -1, 1e-4); // its centroid is one unit above the centre
                    }
                break;
            case PhysicsLayer::DYNAMIC_SCENE: {
                EXPECT_EQ(touched->Layer(), PhysicsLayer::WALL);
                auto* body = touched->GetComponent<engine::Rigidbody>();
                ASSERT_NE(body, nullptr);
                EXPECT_FLOAT_EQ(body->Mass(), 5);
                EXPECT_FLOAT_EQ(body->Drag(), 1.5f);
                EXPECT_FLOAT_EQ(body->AngularDrag(), 1.5f);
                Tick();
                // 100 / 5 = 20 units a second away from the blast, less a little drag.
                EXPECT_GT(body->Velocity().x, 15);
                const double pushed = engine::Time::ScaledTime();
                while (engine::Time::ScaledTime() < pushed + 2.8) Tick();
                EXPECT_TRUE(touched_h.IsAlive());
                while (engine::Time::ScaledTime() < pushed + 3.2) Tick();
                EXPECT_FALSE(touched_h.IsAlive());
                break;
            }
            case PhysicsLayer::ENEMY: EXPECT_EQ(log.DamageTo("touched"), std::vector<float>{}); break;
            }
        }
    }
}

TEST_F(ExplosionRuleTest, MinesGoFirstAndChainOn) {
    for (const BlastKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Reset();
        // The mine lies 2 from the centre; its neighbour 4 beyond it, outside the blast.
        ArmedMine("M1", Feet(2) + Vector3(0, 0.5f, 0), 7);
        ArmedMine("M2", Feet(6) + Vector3(0, 0.5f, 0), 7);
        ArmedMine("far", Feet(0, 20) + Vector3(0, 0.5f, 0), 7);
        Enemy("e", Feet(3.5f, 1.5f));
        Touch("pebble", kP + Vector3(0, 0, 0.1f), PhysicsLayer::DEFAULT);
        Tick();
        Launch(kind);
        Tick();
        // Both mines hit it before the projectile does.
        EXPECT_EQ(log.DamageTo("e"), (std::vector<float>{7, 7, kDamage}));
        EXPECT_EQ(MineNames(), std::vector<std::string>{"far"});
        EXPECT_EQ(BlastsIn(&GameSceneController::boom_m_pool), kind.pool == &GameSceneController::boom_m_pool ? 3 : 2);
    }
}

TEST_F(ExplosionRuleTest, ExplodesOnceWhateverOneStepReports) {
    for (const BlastKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Reset();
        Enemy("e", Feet(2));
        // Three things in touch at once.
        for (float dz : {0.1f, -0.1f, 0.15f}) Touch("pebble", kP + Vector3(0, 0, dz), PhysicsLayer::DEFAULT);
        Tick();
        Launch(kind);
        Tick();
        Tick();
        EXPECT_EQ(log.DamageTo("e"), std::vector<float>{kDamage});
        EXPECT_EQ(BlastsIn(kind.pool), 1);
    }
}

TEST_F(ExplosionRuleTest, TouchingNothingEndsSilentlyAtTheEndOfItsLife) {
    for (const BlastKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        Reset();
        ArmedMine("M1", Feet(2) + Vector3(0, 0.5f, 0));
        Enemy("e", Feet(-2));
        Tick();
        engine::Handle<ProjectileController> p(Launch(kind));
        Tick();
        const double start = engine::Time::ScaledTime();
        while (engine::Time::ScaledTime() < start + kind.life - 0.1) Tick();
        EXPECT_TRUE(p.IsAlive());
        while (engine::Time::ScaledTime() < start + kind.life + 0.1) Tick();
        EXPECT_FALSE(p.IsAlive());
        EXPECT_TRUE(log.hits.empty());
        EXPECT_EQ(MineNames(), std::vector<std::string>{"M1"});
        EXPECT_EQ(BlastsIn(kind.pool) + OtherBlasts(kind), 0);
    }
}

TEST_F(ExplosionRuleTest, AGrenadeFallingOutOfTheLevelEndsBelowTheKillHeight) {
    engine::Physics::SetGravity(gravity_);
    // Past the floor's edge: nothing to touch on the way down.
    engine::Handle<ProjectileController> g(Projectile("GrenadeProjectile", {150, 1, 0}, kDamage, kRadius, nullptr, 0));
    Tick();
    const double start = engine::Time::ScaledTime();
    while (g.IsAlive() && engine::Time::ScaledTime() < start + 9) {
        EXPECT_GT(g->transform->Position().y, GrenadeProjectile::kKillHeight - 2);
        Tick();
    }
    EXPECT_FALSE(g.IsAlive());
    EXPECT_LT(engine::Time::ScaledTime(), start + 4); // well before its life is out
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_l_pool), 0);
}

} // namespace
