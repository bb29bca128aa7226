/*
 * Fires a freezing spray in two stages. Fire only arms the shot and plays the clip; CheckHit later
 * spends the armed shot, shows the spray and damages the enemies and boxes that pass the cone,
 * range and wall tests. The flag fireable links the two, so one arming gives at most one round of
 * hits. The spray is a separate object in the scene that Start creates and OnDestroy removes,
 * while the model parts are collected when the animations are set and shown or hidden through
 * their renderers.
 */
#include "weapons/IceGunController.h"

#include <cmath>

#include "audio/AnimationUtil.h"
#include "audio/GameAudioBehaviours.h"
#include "data/WeaponData.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "scene/GameSceneController.h"
#include "weapons/WeaponAim.h"

ENGINE_DEFINE_COMPONENT(IceGunController) {}

namespace {
// Enemies and boxes are not in the mask, so they never shield one another; only the level blocks
// the spray.
constexpr int kWallMask =
    PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);

void SetParticles(engine::GameObject* obj, bool play) {
    if (!obj) return;
    for (auto* ps : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (play) ps->Play();
        else ps->Stop();
    }
}

// Nothing of the level lies on the segment from `from` along `dir` for `length` units.
bool Open(const engine::Vector3& from, const engine::Vector3& dir, float length) {
    // With no distance there is nothing in between, and no cast of zero length is made.
    if (length <= 0) return true;
    return !engine::Physics::Raycast(from, dir, length, kWallMask);
}
} // namespace

// Height is ignored, as local.y takes no part. With x 1 and z 2 the slope is 2, above 1.73, and
// the point is inside; with z 1.5 it is outside. Points level with the player or behind it are
// out, and x 0 is answered before the division.
bool IceGunController::InCone(const engine::Vector3& local) {
    if (local.z <= 0) return false;
    if (local.x == 0) return true;
    return std::fabs(local.z / local.x) > kConeSlope;
}

void IceGunController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::IceGun;
}

void IceGunController::Start() {
    fire_ori = weapon_aim::FindMuzzle(game_object, "IceGun");
    if (Accessory && !Accessory->empty() && !fire_line) {
        if (engine::World* world = engine::World::Current()) {
            // Created without a parent, so the local pose below is a world pose and the spray does
            // not follow the gun. CheckHit therefore places it for each shot.
            if (engine::GameObject* spray = world->Instantiate((*Accessory)[0])) {
                spray->transform->SetLocalPosition({0, 0, 0});
                spray->transform->SetLocalRotation({1, 0, 0, 0});
                fire_line = spray;
            }
        }
    }
    if (fire_line) {
        // Keeps the spray quiet until the first shot plays it.
        SetParticles(fire_line.Get(), false);
        eff_audio = fire_line->GetComponentInChildren<EffectAudioBehaviour>(true);
    }
    if (weapon_data && weapon_data->config && weapon_data->config->Ex_conf)
        frozenTime = weapon_data->config->Ex_conf->GetOr("frozenTime", 0);
    ready_fire_time = 0.3f;
}

void IceGunController::OnDestroy() {
    // The spray is not a child of the gun and would outlive it if it were not destroyed here. The
    // world is tested first because it may already be gone.
    if (engine::World* world = engine::World::Current(); world && fire_line) world->Destroy(fire_line.Get());
}

void IceGunController::Reset(engine::Transform* bone) {
    WeaponController::Reset(bone);
    // Set after the base call so that this rotation is the one that stands.
    if (bone) transform->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
}

void IceGunController::AddModelParts() {
    for (const char* name : icegun::kModelParts)
        if (engine::Transform* part = transform->FindDeep(name)) rend_obj_list.emplace_back(part->game_object);
}

namespace icegun {

// Works on any WeaponController, so a replica can be passed as well as the local gun. The names
// are assigned before the mixing and speed calls, which are to work with the new clips. The
// lower-body idle is the one clip here that does not carry the GyoGun prefix.
void SetClips(WeaponController& gun, engine::GameObject* player, engine::Transform* spine) {
    gun.ANI_FIRE_READY = "GyoGun_UpperBody_FireReady";
    gun.ANI_IDLE_RUN = "GyoGun_UpperBody_Run01";
    gun.ANI_IDLE_SHOOT = "GyoGun_UpperBody_Idle01";
    gun.ANI_SHOOT = "GyoGun_UpperBody_Shooting01";
    gun.ANI_RELOAD = "GyoGun_UpperBody_Reload01";
    gun.ANI_SHIFT_WEAPON = "GyoGun_UpperBody_Shiftweapon01";
    gun.ANI_IDLE_DOWN = "W1200_LowerBody_Idle01";
    gun.ANI_SHOOT_DOWN = "GyoGun_LowerBody_Shooting01";
    gun.ANI_RELOAD_DOWN = "GyoGun_LowerBody_Reload01";
    gun.MixUpperBodyClips(player, spine);
    gun.ResetReloadAniSpeed(player);
    gun.ResetFireAniSpeed(player);
}

} // namespace icegun

