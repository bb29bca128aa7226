// The player's weapons in hand: switching through the carried list, the switch clip only for
// primary weapons, the ammunition display and buy button, the crosshair texture, the hand bone
// by type, the muzzle lights, and every weapon operation with no weapon at all.
#include "PlayerTestSupport.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "player/SightBeadScript.h"
#include "tests/player/CrosshairTestSupport.h"
#include "ui/ZUIMeshSprite.h"

using namespace player_test;
using T = PlayerStateType;

namespace {

class WeaponInHandTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w.StartPlayer()); }
    // No skills: a skill name no kind answers to is an error line of its own.
    PlayerWorld w{[] {
        WorldOptions o;
        o.skills = {"null", "null"};
        return o;
    }()};
};

} // namespace

TEST_F(WeaponInHandTest, NextPrimaryWrapsAndDoesNothingWithOneWeapon) {
    ScriptedWeapon* a = w.GiveWeapon();
    w.player->ChangeNextPrimaryWeapon();
    EXPECT_EQ(w.player->CurPrimaryWeapon(), a);
    EXPECT_EQ(w.player->CurWeapon(), a);
    EXPECT_EQ(w.Fire(), T::IdleShoot);

    ScriptedWeapon* b = w.GiveWeapon();
    ScriptedWeapon* c = w.GiveWeapon();
    w.player->ChangePrimaryWeapon(a);
    for (ScriptedWeapon* expected : {b, c, a, b}) {
        w.player->ChangeNextPrimaryWeapon();
        EXPECT_EQ(w.player->CurPrimaryWeapon(), expected);
        EXPECT_EQ(w.player->CurWeapon(), expected);
        EXPECT_EQ(w.Fire(), T::SwitchWeapon);
        // Only the weapon in hand is shown.
        for (ScriptedWeapon* x : {a, b, c}) EXPECT_EQ(x->IsShown(), x == expected);
    }
}

TEST_F(WeaponInHandTest, ASecondaryWeaponSkipsTheSwitchStateAndASwitchDuringASwitchEntersAnew) {
    ScriptedWeapon* a = w.GiveWeapon();
    ScriptedWeapon* b = w.GiveWeapon();
    ScriptedWeapon* side = w.GiveWeapon();
    side->record.is_secondary = true;

    w.player->ChangeCurWeapon(b);
    ASSERT_EQ(w.Fire(), T::SwitchWeapon);
    // Leaving and entering again: the last fire state is IdleShoot, not the switch itself.
    w.player->ChangeCurWeapon(a);
    EXPECT_EQ(w.Fire(), T::SwitchWeapon);
    EXPECT_EQ(w.player->LastFireState()->GetStateType(), T::IdleShoot);

    // The switch clip's end hands over to Shoot though fire is not held.
    for (int i = 0; i < 200 && w.Fire() == T::SwitchWeapon; ++i) w.Tick();
    EXPECT_EQ(w.Fire(), T::Shoot);
    EXPECT_TRUE(a->switch_ready_fire);
    EXPECT_TRUE(w.player->CouldEnterAfterFire());

    w.player->ChangeCurWeapon(side);
    EXPECT_EQ(w.Fire(), T::IdleShoot);
    EXPECT_EQ(w.player->CurWeapon(), side);
    EXPECT_GE(a->stops, 1); // the old weapon stopped firing
}

TEST_F(WeaponInHandTest, BulletLabelAndBuyButton) {
    w.profile->total_cash = GameDataInt(1000);
    struct Case { int clip, total; bool infinite; int price; std::string label; bool button, price_shown; };
    const Case cases[] = {
        {7, 40, false, 100, "7/33", false, false},
        {0, 0, false, 100, "0/0", true, true},     // nothing left, affordable
        {0, 0, false, 5000, "0/0", false, true},   // nothing left, too dear
        {0, 1, false, 100, "0/1", false, false},   // a cartridge outside the clip
        {3, 3, true, 100, "N/A", false, false},
    };
    ScriptedWeapon* a = w.GiveWeapon();
    a->record.exist_state = WeaponExistState::Owned;
    a->row->BulletBattleCurrencyType = GameCurrencyType::Cash;
    for (const Case& c : cases) {
        a->record.clip_bullet_count = c.clip;
        a->record.total_bullet_count = c.total;
        a->row->is_infinity_ammo = c.infinite;
        a->row->bulletBattletPrice = GameDataInt(c.price);
        w.player->UpdateWeaponUIShow();
        EXPECT_EQ(w.scene->hud.bullets, c.label);
        EXPECT_EQ(w.scene->hud.add_bullet_button, c.button) << c.label << " price " << c.price;
        EXPECT_EQ(w.scene->hud.add_bullet_label, c.price_shown) << c.label;
        EXPECT_EQ(w.scene->hud.weapon_frame, "Gameui_" + a->record.weapon_name);
    }
}

