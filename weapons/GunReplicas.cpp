// The gatling, shotgun, laser and ice-gun replicas.
#include <algorithm>
#include <cmath>

#include "audio/AnimationUtil.h"
#include "audio/GameAudioBehaviours.h"
#include "audio/ObjectPool.h"
#include "data/WeaponData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "weapons/IceGunController.h"
#include "weapons/LasergunController.h"
#include "weapons/WeaponAim.h"
#include "weapons/WeaponReplicas.h"

ENGINE_DEFINE_COMPONENT(GatlingCoopController) {}
ENGINE_DEFINE_COMPONENT(ShotGunCoopController) {}
ENGINE_DEFINE_COMPONENT(LasergunCoopController) {}
ENGINE_DEFINE_COMPONENT(IceGunCoopController) {}

namespace {

// An empty handle and an object without an ObjectPool both give null, so a caller needs one test
// before it takes an effect.
ObjectPool* PoolOf(const engine::Handle<engine::GameObject>& pool) {
    return pool ? pool->GetComponent<ObjectPool>() : nullptr;
}

// The handle is cleared even when there was no world to destroy the object in, so a second call
// finds nothing left to do.
void DestroyFree(engine::GameObject* owner, engine::Handle<engine::GameObject>& obj) {
    engine::World* world = owner->GetWorld();
    if (world && obj) world->Destroy(obj.Get());
    obj = {};
}

// Clip names come as pointers to the gun's own strings, which must outlive the call. A clip the
// player's Animation lacks is skipped, and without a spine nothing is mixed at all.
void MixOnSpine(engine::GameObject* player, engine::Transform* spine, std::initializer_list<const std::string*> clips) {
    auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr;
    if (!anim || !spine) return;
    for (const std::string* clip : clips)
        if (engine::AnimationState* s = anim->GetState(*clip)) s->AddMixingTransform(spine);
}

// Switches only the renderers; the objects stay active. Empty handles and parts without a renderer
// are passed over.
void SetRenderers(const std::vector<engine::Handle<engine::GameObject>>& parts, bool on) {
    for (const auto& part : parts)
        if (part)
            if (auto* r = part->GetComponent<engine::Renderer>()) r->SetEnabled(on);
}

// What shields a target from the shotgun blast. Wood boxes and the dynamic and animated scene
// layers are left out, so a target behind one of those can still be reached.
constexpr int kWallMask =
    PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);

} // namespace

// Gatling -----------------------------------------------------------------------------------------

void GatlingCoopController::Awake() {
    WeaponCoopController::Awake();
    weapon_type = WeaponType::Gatling;
}

void GatlingCoopController::Start() {
    fire_ori = FindPart("Root/Rotate/fire_ori", "fire_ori");
    // The pools are filled in through these addresses. Firing, spin-down and StopFire all test
    // is_inited, so a gatling whose pools could not be made stays silent and shows nothing.
    is_inited = MakeGunPools(fire_ori.Get(), {&fire_spark, &hit_spark, &hit_metal, &hit_wood});
}

void GatlingCoopController::OnDestroy() { DestroyHitPools({&fire_spark, &hit_spark, &hit_metal, &hit_wood}); }

void GatlingCoopController::Reset(engine::Transform* bone) {
    WeaponCoopController::Reset(bone);
    // Set after the base Reset so that this quarter turn about x is the rotation that remains.
    // Without a bone the rotation is left as the base had it.
    if (bone) transform->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
}

void GatlingCoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    gatling::SetClips(*this, player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    SetShopWeaponAni(player, spine);
    WeaponCoopController::SetWeaponAni(player, spine);
}

void GatlingCoopController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) {
    // When the model has no such part, render_obj keeps its earlier value.
    if (engine::Transform* body = FindPart("Rifle_Gatlin", "Rifle_Gatlin")) render_obj = body->game_object;
}

void GatlingCoopController::FireUpdate(PlayerController* player, float deltaTime) {
    WeaponCoopController::FireUpdate(player, deltaTime);
}

