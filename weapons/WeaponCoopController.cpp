/*
 * Shows a teammate's weapon on this device: it finds the model's parts, builds effects and pools,
 * casts the muzzle ray and launches projectiles, with damage 0. Set-up comes first: AccessoryAt
 * and ExValue fetch what a kind needs and log what is missing, and MakeGunPools or
 * SetUpSmokeLauncher tell whether it succeeded. The weapon's type, data and accessory list must be
 * in place by then. A bullet's hit is found by MuzzleHit and shown by BulletHit; a projectile goes
 * through LaunchTowards to LaunchProjectile. The choice of hit and the prop reactions are shared
 * with the local weapons through weapon_aim.
 */
#include "weapons/WeaponCoopController.h"

#include "audio/ObjectPool.h"
#include "data/WeaponData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "player/EnemyActor.h"
#include "player/ObjectController.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "weapons/FireLineScript.h"
#include "weapons/ProjectileController.h"
#include "weapons/RPGController.h"
#include "weapons/WeaponAim.h"

ENGINE_DEFINE_COMPONENT(WeaponCoopController) {}

const char* WeaponCoopController::TypeName() const { return WeaponTypeName(weapon_type); }

engine::Transform* WeaponCoopController::FindPart(const char* path, const char* name) const {
    engine::Transform* t = transform->Find(path);
    if (!t) engine::Log::Error("weapon:", TypeName(), " can't find ", name, "!");
    return t;
}

std::optional<std::string> WeaponCoopController::AccessoryAt(size_t index) const {
    // The size is tested before the entry is read; a null list, a short one and an empty path all
    // end in the same log line and no value.
    if (Accessory && Accessory->size() > index && !(*Accessory)[index].empty()) return (*Accessory)[index];
    engine::Log::Error("weapon:", TypeName(), " ", game_object->name, " has no accessory ", index,
                       "; the replica stays unarmed");
    return std::nullopt;
}

std::optional<float> WeaponCoopController::ExValue(const char* key) const {
    const WeaponConfig* row = weapon_data ? weapon_data->config.get() : nullptr;
    if (row && row->Ex_conf) {
        if (std::optional<float> v = row->Ex_conf->Get(key)) return v;
    }
    engine::Log::Error("weapon:", TypeName(), " has no ", key, "; the replica stays unarmed");
    return std::nullopt;
}

engine::GameObject* WeaponCoopController::MakeEffect(const std::string& path, engine::Transform* parent) const {
    engine::World* world = game_object->GetWorld();
    engine::GameObject* obj = world ? world->Instantiate(path, parent) : nullptr;
    if (!obj) return nullptr;
    if (parent) {
        obj->transform->SetLocalPosition({0, 0, 0});
        obj->transform->SetLocalRotation({1, 0, 0, 0});
    } else {
        obj->transform->SetPositionAndRotation({0, 0, 0}, {1, 0, 0, 0});
    }
    // Stopped at once, so that an effect whose particles start by themselves waits until Particles
    // is called with play set.
    Particles(obj, false);
    return obj;
}

void WeaponCoopController::Particles(engine::GameObject* obj, bool play) {
    if (!obj) return;
    for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        p->Stop();
        if (play) p->Play();
    }
}

void WeaponCoopController::HitWithNoDamage(ObjectController* target, PlayerController* mate,
                                           const engine::Vector3& point, const engine::Vector3& normal) {
    // The damage goes through this class's override, which answers 0 whatever it is given, so the
    // 1 has no effect.
    if (target) target->OnHit(GetDamageValWithAvatar(1, nullptr), this, mate, point, normal);
}

std::optional<engine::RaycastHit> WeaponCoopController::MuzzleHit(const engine::Transform& muzzle,
                                                                  PlayerController& mate) const {
    const std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(muzzle.Position(), muzzle.Forward(), kCastLength, weapon_aim::RifleMask());
    // Nearness is measured from the teammate, not from the muzzle where the ray starts.
    const engine::RaycastHit* chosen = weapon_aim::ChooseHit(hits, mate, mate.transform->Position());
    if (!chosen) return std::nullopt;
    // Copied out because `chosen` points into the local `hits`, which ends here.
    return *chosen;
}