TEST_F(WeaponInHandTest, CrosshairTextureAndTurnByWeaponType) {
    engine::GameObject* g = w.world->CreateObject("SightBead");
    for (const char* arm : {"Sight_Bead_Up", "Sight_Bead_Down", "Sight_Bead_Left", "Sight_Bead_Right"}) {
        engine::GameObject* s = w.world->CreateObject(arm);
        s->transform->SetParent(g->transform, false);
        s->AddComponent<ZUIMeshSprite>();
    }
    auto* bead = g->AddComponent<SightBeadScript>();
    w.scene->SightBead = bead;
    ScriptedWeapon* a = w.GiveWeapon();
    struct Case { WeaponType type; const char* texture; float turn; };
    const Case cases[] = {
        {WeaponType::RocketLauncher, "zhunxin-2", 0}, {WeaponType::PGM, "zhunxin-2", 0},
        {WeaponType::Laser, "zhunxin-2", 0},          {WeaponType::ShotGun, "zhunxin-3", 45},
        {WeaponType::Gatling, "zhunxin-3", 45},       {WeaponType::AssaultRifle, "zhunxin-1", 0},
        {WeaponType::Shield, "zhunxin-1", 0},
    };
    for (const Case& c : cases) {
        a->record.weapon_type = c.type;
        w.player->ResetSightTexture();
        auto* up = g->transform->Find("Sight_Bead_Up")->game_object->GetComponent<ZUIMeshSprite>();
        EXPECT_EQ(up->texture(), c.texture) << static_cast<int>(c.type);
        EXPECT_NEAR(engine::Quat::ToEuler(g->transform->LocalRotation()).z, c.turn, 1e-3f) << static_cast<int>(c.type);
    }
}

// The crosshair's rest opening follows the move state: the weapon's standing spread on entering
// Idle, its running spread on entering Run, each no wider than the weapon's largest opening.
TEST_F(WeaponInHandTest, CrosshairRestOpeningFollowsStandingAndRunning) {
    ZUI* root = ui_test::MakeRoot();
    w.scene->SightBead = MakeCrosshair(root, Vector3(0), 10);
    w.scene->zui_camera = root->Camera();
    SightBeadScript* bead = w.scene->SightBead;
    w.Tick();
    ScriptedWeapon* a = w.GiveWeapon();
    a->row->stretchRangeOffset = 2;
    a->row->stretchRangeRunOffset = 6;
    a->record.stretch_max = 5;
    const auto rest = [&] { return glm::length(bead->Sight_Bead_Up_Ori) - glm::length(bead->Sight_Bead_Up_Start); };
    struct Step {
        const char* what;
        float stick;
        PlayerStateType move;
        float opening;
    };
    const Step steps[] = {
        {"running", 40, T::Run, 5},   // 6, held to the largest opening of 5
        {"standing", 0, T::Idle, 2},
        {"running again", -40, T::Run, 5},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        bead->SetSightOriPos(0);
        w.input->moveY = s.stick;
        w.Tick(3);
        ASSERT_EQ(w.Move(), s.move);
        EXPECT_NEAR(rest(), s.opening, 1e-4f);
    }
}

// A weapon change writes the current combo tier into the HUD's combo label, whatever it said.
TEST_F(WeaponInHandTest, AWeaponChangeShowsTheCurrentComboTier) {
    ScriptedWeapon* a = w.GiveWeapon();
    ScriptedWeapon* b = w.GiveWeapon();
    using C = PlayerController::ComboBuffType;
    struct Case { C tier; const char* label; };
    const Case cases[] = {{C::None, "None"}, {C::Fast, "Fast"}, {C::Strong, "Strong"}, {C::SuperMan, "SuperMan"}};
    for (const Case& c : cases) {
        w.player->cur_combo_type = c.tier;
        w.scene->hud.combo_label = "stale";
        w.player->ChangeCurWeapon(w.player->CurWeapon() == a ? b : a);
        EXPECT_EQ(w.scene->hud.combo_label, c.label);
    }
}

