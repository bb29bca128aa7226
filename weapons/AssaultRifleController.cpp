#include "weapons/AssaultRifleController.h"

#include <array>

#include "audio/AnimationUtil.h"
#include "audio/EffectScripts.h"
#include "audio/ObjectPool.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "scene/GameSceneController.h"
#include "ui/ZUICamera.h"
#include "weapons/FireLineScript.h"

ENGINE_DEFINE_COMPONENT(AssaultRifleController) {}
ENGINE_DEFINE_COMPONENT(AssaultRifleCoopController) {}

namespace {

const engine::Quaternion kNoRotation(1, 0, 0, 0);

struct ClipSet {
    const char* idle_run;
    const char* idle_shoot;
    const char* shoot;
    const char* reload;
    const char* shift_weapon;
    const char* idle_down;
    const char* shoot_down;
    const char* reload_down;
    const char* fire_ready;
};

constexpr ClipSet kRifleClips{"AK_UpperBody_Run01",         "AK_UpperBody_Idle01",   "AK_UpperBody_Shooting01",
                              "AK_UpperBody_Reload01",      "AK_UpperBody_Shiftweapon01", "AK_LowerBody_Idle01",
                              "AK_LowerBody_Shooting01",    "AK_LowerBody_Reload01", "AK_UpperBody_FireReady"};
constexpr ClipSet kSmgClips{"MP5_UpperBody_Run01",      "MP5_UpperBody_Idle01",   "MP5_UpperBody_Shooting01",
                            "MP5_UpperBody_Reload01",   "MP5_UpperBody_Shiftweapon01", "MP5_LowerBody_Idle01",
                            "MP5_LowerBody_Shooting01", "MP5_LowerBody_Reload01", "MP5_UpperBody_FireReady"};

const ClipSet* ClipsOf(const std::string& weapon_name) {
    for (const char* n : {"AK47", "M16", "FN2000"})
        if (weapon_name == n) return &kRifleClips;
    for (const char* n : {"MP5", "Uzi", "P90"})
        if (weapon_name == n) return &kSmgClips;
    return nullptr;
}

struct PoolRow {
    engine::Handle<engine::GameObject> AssaultRifleController::*field;
    const char* name;
    float life;
    bool on_muzzle;
};

// In the order they are made; the template is the Accessory entry of the same position.
constexpr std::array<PoolRow, 4> kPools{{
    {&AssaultRifleController::fire_spark, "FireSpark", 0.1f, true},
    {&AssaultRifleController::hit_spark, "HitSpark", 0.9f, false},
    {&AssaultRifleController::hit_metal, "HitMetal", 0.9f, false},
    {&AssaultRifleController::hit_wood, "HitWood", 0.9f, false},
}};
constexpr int kPreMade = 3;

ObjectPool* PoolOf(const engine::Handle<engine::GameObject>& pool) {
    return pool ? pool->GetComponent<ObjectPool>() : nullptr;
}

void PlayTake(engine::GameObject* obj) {
    auto* anim = obj ? obj->GetComponent<engine::Animation>() : nullptr;
    if (!anim) return;
    if (engine::AnimationState* take = anim->GetState("Take 001")) {
        take->wrap_mode = engine::WrapMode::Once;
        anim->Play("Take 001");
    }
}

} // namespace

int AssaultRifleController::AimMask() {
    return PhysicsLayer::Mask(PhysicsLayer::ENEMY, PhysicsLayer::WALL, PhysicsLayer::FLOOR, PhysicsLayer::DYNAMIC_SCENE,
                              PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD,
                              PhysicsLayer::WOOD_BOX);
}

void AssaultRifleController::ApplyClipNames(WeaponController& w, const std::string& weapon_name) {
    const ClipSet* c = ClipsOf(weapon_name);
    if (!c) return;
    w.ANI_IDLE_RUN = c->idle_run;
    w.ANI_IDLE_SHOOT = c->idle_shoot;
    w.ANI_SHOOT = c->shoot;
    w.ANI_RELOAD = c->reload;
    w.ANI_SHIFT_WEAPON = c->shift_weapon;
    w.ANI_IDLE_DOWN = c->idle_down;
    w.ANI_SHOOT_DOWN = c->shoot_down;
    w.ANI_RELOAD_DOWN = c->reload_down;
    w.ANI_FIRE_READY = c->fire_ready;
}

void AssaultRifleController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::AssaultRifle;
}

