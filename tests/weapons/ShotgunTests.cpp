// The shotgun: the wedge, the range and the walls that decide who is hit at the attack frame,
// boxes tested from the muzzle, one combo per shot, one cartridge per attack frame, the spark.
#include "tests/weapons/ExplosivesTestSupport.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "weapons/ShotGunController.h"

using namespace explosives_test;

namespace {

// The player stands here facing +z; its centroid is one unit up.
const Vector3 kFeet{-40, 0, 0};

class ShotgunTest : public ExplosivesTest {
protected:
    void SetUp() override {
        ExplosivesTest::SetUp();
        player->transform->SetPosition(kFeet);
        player->transform->SetRotation(engine::Quaternion{1, 0, 0, 0});
        for (auto [member, name, path] :
             {std::tuple{&GameSceneController::shotgun_cartridge_pool, "ShotgunCartridgePool",
                         "Prefabs/Effect/ShotgunCartridge"}}) {
            ObjectPool* pool = ObjectPool::CreatePool(name, path, 1, 60);
            ASSERT_NE(pool, nullptr);
            scene->*member = pool->game_object;
        }
    }
    // Held at chest height a little ahead, muzzle 0.6 higher.
    ShotGunController* Shotgun(float range = 10) {
        engine::GameObject* g = world->CreateObject("Winchester1200");
        g->transform->SetPosition(kFeet + Vector3(0, 1.0f, 0.3f));
        for (auto [child, local] : {std::pair{"fire_ori", Vector3(0, 0.6f, 0.5f)}, std::pair{"bullet_eff_ori", Vector3(0)},
                                    std::pair{"W1200", Vector3(0)}}) {
            engine::GameObject* c = world->CreateObject(child);
            c->transform->SetParent(g->transform, false);
            c->transform->SetLocalPosition(local);
        }
        auto* w = g->AddComponent<ShotGunController>();
        w->weapon_data = Record(WeaponType::ShotGun, "Winchester1200", 12, 1.5f, 0, 5, 20);
        w->weapon_data->range_val = range;
        w->Accessory = std::make_shared<std::vector<std::string>>(std::vector<std::string>{
            "Prefabs/Effect/RifleFireSpark", "Prefabs/Effect/HitSpark", "Prefabs/Effect/FireLine"});
        w->SetWeaponAni(player->game_object, nullptr);
        Tick();
        return w;
    }
    // Fire until the raise clip has played and the shot is started.
    void StartShot(ShotGunController* w) {
        for (int i = 0; i < 10 && !w->fireable; ++i) w->Fire(player, 0.1f);
        ASSERT_TRUE(w->fireable);
    }
    // Feet of a target `d` from the player's centroid at `deg` degrees off its forward.
    static Vector3 At(float d, float deg) {
        const float r = deg * 3.14159265f / 180;
        return kFeet + Vector3(d * std::sin(r), 0, d * std::cos(r));
    }
};

TEST_F(ShotgunTest, HitsEveryTargetInTheWedgeInRangeAndInTheOpen) {
    struct Target { const char* name; float d, deg; };
    struct Case {
        const char* what;
        std::vector<Target> enemies;
        float low_wall_z;            // a wall up to 1.3 high across the line, 0: none
        std::vector<std::string> hurt;
        float box_d;                 // a box straight ahead, 0: none
        bool box_hurt;
    };
    const Case cases[] = {
        {"5 ahead is hit, 40 degrees off is not", {{"ahead", 5, 0}, {"wide", 5, 40}}, 0, {"ahead"}, 0, false},
        {"inside the 30 degrees on both sides", {{"left", 4, -29}, {"right", 4, 29}}, 0, {"left", "right"}, 0, false},
        {"range is strict: 12 and 10 out of 10", {{"far", 12, 0}, {"edge", 10, 0}, {"near", 9.9f, 0}}, 0, {"near"}, 0,
         false},
        {"behind the player nothing", {{"back", 3, 180}}, 0, {}, 0, false},
        {"a low wall hides an enemy but not a box seen from the muzzle", {{"walled", 5, 0}}, 2, {}, 5, true},
        {"three in the wedge, one combo", {{"a", 2, 0}, {"b", 4, 10}, {"c", 6, -20}}, 0, {"a", "b", "c"}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        for (const Target& t : c.enemies) Enemy(t.name, At(t.d, t.deg));
        if (c.low_wall_z != 0) Wall(kFeet + Vector3(0, 0.65f, c.low_wall_z), {3, 1.3f, 0.2f});
        WoodBoxController* box = c.box_d != 0 ? Box(At(c.box_d, 0) + Vector3(0, 0, 0.3f)) : nullptr;
        ShotGunController* w = Shotgun();
        StartShot(w);
        const float combo = player->cur_combo_val;
        w->CheckHit(player);
        for (const Target& t : c.enemies) {
            const bool hurt = std::find(c.hurt.begin(), c.hurt.end(), t.name) != c.hurt.end();
            EXPECT_EQ(log.DamageTo(t.name), hurt ? std::vector<float>{12} : std::vector<float>{}) << t.name;
        }
        for (const HitLog::Hit& h : log.hits) EXPECT_NEAR(engine::Vec::Magnitude(h.normal), 1, 1e-4f);
        if (box) {
            EXPECT_FLOAT_EQ(box->cur_hp, c.box_hurt ? 1000 - 12 : 1000);
        }
        EXPECT_NEAR(player->cur_combo_val - combo, c.hurt.empty() ? 0 : 1.5f, 0.01f);
    }
}

TEST_F(ShotgunTest, TheWedgeEdges) {
    struct Case { Vector3 local; bool inside; };
    const Case cases[] = {
        {{0, 0, 0.01f}, true},   // on the axis
        {{0, 5, 3}, true},       // height plays no part
        {{1, 0, 1.8f}, true},    // just inside 30 degrees
        {{1, 0, 1.7f}, false},   // just outside
        {{-1, 0, 1.8f}, true},
        {{0, 0, 0}, false},      // not in front
        {{0, 0, -2}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ShotGunController::InWedge(c.local), c.inside) << c.local.x << "," << c.local.z;
}

TEST_F(ShotgunTest, OneCartridgePerAttackFrameAndNoneForAnAbandonedShot) {
    ShotGunController* w = Shotgun();
    EXPECT_EQ(w->weapon_type, WeaponType::ShotGun);
    EXPECT_FLOAT_EQ(w->ready_fire_time, 0.3f);
    EXPECT_EQ(w->ANI_SHOOT, "W1200_UpperBody_Shooting01");
    EXPECT_EQ(w->render_obj->name, "W1200");
    Enemy("ahead", At(5, 0));
    Tick();
    w->CheckHit(player); // no shot started
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 5);
    // The raise clip plays first: no shot before 0.3 s.
    w->Fire(player, 0.1f);
    w->Fire(player, 0.1f);
    EXPECT_FALSE(w->fireable);
    StartShot(w);
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 5); // used at the attack frame, not at Fire
    w->CheckHit(player);
    w->CheckHit(player);
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 4);
    EXPECT_EQ(BlastsIn(&GameSceneController::shotgun_cartridge_pool), 1);
    EXPECT_EQ(log.DamageTo("ahead"), std::vector<float>{12});
    EXPECT_TRUE(player->could_enter_after_fire);