void IceGunController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    icegun::SetClips(*this, player, spine);
    WeaponController::SetWeaponAni(player, spine);
    AddModelParts();
}

// The shop needs just the list of parts for showing and hiding; no clips are set or mixed.
void IceGunController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { AddModelParts(); }

void IceGunController::GunOn() {
    for (auto& part : rend_obj_list)
        if (part)
            if (auto* r = part->GetComponent<engine::Renderer>()) r->SetEnabled(true);
    OnWeaponEquip();
}

// Switches the renderers only: the part objects stay active and the list stays filled for the next
// GunOn.
void IceGunController::GunOff() {
    for (auto& part : rend_obj_list)
        if (part)
            if (auto* r = part->GetComponent<engine::Renderer>()) r->SetEnabled(false);
}

void IceGunController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomIn(deltaTime);
    WeaponController::FireUpdate(player, deltaTime);
}

bool IceGunController::OnReadyFire(PlayerController* player, float deltaTime) {
    // Drops a shot still armed from an earlier burst, so it cannot go off during a new raise of
    // the gun. Tested before the base call, which may move ready_fire on.
    if (ready_fire == FireReady::None) fireable = false;
    return WeaponController::OnReadyFire(player, deltaTime);
}

void IceGunController::Fire(PlayerController* player, float deltaTime) {
    // Nothing is armed until the gun is raised and the weapon data allows a shot.
    if (!OnReadyFire(player, deltaTime) || !weapon_data || !weapon_data->EnableFire()) return;
    WeaponController::Fire(player, deltaTime);
    fireable = true;
    if (!player) return;
    PlayFireStateClip(*player);
}

void IceGunController::CheckHit(PlayerController* player) {
    if (!fireable || !player || !weapon_data) return;
    // Cleared before anything else happens, so a second call for the same clip does nothing.
    // OnFire is called here and not in Fire, so a shot dropped before its attack frame never
    // reaches it.
    fireable = false;
    weapon_data->OnFire();

    if (fire_line && fire_ori) {
        fire_line->transform->SetPositionAndRotation(fire_ori->Position() + fire_ori->Forward() * 1.2f,
                                                     fire_ori->Rotation());
        SetParticles(fire_line.Get(), true);
        if (eff_audio) eff_audio->PlayEffect();
    }
    player->SetCouldEnterAfterFire(true);
    GameSceneController* scene = GameSceneController::Instance();
    const WeaponConfig* row = weapon_data->config.get();
    if (scene && scene->SightBead && row) scene->SightBead->Stretch(row->recoil);
    if (!scene) return;

    const float damage = GetDamageValWithAvatar(player->ComboDamageRatio(), player->avatar_data);
    const float range = weapon_data->range_val;
    const engine::Vector3 p = player->centroid();
    // The cheap tests run first and the ray cast last. Range is exclusive: with a range of 10, a
    // target at 9.9 passes and one at 10 does not. A target exactly on the centroid is accepted
    // without a cast, which also avoids dividing by zero.
    auto reaches = [&](const engine::Vector3& target, const engine::Vector3& wall_from) {
        if (!InCone(player->transform->InverseTransformPoint(target))) return false;
        const engine::Vector3 to = target - p;
        const float d = glm::length(to);
        if (d >= range) return false;
        return d <= 0 || Open(wall_from, to / d, d);
    };
    // Points from the target back to the player; straight up when the two coincide, where no
    // direction exists.
    auto normal = [&](const engine::Vector3& target) {
        const engine::Vector3 n = p - target;
        const float len = glm::length(n);
        return len > 0 ? n / len : engine::Vector3{0, 1, 0};
    };

    // Copied first: a hit may take an enemy out of the registry.
    std::vector<EnemyActor*> enemies;
    for (auto& [id, enemy] : scene->Enemy_Set) enemies.push_back(enemy);
    bool hit_enemy = false;
    for (EnemyActor* enemy : enemies) {
        if (!enemy) continue;
        const engine::Vector3 e = enemy->centroid();
        if (!reaches(e, p)) continue;
        enemy->OnHit(damage, this, player, e, normal(e));
        hit_enemy = true;
    }
    // Paid once per shot, however many enemies were caught: three in the cone still add a single
    // combo_base.
    if (hit_enemy && row) player->AddComboValue(row->combo_base);

    const engine::Vector3 muzzle = fire_ori ? fire_ori->Position() : p;
    // A copy, so a box that leaves the scene's list when hit cannot upset the loop.
    const auto boxes = scene->wood_box_list;
    for (const auto& entry : boxes) {
        ObjectController* box = weapon_aim::WoodBoxOf(entry.Get());
        if (!box) continue;
        const engine::Vector3 b = box->centroid();
        if (!reaches(b, muzzle)) continue;
        // Boxes take the same damage as enemies but leave hit_enemy alone, so they never pay
        // combo.
        box->OnHit(damage, this, player, b, normal(b));
    }
}