bool GatlingCoopController::OnReadyFire(PlayerController* player, float deltaTime) {
    // The first call of a burst finds FireReady::None, starts the spin-up and returns false, so no
    // shot can leave on that call. Once ready_fire has moved on, the base decides when the gun is
    // ready.
    if (ready_fire != FireReady::None) return WeaponCoopController::OnReadyFire(player, deltaTime);
    gatling::SpinUp(*this, player);
    return false;
}

void GatlingCoopController::Fire(PlayerController* player, float deltaTime) {
    if (!is_inited || !OnReadyFire(player, deltaTime)) return;
    // The replica follows the teammate's own combo, not a local one.
    if (player) gatling::FollowComboSound(*player, player->ComboRateRatio(), last_combo_ratio);
    WeaponCoopController::Fire(player, deltaTime);
    // The base's share of the shot has already run by now; without a player there are no clips,
    // flash, hit or tracer.
    if (!player) return;
    gatling::PlayShooting(*this, *player);
    player->SetCouldEnterAfterFire(true);
    if (ObjectPool* spark = PoolOf(fire_spark)) spark->CreateObject();

    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    ray = {muzzle.Position(), muzzle.Forward()};
    // Clips and muzzle flash come before this test, so a shot that meets nothing still looks
    // fired; it just has no impact and no tracer, since the tracer needs an end point.
    const std::optional<engine::RaycastHit> hit = MuzzleHit(muzzle, *player);
    if (!hit) return;
    BulletHit(*hit, player, muzzle, {&fire_spark, &hit_spark, &hit_metal, &hit_wood}, true);
    Tracer(muzzle, hit->point);
}

void GatlingCoopController::OnEnterAfterFire(PlayerController* player) {
    if (is_inited) gatling::SpinDown(*this, player);
}

float GatlingCoopController::GetAfterFireTime() const {
    // The base's time is only the fallback. If the model's Attack01_c lasts 0.8 seconds, the
    // after-fire phase lasts 0.8 whatever the base would return.
    return gatling::ModelClipLength(game_object, "Attack01_c", WeaponCoopController::GetAfterFireTime());
}

void GatlingCoopController::StopFire(PlayerController* player) {
    GameSceneController* scene = GameSceneController::Instance();
    // While the scene is being left there is nobody to hear it.
    if (!is_inited || !scene || !scene->player_controller) return;
    gatling::SpinDownSounds(*this, player);
    AnimationUtil::Stop(game_object);
}

void GatlingCoopController::OnWeaponReload(PlayerController*) {
    if (ObjectPool* spark = PoolOf(fire_spark)) spark->AutoDestructAll();
}

// Shotgun -----------------------------------------------------------------------------------------

bool ShotGunCoopController::InCone(const engine::Vector3& local) {
    // `local` is in the player's space, with z ahead and x to the side. Height is ignored, and
    // anything level with or behind the player fails. With a slope of 1, for example, (1, 0, 2)
    // would be inside because 2 > 1, and (3, 0, 2) outside because 2 < 3.
    return local.z > 0 && std::fabs(local.z) > kConeSlope * std::fabs(local.x);
}

void ShotGunCoopController::Awake() {
    WeaponCoopController::Awake();
    weapon_type = WeaponType::ShotGun;
}

void ShotGunCoopController::Start() {
    fire_ori = FindPart("fire_ori", "fire_ori");
    bullet_eff_ori = FindPart("bullet_eff_ori", "bullet_eff_ori");
    // Accessories are taken in order: muzzle flash, hit spark, spray. Any missing one ends the
    // setup early, and since is_inited is set last, a partly equipped gun never updates, fires or
    // hits.
    const std::optional<std::string> flash = AccessoryAt(0);
    if (!flash) return;
    fire_spark = MakeEffect(*flash, fire_ori ? fire_ori.Get() : transform);
    const std::optional<std::string> spark = AccessoryAt(1);
    if (!spark) return;
    ObjectPool* pool = ObjectPool::CreatePool("HitSpark", *spark, 3, 0.6f);
    if (!pool) return;
    hit_spark = pool->game_object;
    const std::optional<std::string> spray = AccessoryAt(2);
    if (!spray) return;
    // Made without a parent, unlike the flash, so CheckHit has to move it to the muzzle for each
    // shot and OnDestroy has to remove it.
    fire_line = MakeEffect(*spray, nullptr);
    ready_fire_time = 0.3f;
    is_inited = true;
}