void AssaultRifleController::Start() {
    const std::string type_name = "AssaultRifle";
    fire_ori = transform->FindDeep("fire_ori");
    if (!fire_ori) engine::Log::Error("weapon:", type_name, " can't find fire_ori!");
    bullet_eff_ori = transform->FindDeep("bullet_eff_ori");
    if (!bullet_eff_ori) engine::Log::Error("weapon:", type_name, " can't find bullet_eff_ori!");

    for (size_t i = 0; i < kPools.size(); ++i) {
        const PoolRow& row = kPools[i];
        if (!Accessory || Accessory->size() <= i || (*Accessory)[i].empty()) {
            engine::Log::Error("weapon:", game_object->name, " has no effect template ", i, " for ", row.name);
            continue;
        }
        engine::Transform* parent = row.on_muzzle ? Muzzle() : nullptr;
        if (ObjectPool* pool = ObjectPool::CreatePool(row.name, (*Accessory)[i], kPreMade, row.life, parent))
            this->*row.field = pool->game_object;
    }
}

void AssaultRifleController::OnDestroy() {
    // The hit pools sit at the world origin, outside the weapon's hierarchy.
    engine::World* world = game_object->GetWorld();
    for (const PoolRow& row : kPools) {
        engine::Handle<engine::GameObject>& pool = this->*row.field;
        if (!row.on_muzzle && pool && world) world->Destroy(pool.Get());
        pool = {};
    }
}

void AssaultRifleController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    if (weapon_data) ApplyClipNames(*this, weapon_data->weapon_name);
    MixUpperBodyClips(player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponController::SetWeaponAni(player, spine);
}

void AssaultRifleController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void AssaultRifleController::FireUpdate(PlayerController* player, float deltaTime) {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->main_camera) scene->main_camera->ZoomIn(deltaTime);
    WeaponController::FireUpdate(player, deltaTime);
}

engine::Transform* AssaultRifleController::Muzzle() const { return fire_ori ? fire_ori.Get() : transform; }

engine::Transform* AssaultRifleController::Ejector() const {
    return bullet_eff_ori ? bullet_eff_ori.Get() : transform;
}

engine::GameObject* AssaultRifleController::TakeAt(const engine::Handle<engine::GameObject>& pool,
                                                   const engine::Vector3& point) {
    ObjectPool* p = PoolOf(pool);
    return p ? p->CreateObject(point, kNoRotation) : nullptr;
}

bool AssaultRifleController::AimPoint(engine::Vector3& camera_pos, engine::Vector3& end) const {
    GameSceneController* scene = GameSceneController::Instance();
    const engine::Camera* view = scene && scene->main_camera ? scene->main_camera->GetComponent<engine::Camera>() : nullptr;
    if (!view) return false;
    // The crosshair's screen position, as the scene reports it: its centre seen by the UI camera,
    // the middle of the screen while there is no crosshair.
    engine::Vector3 sight{static_cast<float>(engine::Screen::Width()) * 0.5f,
                          static_cast<float>(engine::Screen::Height()) * 0.5f, 0};
    const engine::Camera* ui = scene->zui_camera ? scene->zui_camera->GetComponent<engine::Camera>() : nullptr;
    if (scene->SightBead && ui) sight = ui->WorldToScreenPoint(scene->SightBead->transform->Position());
    engine::Vector2 offset{0, 0};
    if (scene->SightBead) {
        offset = scene->SightBead->GetFireOffset();
        if (weapon_data && weapon_data->config) scene->SightBead->Stretch(weapon_data->config->recoil);
    }
    end = view->ScreenToWorldPoint({sight.x + offset.x, sight.y + offset.y, kAimDepth});
    camera_pos = view->transform->Position();
    return true;
}

const engine::RaycastHit* AssaultRifleController::ChooseHit(const std::vector<engine::RaycastHit>& hits,
                                                            const engine::Transform& player) {
    const engine::Vector3 origin = player.Position();
    const engine::RaycastHit* chosen = nullptr;
    float best = kAimRange * kAimRange;
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.collider) continue;
        // An enemy counts by where it stands, not where its collider was met.
        const bool enemy = hit.collider->game_object->Layer() == PhysicsLayer::ENEMY;
        const engine::Vector3 ref = enemy && hit.transform ? hit.transform->Position() : hit.point;
        if (player.InverseTransformPoint(ref).z <= 0) continue;
        const engine::Vector3 d = hit.point - origin;
        const float dist2 = glm::dot(d, d);
        if (dist2 < best) {
            best = dist2;
            chosen = &hit;
        }
    }
    return chosen;
}

