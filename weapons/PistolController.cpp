/*
 * Splits a shot in two: Fire arms it and starts the flash and clips, and CheckHit later spends the
 * round, casts the ray and deals the blast. The fireable flag links the two, so one Fire yields at
 * most one shot. Start prepares what both rely on: the muzzle, the flash, the impact pools and the
 * blast radius. When one of these is missing, the shot still runs without it.
 */
#include "weapons/PistolController.h"

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "data/AvatarData.h"
#include "data/WeaponData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "weapons/WeaponAim.h"
#include "weapons/RPGController.h"

ENGINE_DEFINE_COMPONENT(PistolController) {
    b.Field("explode_radius", &PistolController::explode_radius);
}

void PistolController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::Pistol;
}

void PistolController::Start() {
    engine::World* world = game_object->GetWorld();
    if (engine::Transform* t = transform->Find("fire_ori")) fire_ori = t;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find fire_ori!");
    // Yields an empty string when the list is absent or too short, which the callers below take as
    // no effect.
    auto accessory = [&](size_t i) { return Accessory && Accessory->size() > i ? (*Accessory)[i] : std::string(); };
    if (const std::string flash = accessory(0); !flash.empty()) {
        if (engine::GameObject* obj = world->Instantiate(flash)) {
            obj_tem = obj;
            if (engine::Transform* spark = obj->transform->Find("PistolRifleSpark")) {
                fire_spark_obj = spark->game_object;
                // Silences the new flash so that it shows nothing until Fire plays it.
                for (auto* p : spark->game_object->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Stop();
            }
        }
    }
    // Pairs each handle with its pool name; the order matters, because entry i takes its path from
    // Accessory[i + 1], so HitSpark reads index 1 and HitWood index 3.
    const std::pair<engine::Handle<engine::GameObject> PistolController::*, const char*> pools[] = {
        {&PistolController::hit_spark, "HitSpark"}, {&PistolController::hit_metal, "HitMetal"},
        {&PistolController::hit_wood, "HitWood"}};
    for (size_t i = 0; i < std::size(pools); ++i) {
        const std::string path = accessory(i + 1);
        if (path.empty()) continue;
        if (ObjectPool* pool = ObjectPool::CreatePool(pools[i].second, path, 3, 0.9f)) this->*pools[i].first = pool->game_object;
    }
    // The configured range replaces whatever the registered field held, and a row without
    // explodeRange gives 0. Without Ex_conf the field keeps its earlier value, which is 0 by
    // default.
    if (weapon_data && weapon_data->config && weapon_data->config->Ex_conf)
        explode_radius = weapon_data->config->Ex_conf->GetOr("explodeRange", 0);
    else
        engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " has no explodeRange; its bullets burst on nothing");
}

void PistolController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    ANI_IDLE_RUN = "44 Magnum_Upperbody_Run01";
    ANI_IDLE_SHOOT = "44 Magnum_Upperbody_Idle01";
    ANI_SHOOT = "44 Magnum_Upperbody_Shooting01";
    ANI_RELOAD = "W1200_UpperBody_Reload01";
    ANI_SHIFT_WEAPON = "44 Magnum_Upperbody_ShiftWeapon01";
    ANI_IDLE_DOWN = "44 Magnum_Lowerbody_Idle01";
    ANI_SHOOT_DOWN = "44 Magnum_Lowerbody_Shooting01";
    MixUpperBodyClips(player, spine);
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponController::SetWeaponAni(player, spine);
}

void PistolController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void PistolController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomOut(deltaTime);
    WeaponController::FireUpdate(player, deltaTime);
}

