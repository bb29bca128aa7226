/*
 * Runs the local player's beam weapon. While shooting, FireUpdate first moves the beam to the
 * muzzle and aims it at the point under the crosshair, kept in laser_target_pos; Fire then casts
 * from the muzzle through that same point and hurts what lies on the line. Start finds the muzzle
 * and creates the beam object, and later steps check for both, since either may be missing. The
 * functions in the lasergun namespace take the weapon or beam as arguments, so a replica can use
 * them too.
 */
#include "weapons/LasergunController.h"

#include <algorithm>

#include "audio/AnimationUtil.h"
#include "data/WeaponData.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "scene/GameSceneController.h"
#include "weapons/WeaponAim.h"

ENGINE_DEFINE_COMPONENT(LasergunController) {}

namespace {
// NPC is in this mask but not in kBeamMask: the beam can end on a friendly character under the
// crosshair, yet the shot's own cast never reports one.
constexpr int kAimMask = PhysicsLayer::Mask(PhysicsLayer::NPC, PhysicsLayer::ENEMY, PhysicsLayer::WALL,
                                            PhysicsLayer::FLOOR, PhysicsLayer::DYNAMIC_SCENE,
                                            PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL,
                                            PhysicsLayer::WALL_WOOD, PhysicsLayer::WOOD_BOX);
// The beam passes friendly characters by.
constexpr int kBeamMask = PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::ENEMY,
                                             PhysicsLayer::DYNAMIC_SCENE, PhysicsLayer::ANIMATION_SCENE,
                                             PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD,
                                             PhysicsLayer::WOOD_BOX);

void StopShotSound(PlayerController* player) {
    if (player) player->StopPlayerAudio(LasergunController::kShotSound);
}
} // namespace

void LasergunController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::Laser;
}

// The muzzle is looked up before the accessory test, so aiming works even without a beam effect.
// The test of laser_eff_root keeps a repeated call from creating a second beam.
void LasergunController::Start() {
    fire_ori = weapon_aim::FindMuzzle(game_object, "Laser");
    if (!Accessory || Accessory->empty() || laser_eff_root) return;
    engine::World* world = engine::World::Current();
    engine::GameObject* root = world ? world->Instantiate((*Accessory)[0]) : nullptr;
    if (!root) return;
    root->transform->SetLocalPosition({0, 0, 0});
    root->transform->SetLocalRotation({1, 0, 0, 0});
    // Stored before the beam part is looked up, so OnDestroy can still remove the root when the
    // part is missing. In that case laser_eff stays null and StretchBeam only turns the root.
    laser_eff_root = root;
    if (engine::Transform* beam = root->transform->FindDeep("effect_lasergun_mod")) {
        laser_eff = beam->game_object;
        laser_eff_collider = beam->game_object->GetComponent<engine::Collider>();
    }
}

void LasergunController::OnDestroy() {
    // The beam is not under the weapon, so it would outlive it.
    if (engine::World* world = engine::World::Current(); world && laser_eff_root) world->Destroy(laser_eff_root.Get());
}

namespace lasergun {

// Only a weapon whose data is named "Laser" gets these clip names; another keeps the names it has,
// while the mixing and speed resets below run for both.
void SetClips(WeaponController& gun, engine::GameObject* player, engine::Transform* spine) {
    if (gun.weapon_data && gun.weapon_data->weapon_name == "Laser") {
        gun.ANI_IDLE_RUN = "LaserGun_UpperBody_Run01";
        gun.ANI_IDLE_SHOOT = "LaserGun_UpperBody_Idle01";
        gun.ANI_SHOOT = "LaserGun_UpperBody_Shooting02";
        gun.ANI_RELOAD = "LaserGun_UpperBody_Reload";
        gun.ANI_SHIFT_WEAPON = "LaserGun_UpperBody_Shiftweapon01";
        gun.ANI_IDLE_DOWN = "AK_LowerBody_Idle01";
        gun.ANI_SHOOT_DOWN = "LaserGun_LowerBody_Shooting01";
        gun.ANI_RELOAD_DOWN = "AK_LowerBody_Reload01";
        gun.ANI_FIRE_READY = "LaserGun_UpperBody_Shooting01";
    }
    gun.MixUpperBodyClips(player, spine);
    gun.ResetReloadAniSpeed(player);
    gun.ResetFireAniSpeed(player);
    gun.render_obj = gun.game_object;
}

// The scale is a quarter of the visible length: at a distance of 10.5 with an offset of 0.5 it is
// 10 * 0.25 = 2.5. A target nearer than the offset gives 0, as a negative scale would flip the
// beam backwards.
void StretchBeam(engine::GameObject* beam, engine::GameObject* root, const engine::Vector3& muzzle,
                 const engine::Vector3& target, float offset) {
    const float d = glm::distance(muzzle, target);
    if (beam) beam->transform->SetLocalScale({1, std::max(0.0f, d - offset) * 0.25f, 1});
    if (root) root->transform->LookAt(target);
}

} // namespace lasergun

void LasergunController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    lasergun::SetClips(*this, player, spine);
    WeaponController::SetWeaponAni(player, spine);
}

void LasergunController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void LasergunController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomIn(deltaTime);
    // Aimed before the base step, so that a shot fired in that step uses this frame's target and
    // not the last one's.
    ResetLaserTransform(player);
    WeaponController::FireUpdate(player, deltaTime);
}