void WeaponCoopController::KnockAlongMuzzle(engine::GameObject* prop, const engine::Transform& muzzle,
                                            const engine::Vector3& at) {
    weapon_aim::KnockProp(prop, engine::Vec::Normalized(muzzle.Forward()) * kPropImpulse, at);
}

void WeaponCoopController::Tracer(const engine::Transform& muzzle, const engine::Vector3& end) {
    GameSceneController* scene = GameSceneController::Instance();
    engine::GameObject* line =
        scene ? weapon_aim::TakeFrom(scene->fire_line_pool.Get(), muzzle.Position(), engine::Quaternion{1, 0, 0, 0})
              : nullptr;
    if (auto* script = line ? line->GetComponent<FireLineScript>() : nullptr) script->Init(muzzle.Position(), end);
}

bool WeaponCoopController::MakeGunPools(engine::Transform* muzzle, const PoolFields& pools) const {
    struct Row {
        const char* name;
        float life;
        bool on_muzzle;
    };
    static constexpr Row kRows[] = {
        {"FireSpark", 0.1f, true}, {"HitSpark", 0.9f, false}, {"HitMetal", 0.9f, false}, {"HitWood", 0.9f, false}};
    for (size_t i = 0; i < pools.size(); ++i) {
        const std::optional<std::string> path = AccessoryAt(i);
        if (!path) return false;
        // Only the flash hangs under the muzzle, or under the weapon when there is none; the other
        // three get no parent and so do not move with the weapon.
        ObjectPool* pool = ObjectPool::CreatePool(kRows[i].name, *path, 3, kRows[i].life,
                                                  kRows[i].on_muzzle ? (muzzle ? muzzle : transform) : nullptr);
        // Pools made before a failure stay in their fields, where DestroyHitPools can still find
        // them.
        if (!pool) return false;
        *pools[i] = pool->game_object;
    }
    return true;
}

void WeaponCoopController::DestroyHitPools(const PoolFields& pools) const {
    engine::World* world = game_object->GetWorld();
    // Starts at 1: the flash pool at 0 hangs under the weapon and goes with it, while the three
    // free pools would outlive it.
    for (size_t i = 1; i < pools.size(); ++i) {
        if (world && *pools[i]) world->Destroy(pools[i]->Get());
        *pools[i] = {};
    }
}

void WeaponCoopController::BulletHit(const engine::RaycastHit& hit, PlayerController* mate,
                                     const engine::Transform& muzzle, const PoolFields& pools, bool box_reacts) {
    if (!hit.collider) return;
    engine::GameObject* obj = hit.collider->game_object;
    const engine::Quaternion none{1, 0, 0, 0};
    // The pool indices below follow kRows: 1 is the spark, 2 metal, 3 wood; 0, the flash, is no
    // hit effect.
    switch (obj->Layer()) {
    case PhysicsLayer::ENEMY:
        if (EnemyActor* enemy = weapon_aim::EnemyOf(obj)) HitWithNoDamage(enemy, mate, hit.point, hit.normal);
        break;
    case PhysicsLayer::WOOD_BOX:
        weapon_aim::TakeFrom(pools[3]->Get(), hit.point, none);
        if (box_reacts) HitWithNoDamage(weapon_aim::WoodBoxOf(obj), mate, hit.point, hit.normal);
        break;
    case PhysicsLayer::FLOOR:
    case PhysicsLayer::WALL: weapon_aim::TakeFrom(pools[1]->Get(), hit.point, none); break;
    case PhysicsLayer::WALL_METAL: weapon_aim::TakeFrom(pools[2]->Get(), hit.point, none); break;
    case PhysicsLayer::WALL_WOOD: weapon_aim::TakeFrom(pools[3]->Get(), hit.point, none); break;
    case PhysicsLayer::DYNAMIC_SCENE: KnockAlongMuzzle(obj, muzzle, hit.point); break;
    case PhysicsLayer::ANIMATION_SCENE: weapon_aim::PlayPropClip(hit.collider); break;
    default: break;
    }
}

