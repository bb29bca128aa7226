// The weapon base: shot pacing with the combo rate, the fire-ready phase, filling the clip when
// the record is bound, the clip names the states play, clip speeds, the direct-hit damage, the
// HUD weapon button and attaching and hiding the model.
#include "player/WeaponController.h"

#include <gtest/gtest.h>

#include "audio/AnimationUtil.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/QuestInfo.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;

namespace {

class Recorder : public GameSceneController {
    ENGINE_COMPONENT(Recorder, GameSceneController)
public:
    // Does not call the base, so the HUD is left alone. Both lists grow together, and one index
    // gives the frame and status of one call.
    void UpdateWeaponFrame(const std::string& frame, bool status) override {
        frames.push_back(frame);
        statuses.push_back(status);
    }
    std::vector<std::string> frames;
    std::vector<bool> statuses;
};

// Counts the shots the base lets through.
class Counted : public WeaponController {
    ENGINE_COMPONENT(Counted, WeaponController)
public:
    // Counts calls that got past the pacing in FireUpdate, whatever the base then does with them.
    void Fire(PlayerController* player, float dt) override {
        ++shots;
        WeaponController::Fire(player, dt);
    }
    int shots = 0;
};

class WeaponBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.MakeCurrent();
        config = world.CreateObject("GameConfig")->AddComponent<GameConfig>();
        // Level 1 is the only level given a figure here; the test that binds the record declares
        // the error logged for a level without one.
        config->Standard_Weapon_Dps_Info.Set(1, 100.0f);
        row->weapon_name = "AK47";
        row->wType = WeaponType::AssaultRifle;
        row->max_level = 10;
        row->frequency_conf = {0.1f, 0.05f};
        row->clip_conf = {30, 60};
        row->damage_ratio = 1;
        row->afterFireTime = 0.6f;
        record.weapon_name = "AK47";
        record.weapon_type = WeaponType::AssaultRifle;
        record.config = row;
        // Set by hand, because SetUp does not go through SetWeaponData, which would work out
        // values from the row.
        record.frequency_val = 0.1f;

        actor = world.CreateObject("Player");
        anim = actor->AddComponent<engine::Animation>();
        anim->play_automatically = false;
        // The 0.3 s of the shooting clip is the number behind the speeds expected in the clip
        // speed test.
        for (auto [name, length] : {std::pair{"AK_UpperBody_Shooting01", 0.3f}, {"AK_UpperBody_Reload01", 2.0f},
                                    {"LowerBody_Idle01", 1.0f}}) {
            auto c = std::make_shared<engine::AnimationClip>();
            c->name = name;
            c->length = length;
            anim->AddClip(c);
        }
        GameObject* model = world.CreateObject("Weapon");
        // Gives the weapon something to show and hide, which GunOn and IsShown need.
        model->AddComponent<engine::Renderer>();
        weapon = model->AddComponent<Counted>();
        // Assigned straight to the field, so the record keeps the values each test writes into it.
        weapon->weapon_data = &record;
    }
    engine::World world;
    GameConfig* config = nullptr;
    std::shared_ptr<WeaponConfig> row = std::make_shared<WeaponConfig>();
    WeaponData record;
    GameObject* actor = nullptr;
    engine::Animation* anim = nullptr;
    Counted* weapon = nullptr;
};

} // namespace

ENGINE_DEFINE_COMPONENT(Recorder) {}
ENGINE_DEFINE_COMPONENT(Counted) {}

TEST_F(WeaponBaseTest, ANewWeaponFiresAtOnceThenAtTheIntervalDividedByTheComboRate) {
    struct Case { float ratio; float frame; int frames; int shots; };
    // First row: after a shot two frames give 0.08 s, short of 0.1, and the third gives 0.12, so
    // frames 0, 3, 6 and 9 fire. In the last row 0.05 s falls between 0.04 and 0.06, with the same
    // pattern.
    const Case cases[] = {
        {1, 0.04f, 10, 4},  // at 0, 0.12, 0.24, 0.36: the first at once
        {2, 0.06f, 10, 10}, // an interval of 0.05 s is passed every frame
        {2, 0.02f, 10, 4},  // 0, 0.06, 0.12, 0.18
    };
    for (const Case& c : cases) {
        // Leaves the timer full, not empty, which is why the first frame of each case fires at
        // once.
        weapon->ResetFireInterval();
        weapon->shots = 0;
        weapon->SetComboRateRatio(c.ratio);
        EXPECT_FLOAT_EQ(weapon->FireRate(), 0.1f / c.ratio);
        for (int i = 0; i < c.frames; ++i) {
            weapon->FireUpdate(nullptr, c.frame);
            // The world is not ticked, so the test moves the timer itself, after the shot check.
            // FireUpdate must not add the frame too: counted twice, the first row would fire every
            // second frame, five times.
            weapon->fire_interval += c.frame; // the per-frame step
        }
        EXPECT_EQ(weapon->shots, c.shots) << "ratio " << c.ratio << " frame " << c.frame;
    }
}