void LasergunController::ResetLaserTransform(PlayerController* player) {
    if (!fire_ori) return;
    const engine::Vector3 muzzle = fire_ori->Position();
    // Done ahead of the early returns below, so the beam stays on the muzzle as the player moves
    // even when no new target is found; its turn and length then stay as they were.
    if (laser_eff_root) laser_eff_root->transform->SetPosition(muzzle);

    GameSceneController* scene = GameSceneController::Instance();
    const engine::Vector2 offset = scene && scene->SightBead ? scene->SightBead->GetFireOffset() : engine::Vector2{0};
    engine::Vector3 eye, far_point;
    if (!weapon_aim::CrosshairPoint(offset, 100, eye, far_point)) return;
    ray = {eye, glm::normalize(far_point - eye)};

    engine::RaycastHit hit;
    // Nothing under the crosshair: the beam stays on its last target.
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, 1000, kAimMask)) return;
    // The ray starts at the eye and not at the player, so it can meet something at the player's
    // back. In the player's own space such a point has z of 0 or less, and aiming at it would send
    // the beam backwards.
    if (!player || player->transform->InverseTransformPoint(hit.point).z <= 0) return;

    laser_target_pos = hit.point;
    lasergun::StretchBeam(laser_eff.Get(), laser_eff_root.Get(), muzzle, laser_target_pos, laser_eff_offset);
}

void LasergunController::Fire(PlayerController* player, float deltaTime) {
    if (!OnReadyFire(player, deltaTime)) return;
    // A refused shot ends here, before the beam is switched on and before the clip starts; only
    // the sound of earlier shots has to be silenced.
    if (!weapon_data || !weapon_data->OnFire()) {
        StopShotSound(player);
        return;
    }
    if (laser_eff_root && !laser_eff_root->ActiveSelf()) laser_eff_root->SetActive(true);
    WeaponController::Fire(player, deltaTime);
    if (!player) return;
    // ClampForever holds the clip on its last frame, so it is stopped first to make each shot play
    // it from the beginning.
    AnimationUtil::Stop(player->game_object, ANI_SHOOT);
    AnimationUtil::PlayAnimate(player->game_object, ANI_SHOOT, engine::WrapMode::ClampForever);
    player->SetCouldEnterAfterFire(true);
    GameSceneController* scene = GameSceneController::Instance();
    const WeaponConfig* row = weapon_data->config.get();
    if (scene && scene->SightBead && row) scene->SightBead->Stretch(row->recoil);
    if (!fire_ori) return;

    const engine::Vector3 origin = fire_ori->Position();
    const engine::Vector3 to_target = laser_target_pos - origin;
    const float d = glm::length(to_target);
    if (d <= 1e-5f) return; // no direction to cast along
    ray = {origin, to_target / d};

    // Worked out once before the loop: combo gained from the first enemy on the beam does not
    // raise the damage to the next one in the same shot.
    const float damage = GetDamageValWithAvatar(player->ComboDamageRatio(), player->avatar_data);
    const float combo = row ? row->combo_base : 0.0f;
    // With the target 12 units away the cast is 12.5 long, so the surface aimed at is within reach
    // despite rounding. Walls and floor fall to the default case and do not stop the loop, so what
    // lies behind a hit but within that length is hurt too.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(ray.origin, ray.direction, d + laser_eff_offset, kBeamMask)) {
        if (!hit.collider) continue;
        engine::GameObject* obj = hit.collider->game_object;
        switch (obj->Layer()) {
        case PhysicsLayer::ENEMY:
            if (EnemyActor* enemy = weapon_aim::EnemyOf(obj)) {
                enemy->OnHit(damage, this, player, hit.point, hit.normal);
                player->AddComboValue(combo);
            }
            break;
        case PhysicsLayer::WOOD_BOX:
            if (ObjectController* box = weapon_aim::WoodBoxOf(obj)) box->OnHit(damage, this, player, hit.point, hit.normal);
            break;
        case PhysicsLayer::DYNAMIC_SCENE: {
            // Props are pushed away from the viewer, not from the muzzle, with a fixed strength of
            // 50 whatever the distance. Without a camera the muzzle serves instead, and a
            // zero-length push stays zero rather than being divided by 0.
            engine::Camera* cam = weapon_aim::ViewCamera();
            const engine::Vector3 from = cam ? cam->transform->Position() : origin;
            const engine::Vector3 push = hit.point - from;
            const float len = glm::length(push);
            weapon_aim::KnockProp(obj, len > 0 ? push / len * 50.0f : engine::Vector3{0}, hit.point);
            break;
        }
        case PhysicsLayer::ANIMATION_SCENE: weapon_aim::PlayPropClip(hit.collider); break;
        default: break;
        }
    }
}

void LasergunController::StopFire(PlayerController* player) {
    if (laser_eff_root) laser_eff_root->SetActive(false);
    GameSceneController* scene = GameSceneController::Instance();
    // The sound is stopped on the scene's own player, so this works whatever is passed as the
    // argument.
    if (scene && scene->player_controller) StopShotSound(scene->player_controller);
}

void LasergunController::OnEnterAfterFire(PlayerController* player) { StopShotSound(player); }
