/*
 * Lobs grenades for the local player in two steps: Fire arms a shot and plays its clip, and
 * CheckHit, at the attack frame, counts the round and releases the grenade. The fireable flag
 * joins the two, so one armed shot gives at most one grenade. The projectile is tilted once at
 * release and then turned a little the other way each frame, which bends its path into an arc.
 */
#include "weapons/M32Controller.h"

#include "audio/AnimationUtil.h"
#include "data/WeaponData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(M32Controller) {}
ENGINE_DEFINE_COMPONENT(M32Projectile) {}

void M32Controller::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::M32;
}

void M32Controller::Start() {
    if (engine::Transform* t = transform->Find("fire_ori")) fire_ori = t;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find fire_ori!");
    // The smoke is entry 1 of the list and hangs under the muzzle, so without a muzzle none is
    // made.
    if (Accessory && Accessory->size() > 1 && fire_ori) {
        if (engine::GameObject* smoke = game_object->GetWorld()->Instantiate((*Accessory)[1], fire_ori.Get())) {
            smoke->transform->SetLocalPosition({0, 0, 0});
            smoke->transform->SetLocalRotation({1, 0, 0, 0});
            // Stopped at once, so that a system set to play on creation gives no smoke before the
            // first shot.
            for (auto* ps : smoke->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stop();
            fire_smoke_obj = smoke;
        }
    }
    // A row without the key gives a radius of 0; without a row the field keeps the value it had.
    if (weapon_data && weapon_data->config && weapon_data->config->Ex_conf)
        explode_radius = weapon_data->config->Ex_conf->GetOr("explodeRange", 0);
}

// Sets names only and mixes nothing, so M32CoopController can share it and do its own mixing.
void M32Controller::UseClips(WeaponController& weapon) {
    weapon.ANI_FIRE_READY = "W1200_UpperBody_FireReady";
    weapon.ANI_IDLE_RUN = "W1200_UpperBody_Run01";
    weapon.ANI_IDLE_SHOOT = "W1200_UpperBody_Idle01";
    weapon.ANI_RELOAD = "M32_UpperBody_Reload01";
    weapon.ANI_SHIFT_WEAPON = "W1200_UpperBody_Shiftweapon01";
    weapon.ANI_IDLE_DOWN = "W1200_LowerBody_Idle01";
    weapon.ANI_RELOAD_DOWN = "W1200_LowerBody_Reload01";
    weapon.ANI_SHOOT = "M32_UpperBody_Shooting02";
    weapon.ANI_SHOOT_DOWN = "W1200_LowerBody_Shooting02";
}

void M32Controller::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    UseClips(*this);
    MixUpperBodyClips(player, spine);
    render_obj = game_object;
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    WeaponController::SetWeaponAni(player, spine);
}

void M32Controller::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void M32Controller::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomIn(deltaTime);
    WeaponController::FireUpdate(player, deltaTime);
}

bool M32Controller::OnReadyFire(PlayerController* player, float deltaTime) {
    // A new burst: an attack frame left from an earlier one releases nothing.
    if (ready_fire == FireReady::None) fireable = false;
    return WeaponController::OnReadyFire(player, deltaTime);
}

void M32Controller::Fire(PlayerController* player, float deltaTime) {
    if (!OnReadyFire(player, deltaTime) || !weapon_data || !weapon_data->EnableFire()) return;
    WeaponController::Fire(player, deltaTime);
    fireable = true;
    if (!player) return;
    PlayFireStateClip(*player);
}

void M32Controller::CheckHit(PlayerController* player) {
    if (!fireable) return;
    fireable = false;
    // Counted here and not in Fire, so a shot broken off before its attack frame uses no round. It
    // comes before the release, so the round is gone even if no grenade could be made.
    if (weapon_data) weapon_data->OnFire();
    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    ProjectileController* grenade =
        RPGController::Release(*this, player, muzzle, "grenade", kGrenadeSpeed, kGrenadeLife, explode_radius).projectile;
    if (!grenade) return;
    if (auto* arc = dynamic_cast<M32Projectile*>(grenade)) arc->InitLaunchAngel(kLaunchAngle);
    last_grenade_ = grenade;
}

void M32Projectile::InitLaunchAngel(float angle) {
    // The minus sign makes this turn opposite to the one in UpdateTransform, which then gradually
    // undoes it. The axis is the grenade's own, so the tilt is the same whichever way the player
    // faces.
    transform->Rotate(engine::Vector3(1, 0, 0), -angle, engine::Space::Self);
}

// Turns first, then takes the new heading, then moves, so each step follows the direction the
// grenade now faces. The turn scales with dt: two frames of 0.05 seconds turn it as far as one of
// 0.1, though the path differs slightly.
void M32Projectile::UpdateTransform(float dt) {
    transform->Rotate(engine::Vector3(1, 0, 0), kPitchDownDegrees * dt, engine::Space::Self);
    launch_dir = transform->Forward();
    MoveStraight(dt);
}

engine::GameObject* M32Projectile::BlastPool(const GameSceneController& scene) const { return scene.boom_m_pool.Get(); }