void ShotGunCoopController::OnDestroy() {
    DestroyFree(game_object, hit_spark);
    DestroyFree(game_object, fire_line);
}

void ShotGunCoopController::Update() {
    if (is_inited) WeaponCoopController::Update();
}

void ShotGunCoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    // The clip names must be in place before the mixing and speed calls below, which work on them.
    ANI_FIRE_READY = "W1200_UpperBody_FireReady";
    ANI_IDLE_RUN = "W1200_UpperBody_Run01";
    ANI_IDLE_SHOOT = "W1200_UpperBody_Idle01";
    ANI_RELOAD = "W1200_UpperBody_Reload01";
    ANI_SHIFT_WEAPON = "W1200_UpperBody_Shiftweapon01";
    ANI_IDLE_DOWN = "W1200_LowerBody_Idle01";
    ANI_RELOAD_DOWN = "W1200_LowerBody_Reload01";
    const std::string name = weapon_data ? weapon_data->weapon_name : std::string();
    // A weapon with another name, or with no data, keeps whatever ANI_SHOOT and ANI_SHOOT_DOWN
    // already held.
    if (name == "Winchester1200") {
        ANI_SHOOT = ani_shoot01;
        ANI_SHOOT_DOWN = ani_shoot01_down;
    } else if (name == "Xm1014" || name == "XM12") {
        ANI_SHOOT = ani_shoot02;
        ANI_SHOOT_DOWN = ani_shoot02_down;
    }
    MixUpperBodyClips(player, spine);
    MixOnSpine(player, spine, {&ani_shoot01, &ani_shoot02});
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    SetShopWeaponAni(player, spine);
    WeaponCoopController::SetWeaponAni(player, spine);
}

void ShotGunCoopController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) {
    const std::string name = weapon_data ? weapon_data->weapon_name : std::string();
    if (name == "Winchester1200") {
        if (engine::Transform* w1200 = FindPart("W1200", "W1200")) render_obj = w1200->game_object;
    } else if (name == "Xm1014" || name == "XM12") {
        render_obj = game_object;
    } else {
        // Cleared so that a gun with an unknown name does not go on pointing at the object of an
        // earlier one.
        render_obj = {};
    }
}

void ShotGunCoopController::FireUpdate(PlayerController* player, float deltaTime) {
    if (is_inited) WeaponCoopController::FireUpdate(player, deltaTime);
}

bool ShotGunCoopController::OnReadyFire(PlayerController* player, float deltaTime) {
    // A new burst drops a shot whose attack frame never came.
    if (ready_fire == FireReady::None) fireable = false;
    return WeaponCoopController::OnReadyFire(player, deltaTime);
}

void ShotGunCoopController::Fire(PlayerController* player, float deltaTime) {
    if (!is_inited || !OnReadyFire(player, deltaTime)) return;
    WeaponCoopController::Fire(player, deltaTime);
    // Fire only arms the shot and starts the clip; flash, spray and hits wait for CheckHit.
    fireable = true;
    if (player) PlayFireStateClip(*player);
}

