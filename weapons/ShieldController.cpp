/*
 * Switches the player's upper body between a standing and a running shield clip, and keeps the
 * shield's strength as a bullet count. FireUpdate zooms the camera out and calls Fire, which
 * stores the chosen clip in ANI_SHOOT; GetFireStateAnimation returns that same field for a running
 * player, so it depends on the latest Fire. OnDefense wears the count down and puts the player in
 * the break state at zero.
 */
#include "weapons/ShieldController.h"

#include <algorithm>
#include <cmath>

#include "audio/AnimationUtil.h"
#include "data/WeaponData.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(ShieldController) {}

void ShieldController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::Shield;
}

void ShieldController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    ANI_IDLE_RUN = ani_shield_stay;
    ANI_IDLE_SHOOT = ani_shield_stay;
    ANI_RELOAD = ani_shield_stay;
    ANI_SHOOT = ani_shield_run;
    ANI_SHIFT_WEAPON = "Shield_UpperBody_ShiftWeapon01";
    ANI_IDLE_DOWN = "Shidle_LowerBody_Idle01";
    ANI_SHOOT_DOWN = "Shidle_LowerBody_Idle01";
    ANI_RELOAD_DOWN = "Shidle_LowerBody_Idle01";
    MixUpperBodyClips(player, spine);
    render_obj = game_object;
    WeaponController::SetWeaponAni(player, spine);
}

void ShieldController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void ShieldController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomOut(deltaTime);
    // Calls Fire directly and bypasses the base FireUpdate.
    Fire(player, deltaTime);
}

void ShieldController::Fire(PlayerController* player, float) {
    if (!player) return;
    ANI_SHOOT = player->MoveState() == player->IDLE_STATE ? ani_shield_stay : ani_shield_run;
    // Fire runs on every update, so without this test the looping clip would be cross-faded again
    // each time.
    if (!AnimationUtil::IsPlayingAnimation(player->game_object, ANI_SHOOT))
        AnimationUtil::CrossAnimate(player->game_object, ANI_SHOOT, engine::WrapMode::Loop);
}

std::string ShieldController::GetFireStateAnimation(PlayerStateType move_state, PlayerStateType fire_state) const {
    if (fire_state == PlayerStateType::IdleShoot)
        return move_state == PlayerStateType::Run ? ANI_SHOOT : ANI_IDLE_SHOOT;
    return WeaponController::GetFireStateAnimation(move_state, fire_state);
}

bool ShieldController::EnableDefense() const { return weapon_data && weapon_data->clip_bullet_count > 0; }

void ShieldController::OnDefense(PlayerController* player, float damage) {
    if (!EnableDefense() || damage <= 0) return;
    // Damage is rounded up and capped by the clip: 2.3 damage takes 3 from a clip of 5, leaving 2,
    // while the same hit on a clip of 2 takes 2 and breaks the shield.
    const int taken = std::min(weapon_data->clip_bullet_count, static_cast<int>(std::ceil(damage)));
    weapon_data->clip_bullet_count -= taken;
    weapon_data->total_bullet_count = std::max(0, weapon_data->total_bullet_count - taken);
    if (weapon_data->clip_bullet_count <= 0 && player) player->SetFireState(player->SHIELD_BREAK_STATE);
}