void AssaultRifleController::Fire(PlayerController* player, float deltaTime) {
    if (!OnReadyFire(player, deltaTime)) return;
    if (!weapon_data || !weapon_data->OnFire()) return;
    WeaponController::Fire(player, deltaTime);
    if (player) {
        AnimationUtil::Stop(player->game_object, ANI_SHOOT);
        AnimationUtil::PlayAnimate(player->game_object, ANI_SHOOT, engine::WrapMode::ClampForever);
        player->SetCouldEnterAfterFire(true);
    }
    if (ObjectPool* spark = PoolOf(fire_spark)) spark->CreateObject();

    engine::Vector3 camera_pos{0}, end{0};
    const bool aimed = AimPoint(camera_pos, end);
    if (aimed) {
        const engine::Vector3 along = end - camera_pos;
        const float len = glm::length(along);
        ray = {camera_pos, len > 0 ? along / len : engine::Vector3(0, 0, 1)};
        if (player && len > 0) {
            const std::vector<engine::RaycastHit> hits =
                engine::Physics::RaycastAll(ray.origin, ray.direction, kAimRange, AimMask());
            if (const engine::RaycastHit* hit = ChooseHit(hits, *player->transform)) ApplySurfaceRule(player, *hit, end);
        }
    }

    engine::Transform* muzzle = Muzzle();
    GameSceneController* scene = GameSceneController::Instance();
    if (aimed && scene && scene->main_camera && scene->main_camera->target) {
        const engine::Vector3 target = scene->main_camera->target->transform->Position();
        if (muzzle->InverseTransformPoint(target).z > 1) {
            ObjectPool* lines = PoolOf(scene->fire_line_pool);
            const engine::Vector3 from = muzzle->Position();
            if (engine::GameObject* line = lines ? lines->CreateObject(from, kNoRotation) : nullptr) {
                if (auto* flight = line->GetComponent<FireLineScript>()) flight->Init(from, end);
            }
        }
    }
    if (ObjectPool* cases = scene ? PoolOf(scene->assault_cartridge_pool) : nullptr) {
        engine::Transform* ejector = Ejector();
        cases->CreateObject(ejector->Position(), ejector->Rotation());
    }
}

void AssaultRifleController::ApplySurfaceRule(PlayerController* player, const engine::RaycastHit& hit,
                                              const engine::Vector3& end) {
    engine::GameObject* obj = hit.collider->game_object;
    const float damage = player ? GetDamageValWithAvatar(player->ComboDamageRatio(), player->avatar_data) : 0;
    switch (obj->Layer()) {
    case PhysicsLayer::ENEMY:
        if (EnemyActor* enemy = EnemyActor::Of(obj->GetComponent<ObjectController>())) {
            enemy->OnHit(damage, this, player, hit.point, hit.normal);
            if (player && weapon_data && weapon_data->config) player->AddComboValue(weapon_data->config->combo_base);
        }
        break;
    case PhysicsLayer::WOOD_BOX:
        TakeAt(hit_wood, hit.point);
        if (auto* box = obj->GetComponent<ObjectController>()) box->OnHit(damage, this, player, hit.point, hit.normal);
        break;
    case PhysicsLayer::FLOOR:
    case PhysicsLayer::WALL: TakeAt(hit_spark, hit.point); break;
    case PhysicsLayer::WALL_METAL: TakeAt(hit_metal, hit.point); break;
    case PhysicsLayer::WALL_WOOD: TakeAt(hit_wood, hit.point); break;
    case PhysicsLayer::DYNAMIC_SCENE: {
        auto* body = obj->GetComponent<engine::Rigidbody>();
        if (!body) body = obj->AddComponent<engine::Rigidbody>();
        body->SetMass(5);
        body->SetDrag(1.5f);
        body->SetAngularDrag(1.5f);
        const engine::Vector3 push = end - ray.origin;
        const float len = glm::length(push);
        if (len > 0) body->AddForceAtPosition(push / len * 50.0f, hit.point, engine::ForceMode::Impulse);
        // Knocked loose, it now sparks like any wall.
        obj->SetLayer(PhysicsLayer::WALL);
        RemoveTimerScript::AddTo(obj, 3);
        break;
    }
    case PhysicsLayer::ANIMATION_SCENE:
        if (engine::Transform* parent = hit.collider->transform->Parent()) PlayTake(parent->game_object);
        break;
    default: break;
    }
}

void AssaultRifleController::OnWeaponReload(PlayerController*) {
    if (ObjectPool* spark = PoolOf(fire_spark)) spark->AutoDestructAll();
}

void AssaultRifleCoopController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::AssaultRifle;
}

void AssaultRifleCoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    if (weapon_data) AssaultRifleController::ApplyClipNames(*this, weapon_data->weapon_name);
    render_obj = game_object;
    WeaponController::SetWeaponAni(player, spine);
}