void ShotGunCoopController::CheckHit(PlayerController* player) {
    if (!is_inited || !fireable || !player) return;
    // Disarmed before anything else, so a second CheckHit for the same shot does nothing and one
    // Fire gives at most one blast.
    fireable = false;
    Particles(fire_spark.Get(), true);
    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    if (fire_line) {
        fire_line->transform->SetPositionAndRotation(muzzle.Position(), muzzle.Rotation());
        Particles(fire_line.Get(), true);
    }
    player->SetCouldEnterAfterFire(true);

    GameSceneController* scene = GameSceneController::Instance();
    // Without weapon data the range is 0, and since no distance is below 0, nobody is reached; the
    // flash, spray and wall spark still show.
    const float range = weapon_data ? weapon_data->range_val : 0;
    const engine::Vector3 me = player->centroid();
    // In the cone, nearer than this device's reach, and no wall on the line from `from`.
    auto reached = [&](const engine::Vector3& target, const engine::Vector3& from) {
        const float d = engine::Vec::Magnitude(target - me);
        // The cheap cone and distance tests come first, so a ray is cast only for targets that
        // pass both. The limit is strict: with a range of 6, a target exactly 6 away is out.
        if (!InCone(player->transform->InverseTransformPoint(target)) || !(d < range)) return false;
        return !engine::Physics::Raycast(from, engine::Vec::Normalized(target - me), d, kWallMask);
    };
    if (scene) {
        // Picked before anyone is hit: a hit may change the tables.
        std::vector<engine::Handle<ObjectController>> targets;
        for (const auto& [id, enemy] : scene->Enemy_Set)
            if (enemy && reached(enemy->centroid(), me)) targets.emplace_back(enemy);
        for (const auto& entry : scene->wood_box_list)
            if (ObjectController* box = weapon_aim::WoodBoxOf(entry.Get()); box && reached(box->centroid(), muzzle.Position()))
                targets.emplace_back(box);
        // No pellets are traced: each target takes one hit at its centroid, with the normal
        // pointing back at the player. The handle is looked up again here, so a target removed by
        // an earlier hit in this loop is skipped.
        for (const auto& h : targets)
            if (ObjectController* t = h.Get())
                HitWithNoDamage(t, player, t->centroid(), engine::Vec::Normalized(me - t->centroid()));
    }

    // Purely for the spark. It adds the dynamic and animated scene layers to the walls but has no
    // enemies, so the spark can appear on a wall behind an enemy standing in the line of fire.
    constexpr int spark_mask =
        PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::DYNAMIC_SCENE,
                           PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(muzzle.Position(), muzzle.Forward(), hit, kSparkReach, spark_mask))
        weapon_aim::TakeFrom(hit_spark.Get(), hit.point, engine::Quaternion{1, 0, 0, 0});
    if (scene && bullet_eff_ori)
        weapon_aim::TakeFrom(scene->shotgun_cartridge_pool.Get(), bullet_eff_ori->Position(), bullet_eff_ori->Rotation());
}

// Laser -------------------------------------------------------------------------------------------

namespace {
// What can stop the beam and become its end point. The hits in Fire use the rifle's mask instead,
// over the length found with this one.
constexpr int kLaserAimMask = PhysicsLayer::Mask(PhysicsLayer::NPC, PhysicsLayer::ENEMY, PhysicsLayer::WALL,
                                                 PhysicsLayer::FLOOR, PhysicsLayer::DYNAMIC_SCENE,
                                                 PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL,
                                                 PhysicsLayer::WALL_WOOD, PhysicsLayer::WOOD_BOX);
} // namespace

void LasergunCoopController::Awake() {
    WeaponCoopController::Awake();
    weapon_type = WeaponType::Laser;
}

void LasergunCoopController::Start() {
    fire_ori = FindPart("fire_ori", "fire_ori");
    const std::optional<std::string> beam = AccessoryAt(0);
    if (!beam) return;
    engine::World* world = game_object->GetWorld();
    engine::GameObject* root = world ? world->Instantiate(*beam) : nullptr;
    if (!root) return;
    root->transform->SetPositionAndRotation({0, 0, 0}, {1, 0, 0, 0});
    // Kept inactive until the first Fire switches it on; StopFire switches it off again.
    root->SetActive(false);
    laser_eff_root = root;
    // The beam mesh is optional: without it the gun still counts as set up and still hits, but
    // there is no mesh to stretch.
    if (engine::Transform* t = root->transform->FindDeep("effect_lasergun_mod")) {
        laser_eff = t->game_object;
        laser_eff_collider = t->game_object->GetComponent<engine::Collider>();
    }
    laser_eff_offset = 0.5f;
    is_inited = true;
}

void LasergunCoopController::OnDestroy() { DestroyFree(game_object, laser_eff_root); }

void LasergunCoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    lasergun::SetClips(*this, player, spine);
    WeaponCoopController::SetWeaponAni(player, spine);
}