TEST_F(WeaponBaseTest, TheShotClipIsSpedUpOnlyWhileTheIntervalIsShorterThanIt) {
    engine::AnimationState* shoot = anim->GetState("AK_UpperBody_Shooting01");
    weapon->SetComboRateRatio(2);
    weapon->ResetFireAniSpeed(actor);
    // Clip length over interval: 0.3 / 0.05 = 6 at double rate, and 0.3 / 0.1 = 3 at the plain
    // one.
    EXPECT_FLOAT_EQ(shoot->speed, 6);
    weapon->SetComboRateRatio(1);
    weapon->ResetFireAniSpeed(actor);
    EXPECT_FLOAT_EQ(shoot->speed, 3);
    // An interval as long as the clip keeps whatever speed it had.
    record.frequency_val = 0.5f;
    // Relies on the 3 left by the step before. Dividing here as well would give 0.3 / 0.5 = 0.6
    // and play the shot in slow motion.
    weapon->ResetFireAniSpeed(actor);
    EXPECT_FLOAT_EQ(shoot->speed, 3);
}

TEST_F(WeaponBaseTest, TheReadyPhaseStartsTheClipThenAnswersTrueAfterItsTime) {
    struct Case { std::vector<float> frames; std::vector<bool> answers; };
    // The first call starts the clip and answers false. A long second frame may finish the phase
    // at once, and after that the answer stays true, as the fourth frame of the first row shows.
    const Case cases[] = {
        {{0.1f, 0.1f, 0.1f, 0.1f}, {false, false, true, true}},
        {{0.1f, 0.25f}, {false, true}},
    };
    for (const Case& c : cases) {
        weapon->ResetWeaponFireReadyState();
        std::vector<bool> answers;
        for (float dt : c.frames) answers.push_back(weapon->OnReadyFire(nullptr, dt));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(weapon->ready_fire, WeaponController::FireReady::Finished);
    }
    weapon->ResetWeaponFireReadyState();
    EXPECT_EQ(weapon->ready_fire, WeaponController::FireReady::None);
    // Time left over from one phase would make the next one end too early.
    EXPECT_EQ(weapon->cur_ready_fire_time, 0);
}

TEST_F(WeaponBaseTest, BindingTheRecordFillsTheClipAsFarAsTheTotalAllows) {
    // Declared before the loop so that it covers the error logged while the record is bound.
    testing_support::ExpectLogError logged_error("WeaponData: no standard damage for level");
    struct Case { int clip, total, expected; };
    // The total includes the rounds in the clip: with 5 of 5 there are none outside to add, so the
    // clip stays at 5. With 12 in all, the clip gets 12 and not its capacity of 30.
    const Case cases[] = {{0, 100, 30}, {0, 12, 12}, {5, 5, 5}, {0, 0, 0}, {30, 100, 30}};
    for (const Case& c : cases) {
        record.clip_bullet_count = c.clip;
        record.total_bullet_count = c.total;
        weapon->SetWeaponData(&record);
        EXPECT_EQ(record.clip_capacity, 30); // recomputed from the row
        EXPECT_EQ(record.clip_bullet_count, c.expected) << c.clip << "/" << c.total;
        EXPECT_EQ(weapon->weapon_data, &record);
    }
}

