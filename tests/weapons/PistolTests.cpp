// The revolver: the bullet bursts where the aim ray lands, hurting every enemy strictly within
// the blast radius; a friend stops it; a miss still spends the cartridge and draws the tracer.
#include "tests/weapons/ExplosivesTestSupport.h"

#include "engine/render/Camera.h"
#include "player/ShooterGameCamera.h"
#include "weapons/PistolController.h"

using namespace explosives_test;

namespace {

// Fires one revolver at a row of small scenes and reads the outcome from the damage log, the
// object pools, the clip and the player's combo. The fixture sets up the effect pools and a still
// aiming camera, and a helper builds the gun with a chosen clip. A shot takes two calls in order:
// Fire starts it, and CheckHit settles the hit, the cartridge and the tracer. The aim runs along x
// = -40, y = 1.5 toward +z, so each wall, friend and enemy is placed relative to that line.
const Vector3 kFeet{-40, 0, 0};

class PistolTest : public ExplosivesTest {
protected:
    void SetUp() override {
        ExplosivesTest::SetUp();
        player->transform->SetPosition(kFeet);
        player->transform->SetRotation(engine::Quaternion{1, 0, 0, 0});
        for (auto [member, name, path] :
             {std::tuple{&GameSceneController::boom_s_pool, "BoomSPool", "Prefabs/Effect/BoomS"},
              std::tuple{&GameSceneController::fire_line_pool, "FireLinePool", "Prefabs/Effect/FireLine"}}) {
            ObjectPool* pool = ObjectPool::CreatePool(name, path, 1, 60);
            ASSERT_NE(pool, nullptr);
            // The scene holds the pool's game object, not the pool itself, which is why InUse has
            // to fetch the ObjectPool component again.
            scene->*member = pool->game_object;
        }
        // A still camera behind the player looking along +z, its aim point far ahead.
        engine::GameObject* cam = world->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform->SetPosition(kFeet + Vector3(0, 1.5f, -2));
        cam->AddComponent<engine::Camera>();
        auto* aiming = cam->AddComponent<ShooterGameCamera>();
        aiming->SetEnabled(false);
        aiming->target = world->CreateObject("Target");
        aiming->target->transform->SetPosition(kFeet + Vector3(0, 1.5f, 30));
        scene->main_camera = aiming;
    }
    PistolController* Pistol(int clip = 6) {
        engine::GameObject* g = world->CreateObject("Magnum");
        g->transform->SetPosition(kFeet + Vector3(0.3f, 1.2f, 0.4f));
        engine::GameObject* muzzle = world->CreateObject("fire_ori");
        muzzle->transform->SetParent(g->transform, false);
        muzzle->transform->SetLocalPosition({0, 0, 0.3f});
        auto* w = g->AddComponent<PistolController>();
        // The assertions lean on these numbers: 20 is the damage each hurt enemy logs, 1.5 the
        // combo gained, 2 the blast radius, and the clip count must drop by one per shot.
        w->weapon_data = Record(WeaponType::Pistol, "Magnum", 20, 1.5f, 2, clip, clip + 10);
        w->Accessory = std::make_shared<std::vector<std::string>>(std::vector<std::string>{
            "Prefabs/Effect/RifleFireSpark", "Prefabs/Effect/HitSpark", "Prefabs/Effect/HitMetal",
            "Prefabs/Effect/HitWood"});
        w->SetWeaponAni(player->game_object, nullptr);
        Tick();
        return w;
    }
    // Gives -1 for an empty handle, so a pool that was not set up fails a check for 0 instead of
    // passing as "none in use".
    static int InUse(const engine::Handle<engine::GameObject>& pool) {
        return pool ? pool->GetComponent<ObjectPool>()->CountInUse() : -1;
    }
};

TEST_F(PistolTest, TheBulletBurstsWhereItLands) {
    struct Target { const char* name; Vector3 centroid; };
    struct Case {
        const char* what;
        bool wall;               // a wall across the aim at z = 10 (hit at z = 9.9)
        bool npc;                // a friend across the aim at z = 5 (hit at z = 4.9)
        std::vector<Target> enemies;
        std::vector<std::string> hurt;
        int blasts, wall_sparks;
    };
    // Both points lie on the near face, half the 0.2 depth before the centre: 10 - 0.1 = 9.9 and 5
    // - 0.1 = 4.9.
    const Vector3 wall_hit = kFeet + Vector3(0, 1.5f, 9.9f), npc_hit = kFeet + Vector3(0, 1.5f, 4.9f);
    // In the second row b is sqrt(1 + 0.25), about 1.12, from the burst and so inside 2. In the
    // friend row by_wall is sqrt(1 + 25), about 5.1, from the burst and is spared.
    const Case cases[] = {
        {"1.9 from the landing point is hurt, 2.0 is not", true, false,
         {{"in", wall_hit + Vector3(1.9f, 0, 0)}, {"edge", wall_hit + Vector3(-2, 0, 0)}}, {"in"}, 1, 1},
        {"two beside the wall, one combo", true, false,
         {{"a", wall_hit + Vector3(1, 0, 0)}, {"b", wall_hit + Vector3(-1, 0, -0.5f)}}, {"a", "b"}, 1, 1},
        {"a friend stops the bullet", true, true,
         {{"by_friend", npc_hit + Vector3(1.5f, 0, 0)}, {"by_wall", wall_hit + Vector3(1, 0, 0)}}, {"by_friend"}, 1, 0},
        {"a miss bursts nowhere", false, false, {{"near_nothing", wall_hit + Vector3(1, 0, 0)}}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        if (c.wall) Wall(kFeet + Vector3(0, 1.5f, 10), {6, 4, 0.2f});
        if (c.npc) Wall(kFeet + Vector3(0, 1.5f, 5), {0.6f, 4, 0.2f}, PhysicsLayer::NPC);
        // The rows give centroids but an enemy is placed by its feet, one unit lower; without the
        // shift the 1.9 and 2.0 distances would no longer be exact.
        for (const Target& t : c.enemies) Enemy(t.name, t.centroid - Vector3(0, 1, 0));
        PistolController* w = Pistol();
        EXPECT_FLOAT_EQ(w->explode_radius, 2);
        const float combo = player->cur_combo_val;
        w->Fire(player, 0.03f);
        w->CheckHit(player);
        for (const Target& t : c.enemies) {
            const bool hurt = std::find(c.hurt.begin(), c.hurt.end(), t.name) != c.hurt.end();
            // Comparing the whole list also catches an enemy hurt twice by the same burst.
            EXPECT_EQ(log.DamageTo(t.name), hurt ? std::vector<float>{20} : std::vector<float>{}) << t.name;
        }
        EXPECT_EQ(InUse(scene->boom_s_pool), c.blasts);
        EXPECT_EQ(InUse(w->hit_spark), c.wall_sparks);
        // The gain is 1.5 per shot, not per enemy: two hurt beside the wall still add 1.5, and a
        // miss adds 0.
        EXPECT_NEAR(player->cur_combo_val - combo, c.hurt.empty() ? 0 : 1.5f, 0.01f);
        // Spent and traced whatever it met.
        EXPECT_EQ(w->weapon_data->clip_bullet_count, 5);
        EXPECT_EQ(InUse(scene->fire_line_pool), 1);
        EXPECT_TRUE(player->could_enter_after_fire);
    }
}

TEST_F(PistolTest, OneShotPerFireAndNoneFromAnEmptyClip) {
    PistolController* w = Pistol(1);
    EXPECT_EQ(w->weapon_type, WeaponType::Pistol);
    EXPECT_EQ(w->ANI_RELOAD, "W1200_UpperBody_Reload01");
    w->CheckHit(player); // nothing started
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 1);
    w->Fire(player, 0.03f);
    w->CheckHit(player);
    // The second check finds the shot already settled, so the clip stays at 0 and there is still
    // one tracer.
    w->CheckHit(player);
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 0);
    EXPECT_EQ(InUse(scene->fire_line_pool), 1);
    // A huge interval rules out the rate of fire as the reason for the refusal, leaving the empty
    // clip.
    w->fire_interval = 9999;
    w->Fire(player, 0.03f);
    EXPECT_FALSE(w->fireable);
    EXPECT_NE(w->fire_interval, 0);
}

} // namespace