void LasergunCoopController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void LasergunCoopController::FireUpdate(PlayerController* player, float deltaTime) {
    if (!is_inited) return;
    // The aim is refreshed before the base update, so a shot that comes out of that update uses
    // this frame's muzzle and target.
    ResetLaserTransform(player);
    WeaponCoopController::FireUpdate(player, deltaTime);
}

void LasergunCoopController::ResetLaserTransform(PlayerController* player) {
    if (!fire_ori) return;
    const engine::Vector3 muzzle = fire_ori->Position();
    // The root follows the muzzle every frame, even on the path below that keeps the old target
    // and leaves the beam's stretch alone.
    if (laser_eff_root) laser_eff_root->transform->SetPosition(muzzle);
    ray = {muzzle, engine::Vec::Normalized(fire_ori->Forward())};
    engine::RaycastHit hit;
    const bool met = engine::Physics::Raycast(ray.origin, ray.direction, hit, kCastLength, kLaserAimMask);
    // The z test drops a hit point behind the player, which would turn the beam backwards. Such a
    // hit is treated like no hit: has_target decides between the last target and the straight
    // line.
    if (met && player && player->transform->InverseTransformPoint(hit.point).z > 0) {
        laser_target_pos = hit.point;
        has_target = true;
    } else if (!has_target) {
        // Nothing to aim at yet: straight out along the muzzle, not at the world's origin.
        laser_target_pos = ray.GetPoint(kCastLength);
    } else {
        return; // the beam stays on its last target
    }
    lasergun::StretchBeam(laser_eff.Get(), laser_eff_root.Get(), muzzle, laser_target_pos, laser_eff_offset);
}

void LasergunCoopController::Fire(PlayerController* player, float deltaTime) {
    if (!is_inited || !OnReadyFire(player, deltaTime)) return;
    if (laser_eff_root && !laser_eff_root->ActiveSelf()) laser_eff_root->SetActive(true);
    WeaponCoopController::Fire(player, deltaTime);
    if (!player) return;
    // Stopped first so that the clip starts over with each shot; ClampForever then holds its last
    // frame until the next one.
    AnimationUtil::Stop(player->game_object, ANI_SHOOT);
    AnimationUtil::PlayAnimate(player->game_object, ANI_SHOOT, engine::WrapMode::ClampForever);
    player->SetCouldEnterAfterFire(true);
    if (!fire_ori) return;

    const engine::Vector3 origin = fire_ori->Position();
    const engine::Vector3 to_target = laser_target_pos - origin;
    const float d = glm::length(to_target);
    // With the target on the muzzle there is no direction, and the division below would give a
    // useless one.
    if (d <= 1e-5f) return;
    ray = {origin, to_target / d};
    // The beam passes through: everything on the line up to the target is hit, not just the
    // nearest. The offset of 0.5 carries the ray past the end point, so a target 10 away is
    // searched to 10.5 and its surface is not missed by rounding.
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(ray.origin, ray.direction, d + laser_eff_offset, weapon_aim::RifleMask())) {
        if (!hit.collider) continue;
        engine::GameObject* obj = hit.collider->game_object;
        switch (obj->Layer()) {
        case PhysicsLayer::ENEMY: HitWithNoDamage(weapon_aim::EnemyOf(obj), player, hit.point, hit.normal); break;
        case PhysicsLayer::WOOD_BOX: HitWithNoDamage(weapon_aim::WoodBoxOf(obj), player, hit.point, hit.normal); break;
        case PhysicsLayer::DYNAMIC_SCENE: KnockAlongMuzzle(obj, *fire_ori.Get(), hit.point); break;
        case PhysicsLayer::ANIMATION_SCENE: weapon_aim::PlayPropClip(hit.collider); break;
        // Walls and floor take no hit and leave no mark here.
        default: break;
        }
    }
}

void LasergunCoopController::StopFire(PlayerController* player) {
    if (!is_inited) return;
    // The beam goes dark even while the scene is being left; only the sound below needs the scene
    // and its local player.
    if (laser_eff_root) laser_eff_root->SetActive(false);
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->player_controller && player) player->StopPlayerAudio(kShotSound);
}