    // The burst is cut short; a new one starts before the attack frame came.
    w->fire_interval = 9999;
    w->Fire(player, 0.1f);
    ASSERT_TRUE(w->fireable);
    w->ResetWeaponFireReadyState();
    w->Fire(player, 0.01f);
    EXPECT_FALSE(w->fireable);
    w->CheckHit(player);
    EXPECT_EQ(w->weapon_data->clip_bullet_count, 4);
    EXPECT_EQ(log.DamageTo("ahead").size(), 1u);
}

TEST_F(ShotgunTest, OneImpactSparkOnlyForASurfaceWithinTen) {
    engine::GameObject* cam = world->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform->SetPosition(kFeet + Vector3(0, 1.5f, -2));
    cam->AddComponent<engine::Camera>();
    for (float wall_z : {7.0f, 9.0f}) {
        SCOPED_TRACE(wall_z);
        engine::GameObject* wall = Wall(kFeet + Vector3(0, 1.5f, wall_z), {4, 4, 0.2f});
        ShotGunController* w = Shotgun();
        StartShot(w);
        w->CheckHit(player);
        auto* sparks = w->hit_spark->GetComponent<ObjectPool>();
        EXPECT_EQ(sparks->CountInUse(), wall_z < 8 ? 1 : 0); // the camera stands 2 behind the player
        world->Destroy(wall);
        Tick();
    }
}

} // namespace
