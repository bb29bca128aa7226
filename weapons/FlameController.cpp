/*
 * Adds a looping body clip and a camera zoom to the base weapon's firing. FireUpdate runs every
 * firing frame and passes on to the base class, while Fire handles a single shot: it takes the
 * ammunition first and touches the animation only if that succeeds.
 */
#include "weapons/FlameController.h"

#include "audio/AnimationUtil.h"
#include "data/WeaponData.h"
#include "engine/core/Transform.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "weapons/WeaponAim.h"

ENGINE_DEFINE_COMPONENT(FlameController) {}

void FlameController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::Flame;
}

void FlameController::Start() { fire_ori = weapon_aim::FindMuzzle(game_object, "Flame"); }

void FlameController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    ANI_IDLE_RUN = "Flame_UpperBody_Run01";
    ANI_IDLE_SHOOT = "Flame_UpperBody_Idle01";
    ANI_SHOOT = "Flame_UpperBody_Shooting01";
    // Borrows the rifle's reload clip.
    ANI_RELOAD = "AK_UpperBody_Reload01";
    ANI_SHIFT_WEAPON = "Flame_UpperBody_Shiftweapon01";
    ANI_IDLE_DOWN = "Flame_LowerBody_Idle01";
    ANI_SHOOT_DOWN = "Flame_LowerBody_Shooting01";
    MixUpperBodyClips(player, spine);
    render_obj = game_object;
    WeaponController::SetWeaponAni(player, spine);
}

void FlameController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void FlameController::FireUpdate(PlayerController* player, float deltaTime) {
    // The camera eases out whether or not this frame brings a shot.
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomOut(deltaTime);
    WeaponController::FireUpdate(player, deltaTime);
}

void FlameController::Fire(PlayerController* player, float deltaTime) {
    // A refused shot stops here, before the base Fire and the clip.
    if (!weapon_data || !weapon_data->OnFire()) return;
    WeaponController::Fire(player, deltaTime);
    // The loop is left alone while it runs; starting it again on each shot would throw it back to
    // its first frame.
    if (!player || AnimationUtil::IsPlayingAnimation(player->game_object, ANI_SHOOT)) return;
    AnimationUtil::Stop(player->game_object);
    AnimationUtil::PlayAnimate(player->game_object, ANI_SHOOT, engine::WrapMode::Loop);
}