engine::Vector3 WeaponCoopController::DirectionTo(const engine::Transform& muzzle, const engine::Vector3& point) {
    const engine::Vector3 to = point - muzzle.Position();
    const float len = glm::length(to);
    // A point at the muzzle gives no direction: the muzzle's own.
    if (!(len > 1e-4f)) return engine::Vec::Normalized(muzzle.Forward());
    // From a muzzle at (0, 1, 0) to a point at (3, 1, 4) the difference (3, 0, 4) has length 5,
    // giving (0.6, 0, 0.8).
    return to / len;
}

ProjectileController* WeaponCoopController::LaunchProjectile(const std::string& path, PlayerController* mate,
                                                             const engine::Vector3& from, engine::Vector3 dir,
                                                             float speed, float life, float radius,
                                                             const engine::Transform* muzzle) {
    // 1e-8 is the square of the 1e-4 length limit in DirectionTo. The negated test also catches
    // NaN, which a plain <= would let through.
    if (!(glm::dot(dir, dir) > 1e-8f)) dir = muzzle ? muzzle->Forward() : transform->Forward();
    dir = engine::Vec::Normalized(dir);
    engine::World* world = game_object->GetWorld();
    engine::GameObject* obj = world ? world->Instantiate(path, from, engine::Quat::LookRotation(dir)) : nullptr;
    auto* projectile = obj ? obj->GetComponent<ProjectileController>() : nullptr;
    if (!projectile) {
        engine::Log::Error("weapon:", TypeName(), " has no projectile template carrying a projectile (", path, ")");
        // The copy is of no use without its component, and as null is returned no caller could
        // remove it.
        if (obj) world->Destroy(obj);
        return nullptr;
    }
    // Filled in after Instantiate, so projectile code that runs during creation does not see these
    // values yet.
    projectile->launch_dir = dir;
    projectile->fly_speed = speed;
    projectile->explode_radius = radius;
    projectile->life = life;
    projectile->damage = 0;
    projectile->object_controller = mate;
    projectile->weapon_controller = this;
    return projectile;
}

void WeaponCoopController::LaunchTowards(PlayerController* mate, const engine::Transform& muzzle,
                                         const engine::Vector3& target, float radius,
                                         engine::Handle<ProjectileController>& last) {
    const std::optional<std::string> path = AccessoryAt(0);
    if (!path) return;
    // The copy starts at the weapon's body but takes its direction from the muzzle, so it sets off
    // parallel to the line from muzzle to target, shifted by the gap between body and muzzle.
    // `last` keeps its old value when nothing was launched.
    if (ProjectileController* p =
            LaunchProjectile(*path, mate, transform->Position(), DirectionTo(muzzle, target), 30, 3, radius, &muzzle))
        last = p;
}

bool WeaponCoopController::SetUpSmokeLauncher(engine::Handle<engine::Transform>& muzzle,
                                              engine::Handle<engine::GameObject>& smoke, float& radius) {
    muzzle = FindPart("fire_ori", "fire_ori");
    if (!AccessoryAt(0)) return false;
    const std::optional<std::string> smoke_path = AccessoryAt(1);
    if (!smoke_path) return false;
    // Without a muzzle the smoke hangs from the weapon itself and the set-up goes on.
    smoke = MakeEffect(*smoke_path, muzzle ? muzzle.Get() : transform);
    const std::optional<float> blast = ExValue("explodeRange");
    if (!blast) return false;
    // Written last, so a failed set-up leaves the caller's radius as it was.
    radius = *blast;
    return true;
}
