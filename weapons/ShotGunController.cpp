/*
 * Resolves a shotgun blast as one area test instead of separate pellets. Fire waits for
 * OnReadyFire, then starts the clip and sets `fireable`; CheckHit consumes the flag at the attack
 * frame, spends ammunition, plays the effects and damages the enemies and wood boxes that lie in
 * the wedge, within range and not behind a wall. The crosshair ray cast at the end only places a
 * spark and hurts nothing.
 */
#include "weapons/ShotGunController.h"

#include <cmath>

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "data/WeaponData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "weapons/BlastReach.h"
#include "weapons/WeaponAim.h"
#include "weapons/RPGController.h"

ENGINE_DEFINE_COMPONENT(ShotGunController) {}

namespace {

void Particles(engine::GameObject* obj, bool play) {
    if (!obj) return;
    for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        p->Stop();
        if (play) p->Play();
    }
}

// Only these layers give cover. Enemies and boxes are not among them, so a target standing behind
// another one is hit as well.
constexpr int kShieldMask =
    PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);

} // namespace

bool ShotGunController::InWedge(const engine::Vector3& local) {
    // Works in the player's local space and ignores height. A target counts when its forward
    // distance divided by its sideways distance exceeds kWedgeSlope, so a larger slope means a
    // narrower wedge: at x = 2, z = 3 the ratio is 1.5. The x == 0 test keeps a target dead ahead
    // from dividing by zero.
    if (local.z <= 0) return false;
    return local.x == 0 || std::fabs(local.z / local.x) > kWedgeSlope;
}

void ShotGunController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::ShotGun;
}

void ShotGunController::Start() {
    engine::World* world = game_object->GetWorld();
    if (engine::Transform* t = transform->Find("fire_ori")) fire_ori = t;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find fire_ori!");
    if (engine::Transform* t = transform->Find("bullet_eff_ori")) bullet_eff_ori = t;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find bullet_eff_ori!");
    auto accessory = [&](size_t i) { return Accessory && Accessory->size() > i ? (*Accessory)[i] : std::string(); };
    // The flash is a child of the muzzle and follows it, so it needs fire_ori and CheckHit only
    // has to play it.
    if (const std::string flash = accessory(0); !flash.empty() && fire_ori) {
        if (engine::GameObject* obj = world->Instantiate(flash, fire_ori.Get())) {
            obj->transform->SetLocalPosition({0, 0, 0});
            obj->transform->SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
            Particles(obj, false);
            fire_spark = obj;
        }
    }
    if (const std::string spark = accessory(1); !spark.empty())
        if (ObjectPool* pool = ObjectPool::CreatePool("HitSpark", spark, 3, 0.6f)) hit_spark = pool->game_object;
    if (const std::string line = accessory(2); !line.empty()) {
        // Created without a parent, so CheckHit moves it to the muzzle before each play.
        if (engine::GameObject* obj = world->Instantiate(line)) {
            obj->transform->SetLocalPosition({0, 0, 0});
            obj->transform->SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
            Particles(obj, false);
            fire_line = obj;
        }
    }
    ready_fire_time = 0.3f;
}

void ShotGunController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    ANI_FIRE_READY = "W1200_UpperBody_FireReady";
    ANI_IDLE_RUN = "W1200_UpperBody_Run01";
    ANI_IDLE_SHOOT = "W1200_UpperBody_Idle01";
    ANI_RELOAD = "W1200_UpperBody_Reload01";
    ANI_SHIFT_WEAPON = "W1200_UpperBody_Shiftweapon01";
    ANI_IDLE_DOWN = "W1200_LowerBody_Idle01";
    ANI_SHOOT_DOWN = "W1200_LowerBody_Shooting01";
    ANI_RELOAD_DOWN = "W1200_LowerBody_Reload01";
    if (auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr; anim && spine) {
        // Both shooting clips are listed by their own names because ANI_SHOOT is chosen further
        // down. A clip the player's animation lacks is skipped.
        for (const std::string* clip :
             {&ANI_IDLE_RUN, &ANI_IDLE_SHOOT, &ani_shoot01, &ani_shoot02, &ANI_RELOAD, &ANI_SHIFT_WEAPON})
            if (engine::AnimationState* s = anim->GetState(*clip)) s->AddMixingTransform(spine);
    }
    // Any other weapon name, or missing data, matches neither branch and leaves ANI_SHOOT,
    // ANI_SHOOT_DOWN and render_obj as they were.
    const std::string name = weapon_data ? weapon_data->weapon_name : std::string();
    if (name == "Winchester1200") {
        ANI_SHOOT = ani_shoot01;
        ANI_SHOOT_DOWN = ani_shoot01_down;
        SetShopWeaponAni(player, spine);
    } else if (name == "Xm1014" || name == "XM12") {
        ANI_SHOOT = ani_shoot02;
        ANI_SHOOT_DOWN = ani_shoot02_down;
        render_obj = game_object;
    }
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    WeaponController::SetWeaponAni(player, spine);
}

void ShotGunController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) {
    engine::Transform* w1200 = weapon_data && weapon_data->weapon_name == "Winchester1200" ? transform->Find("W1200") : nullptr;
    // Falls back to the whole weapon object when the "W1200" child is absent, so render_obj is set
    // either way.
    render_obj = w1200 ? w1200->game_object : game_object;
}

