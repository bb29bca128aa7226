// The grenade throw: the fire state that hides the weapon for the throw clip and hands back at
// 85 % of it, and the thrown grenade's arc, ending in the shared blast on its first contact.
#include "tests/weapons/ExplosivesTestSupport.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Time.h"
#include "weapons/GrenadeProjectile.h"

using namespace explosives_test;

namespace {

class GrenadeSkillTest : public ExplosivesTest {};

TEST_F(GrenadeSkillTest, TheThrowStateHidesTheWeaponUntilEightyFivePercentOfItsClip) {
    player_test::ScriptedWeapon* weapon = pw->GiveWeapon();
    Tick(3);
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = PlayerGrenadeState::kThrowClip;
    clip->length = 1.0f;
    player->GetComponent<engine::Animation>()->AddClip(clip);
    std::unique_ptr<PlayerState> state = PlayerState::Create(PlayerStateType::Grenade, player, false);
    EXPECT_FALSE(state->EnableInterrupt());
    weapon->GunOn();
    ASSERT_TRUE(weapon->IsShown());

    player->SetFireState(state.get());
    EXPECT_FALSE(weapon->IsShown());
    EXPECT_TRUE(player->GetComponent<engine::Animation>()->IsPlaying(PlayerGrenadeState::kThrowClip));
    const double start = engine::Time::ScaledTime();
    while (player->FireState() == state.get() && engine::Time::ScaledTime() < start + 2) Tick();
    const double held = engine::Time::ScaledTime() - start;
    EXPECT_GE(held, 0.85 - 1e-6);
    EXPECT_LT(held, 0.85 + player_test::kFrame + 1e-6);
    EXPECT_NE(player->FireState(), state.get());
    EXPECT_TRUE(weapon->IsShown());
}

TEST_F(GrenadeSkillTest, AThrownGrenadeArcsAndBlowsUpOnItsFirstContact) {
    ProbeEnemy* near = Enemy("near", {10, 0, 9});
    Tick();
    const float combo = player->cur_combo_val;
    const float g = engine::Physics::Gravity().y;
    // Thrown as the Swat throws it: up by half of gravity over 5/6 s, 12 along the view.
    auto* grenade = static_cast<GrenadeProjectile*>(
        Projectile("GrenadeProjectile", {10, 1.5f, 0}, 60, 4, nullptr, 0));
    grenade->launch_speed = Vector3(0, -0.5f * g * 5 / 6, 12);
    EXPECT_EQ(grenade->life, 10);
    engine::Handle<GrenadeProjectile> h(grenade);
    float highest = 1.5f;
    for (int i = 0; i < 120 && h.IsAlive(); ++i) {
        highest = std::max(highest, h->transform->Position().y);
        Tick();
    }
    EXPECT_FALSE(h.IsAlive()); // the floor ended it
    EXPECT_GT(highest, 2.0f);  // it rose before it fell
    EXPECT_EQ(log.DamageTo("near"), std::vector<float>{60});
    EXPECT_EQ(near->enemy_data.cur_hp, 1000 - 60);
    EXPECT_NEAR(player->cur_combo_val, combo, 0.1f);
    EXPECT_EQ(BlastsIn(&GameSceneController::boom_l_pool), 1);
}

} // namespace