// A weapon out of hand keeps its own colliders out of the world: a holstered saw's trigger on the
// same hand would otherwise meet the rockets leaving the launcher in use.
TEST_F(WeaponInHandTest, OnlyTheWeaponInHandHasLiveColliders) {
    ScriptedWeapon* saw = w.GiveWeapon();
    auto* blade = saw->game_object->AddComponent<engine::BoxCollider>();
    blade->SetTrigger(true);
    ScriptedWeapon* gun = w.GiveWeapon();
    EXPECT_EQ(w.player->CurWeapon(), gun);
    EXPECT_FALSE(blade->IsEnabled());
    w.player->ChangePrimaryWeapon(saw);
    EXPECT_TRUE(blade->IsEnabled());
    w.player->ShowCurWeapon(false); // a skill hides it
    EXPECT_FALSE(blade->IsEnabled());
    w.player->ShowCurWeapon(true);
    EXPECT_TRUE(blade->IsEnabled());
}

TEST(WeaponBoneTest, ShieldAndMedicineHangInTheLeftHand) {
    for (int t = 0; t <= 20; ++t) {
        const auto type = static_cast<WeaponType>(t);
        const std::string path = PlayerController::WeaponBonePath(type);
        const bool left = type == WeaponType::Shield || type == WeaponType::Medicine;
        EXPECT_EQ(path.substr(path.rfind('/') + 1), left ? "Bip01 Prop2" : "Bip01 Prop1") << t;
        EXPECT_NE(path.find(left ? "Bip01 L Forearm" : "Bip01 R Forearm"), std::string::npos) << t;
    }
}

TEST_F(WeaponInHandTest, MuzzleLightsGoOnAtTheirLimitAndFadeOutBetweenShots) {
    engine::Light* lights[2];
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* g = w.world->CreateObject(i ? "FireLightPlayer" : "FireLightWall");
        lights[i] = g->AddComponent<engine::Light>();
        lights[i]->SetEnabled(false);
        (i ? w.player->Fire_Light_Player : w.player->Fire_Light_Wall) = g;
    }
    w.player->FireLight(true, 0.03f);
    for (engine::Light* l : lights) {
        EXPECT_TRUE(l->IsEnabled());
        EXPECT_FLOAT_EQ(l->intensity, 1.5f);
    }
    w.player->FireLight(false, 0.1f); // 1.5 - 1.0
    for (engine::Light* l : lights) {
        EXPECT_TRUE(l->IsEnabled());
        EXPECT_NEAR(l->intensity, 0.5f, 1e-5f);
    }
    w.player->FireLight(false, 0.045f); // 0.05, below 0.1: out
    for (engine::Light* l : lights) EXPECT_FALSE(l->IsEnabled());
    w.player->FireLight(true, 0);
    w.player->FireLight(false, 100); // leaving Shoot puts them out at once
    for (engine::Light* l : lights) EXPECT_FALSE(l->IsEnabled());
}

TEST_F(WeaponInHandTest, MotorSpeedLessTheWeaponsDrag) {
    ScriptedWeapon* a = w.GiveWeapon();
    a->row->moveSpeedDrag = 0.5f;
    w.avatar->move_speed = 4;
    w.player->ResetMotorSpeed();
    EXPECT_FLOAT_EQ(w.player->character_motor->maxForwardSpeed, 3.5f);
    EXPECT_FLOAT_EQ(w.player->character_motor->maxSidewaysSpeed, 2.8f);
    EXPECT_FLOAT_EQ(w.player->character_motor->maxBackwardsSpeed, 1.75f);
    EXPECT_FLOAT_EQ(w.player->character_motor->maxVelocityChange, 7);
}

TEST_F(WeaponInHandTest, EveryWeaponOperationToleratesHavingNoWeapon) {
    engine::LogCapture log;
    PlayerController* p = w.player;
    ASSERT_EQ(p->CurWeapon(), nullptr);
    p->ChangeNextPrimaryWeapon();
    p->ResetFireWeapon();
    p->CheckFireWeapon();
    p->ShowCurWeapon(true);
    p->WeaponReload();
    p->OnWeaponReload();
    p->ResetFireInterval();
    p->ResetWeaponFireReadyState();
    p->OnEnterAfterFire();
    p->FinishSwitchWeaponFire();
    p->ResetMotorSpeed();
    p->ResetSightOriPos();
    p->ResetSightOriPosRun();
    p->ResetSightTexture();
    p->UpdateWeaponUIShow();
    p->ChangeCurWeapon(nullptr);
    EXPECT_FALSE(p->ChangePrimaryWeapon(nullptr));
    EXPECT_FALSE(p->EnableReload());
    // Holding fire with nothing in hand goes on without a weapon.
    w.HoldFire(true);
    w.Tick(10);
    w.HoldFire(false);
    w.Tick(10);
    EXPECT_EQ(p->CurWeapon(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