TEST_F(WeaponBaseTest, ClipNamesForEachPairOfStates) {
    using T = PlayerStateType;
    // Distinct names, so a wrong branch shows.
    weapon->ANI_IDLE_RUN = "run";
    weapon->ANI_SHOOT_DOWN = "shoot down";
    weapon->ANI_RELOAD_DOWN = "reload down";
    weapon->ANI_SWITCH_DOWN = "switch down";
    weapon->ANI_IDLE_DOWN = "idle down";
    struct Case { T move, fire; std::string upper, lower; };
    // The table copies the names, so they have to be assigned before it is built. The move state
    // matters only for IdleShoot, where running and standing differ; the lower clip depends on the
    // fire state alone. An empty upper name means the state has no upper clip of its own.
    const Case cases[] = {
        {T::Run, T::IdleShoot, weapon->ANI_IDLE_RUN, weapon->ANI_IDLE_DOWN},
        {T::Idle, T::IdleShoot, weapon->ANI_IDLE_SHOOT, weapon->ANI_IDLE_DOWN},
        {T::Idle, T::Shoot, weapon->ANI_SHOOT, weapon->ANI_SHOOT_DOWN},
        {T::Run, T::AfterShoot, "", weapon->ANI_IDLE_DOWN},
        {T::Idle, T::IdleShootLock, "", weapon->ANI_IDLE_DOWN},
        {T::Run, T::Reload, weapon->ANI_RELOAD, weapon->ANI_RELOAD_DOWN},
        {T::Idle, T::SwitchWeapon, weapon->ANI_SHIFT_WEAPON, weapon->ANI_SWITCH_DOWN},
        {T::Idle, T::GotHit, weapon->ANI_INJURED, weapon->ANI_IDLE_DOWN},
        {T::Run, T::Dead, weapon->ANI_DEATH, weapon->ANI_IDLE_DOWN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(weapon->GetFireStateAnimation(c.move, c.fire), c.upper) << PlayerStateTypeName(c.fire);
        EXPECT_EQ(weapon->GetMoveIdleAnimation(c.fire), c.lower) << PlayerStateTypeName(c.fire);
    }
}

TEST_F(WeaponBaseTest, DirectHitDamageAddsTheAvatarsShareOverOneIntervalThenTheCombo) {
    record.damage_val = 10;
    record.frequency_val = 0.1f;
    AvatarData avatar;
    avatar.damage_val = 50;
    // The avatar's 50 over 0.1 s adds 5 to the weapon's 10, and the combo multiplies the sum: 15 x
    // 1.5 = 22.5. Applied to the weapon's part alone it would give 20. Without an avatar only the
    // weapon's 10 is left.
    EXPECT_FLOAT_EQ(weapon->GetDamageValWithAvatar(1.5f, &avatar), 22.5f);
    EXPECT_FLOAT_EQ(weapon->GetDamageValWithAvatar(1, nullptr), 10);
}

TEST_F(WeaponBaseTest, TheWeaponButtonShowsTheLockRectangleOnlyForTheGuidedLauncher) {
    auto* profile = world.CreateObject("GameData")->AddComponent<GameData>(); // before the driver wakes
    profile->cur_quest_info = std::make_shared<QuestInfo>(); // with its quest chosen
    auto* scene = world.CreateObject("Scene")->AddComponent<Recorder>();
    scene->PGM_Lock_Rect = world.CreateObject("LockRect");
    auto pgm = std::make_unique<WeaponData>();
    pgm->weapon_name = "PGM";
    profile->WeaponData_Set.Set("PGM", std::move(pgm));
    struct Case { std::string name; bool lock_shown; };
    // The launcher comes twice, so the rectangle is seen going on, off, on again and off.
    for (const Case& c : {Case{"PGM", true}, Case{"AK47", false}, Case{"PGM", true}, Case{"M32", false}}) {
        // Only the name changes; the record's type stays AssaultRifle throughout, so it is the
        // name that decides about the rectangle.
        record.weapon_name = c.name;
        weapon->UpdateWeaponFrame(true);
        EXPECT_EQ(scene->frames.back(), "Gameui_" + c.name);
        EXPECT_TRUE(scene->statuses.back());
        EXPECT_EQ(scene->PGM_Lock_Rect->ActiveSelf(), c.lock_shown) << c.name;
    }
}

TEST_F(WeaponBaseTest, AttachingHangsTheModelHiddenOnTheBoneAtItsOffset) {
    GameObject* bone = world.CreateObject("Bip01 Prop1");
    bone->transform->SetPosition({1, 2, 3});
    weapon->ori_pos = {0.5f, 0, 0};
    // Shown first, so that the hidden state checked below is the work of Reset.
    weapon->GunOn();
    weapon->Reset(bone->transform);
    EXPECT_EQ(weapon->transform->Parent(), bone->transform);
    // The bone's x of 1 plus the offset of 0.5; the bone is not turned, so the offset adds
    // directly.
    EXPECT_NEAR(weapon->transform->Position().x, 1.5f, 1e-5f);
    EXPECT_FALSE(weapon->IsShown());
    EXPECT_TRUE(weapon->game_object->ActiveSelf()); // its timer keeps counting while hidden
    weapon->GunOn();
    EXPECT_TRUE(weapon->IsShown());
}
