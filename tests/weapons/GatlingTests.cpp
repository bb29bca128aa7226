// The gatling: the barrel's spin-up before the first shot, the firing sound chosen by the
// combo's fire-rate multiplier, the spin-down and its after-fire time, the reload clearing the
// muzzle sparks, and the rifle's shot once spinning.
#include "tests/weapons/ExplosivesTestSupport.h"

#include "audio/ZAudioController.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "weapons/GatlingController.h"

using namespace explosives_test;

namespace {

const Vector3 kFeet{-40, 0, 0};
// Lengths given to the clips Attack01_a and Attack01_c. The tests expect ready_fire_time and
// GetAfterFireTime to come out equal to them, so both times have to follow the clips.
constexpr float kSpinUp = 0.5f, kSpinDown = 0.7f;

class GatlingTest : public ExplosivesTest {
protected:
    // Every Reset makes a new player, so the delegate is installed again each time. `played` is
    // not emptied here; tests that compare sounds clear it themselves once the weapon is ready.
    void SetUp() override {
        ExplosivesTest::SetUp();
        player->transform->SetPosition(kFeet);
        player->transform->SetRotation(engine::Quaternion{1, 0, 0, 0});
        auto* audio = player->GetComponent<ZAudioController>();
        if (!audio) audio = player->game_object->AddComponent<ZAudioController>();
        audio->SetAudioEventPlayDelegate([this](std::string& name) { played.push_back(name); });
    }
    // The clips, the node chain and the Rifle_Gatlin body are in place before the controller is
    // added, and the record and accessories before SetWeaponAni. The closing Tick gives the weapon
    // a frame before a test uses it.
    GatlingController* Gatling(int clip = 50) {
        engine::GameObject* g = world->CreateObject("Gatling");
        g->transform->SetPosition(kFeet + Vector3(0.3f, 1.2f, 0.4f));
        auto* anim = g->AddComponent<engine::Animation>();
        // With automatic play off, a clip reported by IsPlaying was started by the weapon.
        anim->play_automatically = false;
        for (auto [name, length] : {std::pair{"Attack01_a", kSpinUp}, std::pair{"Attack01_b", 0.2f},
                                    std::pair{"Attack01_c", kSpinDown}}) {
            auto c = std::make_shared<engine::AnimationClip>();
            c->name = name;
            c->length = length;
            anim->AddClip(c);
        }
        // Each node becomes the parent of the next, which gives the path Root/Rotate/fire_ori
        // under the weapon.
        engine::Transform* parent = g->transform;
        for (const char* node : {"Root", "Rotate", "fire_ori"}) {
            engine::GameObject* c = world->CreateObject(node);
            c->transform->SetParent(parent, false);
            parent = c->transform;
        }
        engine::GameObject* body = world->CreateObject("Rifle_Gatlin");
        body->transform->SetParent(g->transform, false);
        body->AddComponent<engine::MeshRenderer>();
        auto* w = g->AddComponent<GatlingController>();
        w->weapon_data = Record(WeaponType::Gatling, "Gatling", 4, 0.5f, 0, clip, clip);
        w->weapon_data->frequency_val = 0.05f;
        w->Accessory = std::make_shared<std::vector<std::string>>(std::vector<std::string>{
            "Prefabs/Effect/GatlinFireSpark", "Prefabs/Effect/HitSpark", "Prefabs/Effect/HitMetal",
            "Prefabs/Effect/HitWood"});
        w->SetWeaponAni(player->game_object, nullptr);
        Tick();
        return w;
    }
    // Counts down from the default clip of 50, so it holds only for a weapon made without a clip
    // argument. The empty-clip test reads the bullet count directly.
    int Shots(GatlingController* w) const { return 50 - w->weapon_data->clip_bullet_count; }
    // Fire calls until the barrel has spun up.
    void SpinUp(GatlingController* w) {
        // At 0.25 s a call, the first call starts the clip and the next two add up to 0.5 s, so
        // the third finishes the spin-up and fires the first shot. The limit of 20 ends the loop
        // if the spin-up never finishes.
        for (int i = 0; i < 20 && w->ready_fire != WeaponController::FireReady::Finished; ++i) w->Fire(player, 0.25f);
    }
    std::vector<std::string> played;
};

// The expected call is one plus the number of steps needed to reach 0.5 s. Steps of 0.125 s need
// four, so the shot comes on call 5. Steps of 0.3125 s reach 0.625 s after two, so call 3, the
// same as for 0.25 s. One step of 1.0 s is enough, so call 2.
TEST_F(GatlingTest, TheFirstShotComesWhenTheSpinUpHasPlayed) {
    struct Case { float dt; int first_shot_call; };
    // Call 1 only starts the clip; then the time adds up to the clip's length.
    const Case cases[] = {{0.125f, 5}, {0.25f, 3}, {0.3125f, 3}, {0.5f, 2}, {1.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        Reset();
        GatlingController* w = Gatling();
        int call = 0;
        // A weapon that never shoots leaves the loop at call 20 and fails the comparison below
        // instead of hanging the run.
        while (Shots(w) == 0 && call < 20) {
            ++call;
            w->Fire(player, c.dt);
        }
        EXPECT_EQ(call, c.first_shot_call);
        EXPECT_FLOAT_EQ(w->ready_fire_time, kSpinUp);
        EXPECT_EQ(w->ANI_SHOOT_DOWN, w->ani_shoot_down_b);
        EXPECT_TRUE(w->GetComponent<engine::Animation>()->IsPlaying("Attack01_b"));
    }
}

// A sound start is always the pair of a shot sound and the servo loop. The whole list is compared
// in order, so a needless restart in the middle of a burst fails as surely as a missing one.
TEST_F(GatlingTest, TheFiringSoundFollowsTheComboRate) {
    struct Case {
        const char* what;
        std::vector<float> ratios; // one shot at each
        bool spin_down_before_last;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {"1.0 plays the plain sound", {1.0f}, false, {"ShotGatlin01", "ShotGatlin01ServoLoop"}},
        {"1.1 plays the fast one", {1.1f}, false, {"ShotGatlin02", "ShotGatlin01ServoLoop"}},
        {"an unchanged rate restarts nothing", {1.0f, 1.0f, 1.0f}, false, {"ShotGatlin01", "ShotGatlin01ServoLoop"}},
        {"a change mid-burst swaps at the next shot", {1.0f, 1.5f}, false,
         {"ShotGatlin01", "ShotGatlin01ServoLoop", "ShotGatlin02", "ShotGatlin01ServoLoop"}},
        {"after a spin-down the sound starts afresh", {1.0f, 1.0f}, true,
         {"ShotGatlin01", "ShotGatlin01ServoLoop", "ShotGatlin01Release", "ShotGatlin01", "ShotGatlin01ServoLoop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        GatlingController* w = Gatling();
        // Drops whatever was played while the weapon was being set up, so the list holds only
        // sounds of the burst.
        played.clear();
        // The call that ends the spin-up fires the first shot.
        w->SetComboRateRatio(c.ratios[0]);
        SpinUp(w);
        EXPECT_EQ(Shots(w), 1);
        for (size_t i = 1; i < c.ratios.size(); ++i) {
            // The spin-down goes in just before the last shot. With two ratios that is at i = 1,
            // between the first and second shot.
            if (c.spin_down_before_last && i + 1 == c.ratios.size()) w->OnEnterAfterFire(player);
            w->SetComboRateRatio(c.ratios[i]);
            // Far above the record's frequency of 0.05, so the cool-down can't hold back the next
            // call and one Fire gives one shot. That has to hold after OnEnterAfterFire too.
            w->fire_interval = 9999;
            w->Fire(player, 0.03f);
            EXPECT_EQ(Shots(w), static_cast<int>(i) + 1);
        }
        EXPECT_EQ(played, c.sounds);
    }
}

TEST_F(GatlingTest, SpinDownStopAndReload) {
    GatlingController* w = Gatling();
    EXPECT_EQ(w->weapon_type, WeaponType::Gatling);
    EXPECT_EQ(w->render_obj->name, "Rifle_Gatlin");
    EXPECT_FLOAT_EQ(w->GetAfterFireTime(), kSpinDown);
    SpinUp(w);
    // Proves that sparks were in use, since the check for none after the reload would otherwise
    // pass without showing anything.
    EXPECT_GT(w->fire_spark->GetComponent<ObjectPool>()->CountInUse(), 0);
    w->OnWeaponReload(player);
    EXPECT_EQ(w->fire_spark->GetComponent<ObjectPool>()->CountInUse(), 0);

    played.clear();
    w->OnEnterAfterFire(player);
    EXPECT_EQ(played, std::vector<std::string>{"ShotGatlin01Release"});
    // Zero equals none of the firing rates used here, so the next shot sees a change and starts
    // the sound again even at the old rate.
    EXPECT_EQ(w->last_combo_ratio, 0);
    EXPECT_EQ(w->ANI_SHOOT_DOWN, w->ani_shoot_down_c);
    EXPECT_EQ(player->ANI_MOVE_IDLE, w->ani_shoot_down_c);
    EXPECT_TRUE(w->GetComponent<engine::Animation>()->IsPlaying("Attack01_c"));

    played.clear();
    // StopFire plays the release sound as well, but leaves no clip running, where OnEnterAfterFire
    // leaves Attack01_c playing.
    w->StopFire(player);
    EXPECT_EQ(played, std::vector<std::string>{"ShotGatlin01Release"});
    EXPECT_FALSE(w->GetComponent<engine::Animation>()->IsPlaying());
}

// The shot that ends the spin-up uses the only round, so the next Fire meets an empty clip with
// the barrel already turning.
TEST_F(GatlingTest, AnEmptyClipSpinsDownInsteadOfShooting) {
    GatlingController* w = Gatling(1);
    SpinUp(w);
    ASSERT_EQ(w->weapon_data->clip_bullet_count, 0);
    played.clear();
    w->fire_interval = 9999;
    w->Fire(player, 0.03f);
    EXPECT_EQ(played, std::vector<std::string>{"ShotGatlin01Release"});
    // The interval is untouched, which shows the call was not counted as a shot.
    EXPECT_EQ(w->fire_interval, 9999);
    EXPECT_TRUE(w->GetComponent<engine::Animation>()->IsPlaying("Attack01_c"));
}

// The camera looks level along +z at height 1.5, and the enemy's box spans 0 to 2 in height with
// its near face 7.6 ahead of the feet, so the centre ray must meet it. Comparing the whole list
// also rules out a second hit.
TEST_F(GatlingTest, ShootsLikeTheRifleOnceSpinning) {
    engine::GameObject* cam = world->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform->SetPosition(kFeet + Vector3(0, 1.5f, -2));
    cam->AddComponent<engine::Camera>();
    Enemy("ahead", kFeet + Vector3(0, 0, 8));
    GatlingController* w = Gatling();
    Tick();
    SpinUp(w);
    EXPECT_EQ(log.DamageTo("ahead"), std::vector<float>{4});
    EXPECT_NEAR(engine::Vec::Magnitude(w->ray.direction - Vector3(0, 0, 1)), 0, 1e-4f);
}

} // namespace