void PistolController::Fire(PlayerController* player, float deltaTime) {
    // Refusing here leaves fireable untouched, so a shot already waiting for its attack frame is
    // still carried out.
    if (!weapon_data || !weapon_data->EnableFire()) return;
    WeaponController::Fire(player, deltaTime);
    fireable = true;
    if (!player) return;
    if (obj_tem) {
        // Falls back to the weapon's own transform when Start found no fire_ori.
        const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
        obj_tem->transform->SetPosition(muzzle.Position());
        obj_tem->transform->SetRotation(muzzle.Rotation());
        // Parenting the flash to the player after placing it makes it travel along with the
        // shooter while it plays.
        obj_tem->transform->SetParent(player->transform, true);
    }
    if (fire_spark_obj)
        for (auto* p : fire_spark_obj->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Play();
    PlayFireStateClip(*player);
    // The cowboy's cap is animated apart from the body, so it needs its own clip for each shot.
    if (player->avatar_data && player->avatar_data->avatar_type == AvatarType::Cowboy && player->cowboy_cap) {
        AnimationUtil::Stop(player->cowboy_cap.Get());
        AnimationUtil::PlayAnimate(player->cowboy_cap.Get(), "Magnum_Shooting01", engine::WrapMode::Once);
    }
}

void PistolController::CheckHit(PlayerController* player) {
    if (!fireable) return;
    // Cleared before anything else, so a second attack frame without a new Fire does nothing.
    fireable = false;
    // The round is accounted for here and not in Fire, and before the player check, so it is spent
    // even when there is no player.
    if (weapon_data) weapon_data->OnFire();
    if (!player) return;
    player->could_enter_after_fire = true;
    const WeaponConfig* row = weapon_data ? weapon_data->config.get() : nullptr;
    const weapon_aim::AimRay ray = weapon_aim::Aim(weapon_aim::FireOffsetAndStretch(row ? row->recoil : 0));
    const engine::Vector3 muzzle = fire_ori ? fire_ori->Position() : transform->Position();
    GameSceneController* scene = GameSceneController::Instance();
    if (ray.valid) {
        // Adding the NPC layer to the rifle mask is what lets friendly characters stop the bullet.
        const int mask = weapon_aim::RifleMask() | PhysicsLayer::Mask(PhysicsLayer::NPC);
        const std::vector<engine::RaycastHit> hits =
            engine::Physics::RaycastAll(ray.origin, ray.dir, weapon_aim::kCastLength, mask);
        if (const engine::RaycastHit* hit = weapon_aim::ChooseHit(hits, *player, muzzle); hit && scene) {
            const engine::Vector3 point = hit->point;
            weapon_aim::TakeFrom(scene->boom_s_pool.Get(), point, engine::Quaternion{1, 0, 0, 0});
            // Worked out once, so every target of this blast takes the same damage whatever its
            // distance.
            const float damage = GetDamageValWithAvatar(player->ComboDamageRatio(), player->avatar_data);
            // Comparing squares spares a root per target: with a radius of 3 the limit is 9, so a
            // centre exactly 3 units away is spared. A radius of 0 reaches nobody.
            const float r2 = explode_radius * explode_radius;
            // The blast reaches through walls: only the distance counts.
            std::vector<engine::Handle<ObjectController>> targets;
            for (const auto& [id, enemy] : scene->Enemy_Set)
                if (enemy && engine::Vec::SqrMagnitude(enemy->centroid() - point) < r2) targets.emplace_back(enemy);
            for (const auto& entry : scene->wood_box_list) {
                engine::GameObject* obj = entry.Get();
                // Entries that are gone or carry no such component give null and are passed over.
                auto* box = obj ? dynamic_cast<ObjectController*>(obj->GetComponent("WoodBoxController")) : nullptr;
                if (box && engine::Vec::SqrMagnitude(box->centroid() - point) < r2) targets.emplace_back(box);
            }
            bool hurt = false;
            for (const auto& h : targets) {
                if (ObjectController* target = h.Get()) {
                    // The last argument points from the target's centre back to the burst.
                    target->OnHit(damage, this, player, target->centroid(), point - target->centroid());
                    hurt = true;
                }
            }
            weapon_aim::ApplySurfaceRule(*hit, this, player, damage, ray,
                                      {hit_spark.Get(), hit_metal.Get(), hit_wood.Get()}, true);
            // One reward per shot, not per target, and only when the blast reached an enemy or a
            // box.
            if (hurt && row) player->AddComboValue(row->combo_base);
        }
    }
    // Drawn outside the hit branch, so a shot that strikes nothing still leaves a tracer.
    if (ray.valid) weapon_aim::Tracer(*player->transform, muzzle, ray.end);
}