void LasergunCoopController::OnEnterAfterFire(PlayerController* player) {
    if (player) player->StopPlayerAudio(kShotSound);
}

// Ice gun -----------------------------------------------------------------------------------------

void IceGunCoopController::Awake() {
    WeaponCoopController::Awake();
    weapon_type = WeaponType::IceGun;
}

void IceGunCoopController::Start() {
    fire_ori = FindPart("fire_ori", "fire_ori");
    const std::optional<std::string> spray = AccessoryAt(0);
    if (!spray) return;
    fire_line = MakeEffect(*spray, nullptr);
    if (!fire_line) return;
    eff_audio = fire_line->GetComponentInChildren<EffectAudioBehaviour>(true);
    // frozenTime is required: without it the gun stays out of use although its spray already
    // exists, and OnDestroy still removes that spray.
    const std::optional<float> frozen = ExValue("frozenTime");
    if (!frozen) return;
    frozenTime = *frozen;
    ready_fire_time = 0.3f;
    is_inited = true;
}

void IceGunCoopController::OnDestroy() { DestroyFree(game_object, fire_line); }

void IceGunCoopController::Update() {
    if (is_inited) WeaponCoopController::Update();
}

void IceGunCoopController::Reset(engine::Transform* bone) {
    WeaponCoopController::Reset(bone);
    if (bone) transform->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
}

void IceGunCoopController::AddModelParts() {
    // Both SetWeaponAni and SetShopWeaponAni come here, so the list is emptied first; otherwise
    // parts would be listed twice. Names the model lacks are left out.
    rend_obj_list.clear();
    for (const char* name : icegun::kModelParts)
        if (engine::Transform* part = transform->FindDeep(name)) rend_obj_list.emplace_back(part->game_object);
}

void IceGunCoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    icegun::SetClips(*this, player, spine);
    AddModelParts();
    WeaponCoopController::SetWeaponAni(player, spine);
}

void IceGunCoopController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { AddModelParts(); }

void IceGunCoopController::GunOn() {
    // Works on the parts gathered by AddModelParts, so it shows nothing if neither clip setup has
    // run yet.
    SetRenderers(rend_obj_list, true);
    OnWeaponEquip();
}

void IceGunCoopController::GunOff() { SetRenderers(rend_obj_list, false); }

void IceGunCoopController::FireUpdate(PlayerController* player, float deltaTime) {
    if (is_inited) WeaponCoopController::FireUpdate(player, deltaTime);
}

bool IceGunCoopController::OnReadyFire(PlayerController* player, float deltaTime) {
    // A new burst disarms a shot that CheckHit never used up, so it cannot go off during the new
    // ready phase.
    if (ready_fire == FireReady::None) fireable = false;
    return WeaponCoopController::OnReadyFire(player, deltaTime);
}

void IceGunCoopController::Fire(PlayerController* player, float deltaTime) {
    if (!is_inited || !OnReadyFire(player, deltaTime)) return;
    WeaponCoopController::Fire(player, deltaTime);
    // Arms the spray for CheckHit, which plays it once and clears the flag.
    fireable = true;
    if (player) PlayFireStateClip(*player);
}

void IceGunCoopController::CheckHit(PlayerController* player) {
    // A null player is allowed here: the spray and its sound still play, and only the after-fire
    // permission is skipped. No target is looked for, so this method is effect only.
    if (!is_inited || !fireable) return;
    fireable = false;
    if (fire_line && fire_ori) {
        // The spray starts 1.2 ahead of the muzzle along its forward axis: a muzzle at z = 3
        // facing +z puts it at z = 4.2. It has no parent, so it is placed anew for each shot.
        fire_line->transform->SetPositionAndRotation(fire_ori->Position() + fire_ori->Forward() * 1.2f,
                                                     fire_ori->Rotation());
        Particles(fire_line.Get(), true);
        if (eff_audio) eff_audio->PlayEffect();
    }
    if (player) player->SetCouldEnterAfterFire(true);
}