void ShotGunController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomIn(deltaTime);
    WeaponController::FireUpdate(player, deltaTime);
}

bool ShotGunController::OnReadyFire(PlayerController* player, float deltaTime) {
    // A new burst drops a shot whose attack frame never came.
    if (ready_fire == FireReady::None) fireable = false;
    return WeaponController::OnReadyFire(player, deltaTime);
}

void ShotGunController::Fire(PlayerController* player, float deltaTime) {
    // OnReadyFire stands first in the condition so that it runs on every call, even when the
    // weapon then cannot fire.
    if (!OnReadyFire(player, deltaTime) || !weapon_data || !weapon_data->EnableFire()) return;
    WeaponController::Fire(player, deltaTime);
    fireable = true;
    if (!player) return;
    PlayFireStateClip(*player);
}

void ShotGunController::CheckHit(PlayerController* player) {
    if (!fireable) return;
    // Cleared at once so that one Fire gives one blast. Ammunition and muzzle effects follow even
    // without a player; damage, spark and cartridge need one.
    fireable = false;
    if (weapon_data) weapon_data->OnFire();
    Particles(fire_spark.Get(), true);
    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    if (fire_line) {
        fire_line->transform->SetPosition(muzzle.Position());
        fire_line->transform->SetRotation(muzzle.Rotation());
        Particles(fire_line.Get(), true);
    }
    if (!player) return;
    player->could_enter_after_fire = true;
    const WeaponConfig* row = weapon_data ? weapon_data->config.get() : nullptr;
    weapon_aim::Stretch(row ? row->recoil : 0);

    GameSceneController* scene = GameSceneController::Instance();
    const float damage = GetDamageValWithAvatar(player->ComboDamageRatio(), player->avatar_data);
    const float range = weapon_data ? weapon_data->range_val : 0;
    const engine::Vector3 me = player->centroid();
    // In the wedge, in range and with no wall on the ray from `from` along the player's line.
    auto reached = [&](const engine::Vector3& target, const engine::Vector3& from) {
        // Distance and direction are measured from the player's centroid for both kinds of target;
        // only the start of the cover ray differs.
        const float distance = engine::Vec::Magnitude(target - me);
        // The limit is exclusive: with a range of 5, a target at 4.9 passes and one at 5 does not.
        // Without weapon data the range is 0 and nothing is reached.
        if (!InWedge(player->transform->InverseTransformPoint(target)) || !(distance < range)) return false;
        return !engine::Physics::Raycast(from, engine::Vec::Normalized(target - me), distance, kShieldMask);
    };
    if (scene) {
        // Targets are gathered before any is hit, because OnHit may change Enemy_Set while it is
        // being walked. The handles are resolved again in the second loop, in case one hit removes
        // another target.
        std::vector<engine::Handle<ObjectController>> enemies;
        for (const auto& [id, enemy] : scene->Enemy_Set)
            if (enemy && reached(enemy->centroid(), me)) enemies.emplace_back(enemy);
        bool hit_enemy = false;
        for (const auto& h : enemies) {
            if (ObjectController* enemy = h.Get()) {
                enemy->OnHit(damage, this, player, enemy->centroid(), engine::Vec::Normalized(me - enemy->centroid()));
                hit_enemy = true;
            }
        }
        // Added once however many enemies were hit; boxes add nothing here.
        if (hit_enemy && row) player->AddComboValue(row->combo_base);
        // Boxes are tested from the muzzle: a low wall before the player's chest does not cover them.
        std::vector<engine::Handle<ObjectController>> boxes;
        for (const auto& entry : scene->wood_box_list) {
            engine::GameObject* obj = entry.Get();
            auto* box = obj ? dynamic_cast<ObjectController*>(obj->GetComponent("WoodBoxController")) : nullptr;
            if (box && reached(box->centroid(), muzzle.Position())) boxes.emplace_back(box);
        }
        for (const auto& h : boxes)
            if (ObjectController* box = h.Get())
                box->OnHit(damage, this, player, box->centroid(), engine::Vec::Normalized(me - box->centroid()));
    }

    // Cast independently of the damage above, so a spark can appear on a wall when no target was
    // hit.
    const weapon_aim::AimRay ray = weapon_aim::Aim(weapon_aim::FireOffset());
    constexpr int spark_mask =
        PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::DYNAMIC_SCENE,
                           PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);
    engine::RaycastHit hit;
    // The mask leaves out ENEMY and WOOD_BOX, so the ray passes through them and marks the surface
    // behind.
    if (ray.valid && engine::Physics::Raycast(ray.origin, ray.dir, hit, kSparkReach, spark_mask))
        weapon_aim::TakeFrom(hit_spark.Get(), hit.point, engine::Quaternion{1, 0, 0, 0});
    // The cartridge is ejected for each blast, whether or not anything was hit.
    if (scene && bullet_eff_ori)
        weapon_aim::TakeFrom(scene->shotgun_cartridge_pool.Get(), bullet_eff_ori->Position(), bullet_eff_ori->Rotation());
}
