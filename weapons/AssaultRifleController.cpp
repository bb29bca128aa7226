/*
 * Drives automatic guns through two controllers, one built on WeaponController and one on its
 * co-op counterpart, which share a table of animation clips chosen by weapon name. Start looks up
 * the muzzle and ejector parts and makes the effect pools that Fire later draws from. A shot
 * restarts the shooting clip, shows a muzzle spark, casts a ray, applies the hit and takes a
 * cartridge from the scene's pool. OnDestroy gives up the pools, including those that do not hang
 * below the weapon.
 */
#include "weapons/AssaultRifleController.h"

#include <array>

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "weapons/WeaponAim.h"

ENGINE_DEFINE_COMPONENT(AssaultRifleController) {}
ENGINE_DEFINE_COMPONENT(AssaultRifleCoopController) {}

namespace {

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

// The match is exact and case-sensitive. A name in neither list gives null, and ApplyClipNames
// then leaves the weapon's clip names as they were.
const ClipSet* ClipsOf(const std::string& weapon_name) {
    for (const char* n : {"AK47", "M16", "FN2000"})
        if (weapon_name == n) return &kRifleClips;
    for (const char* n : {"MP5", "Uzi", "P90"})
        if (weapon_name == n) return &kSmgClips;
    return nullptr;
}

// Holding the field as a member pointer lets Start and OnDestroy walk the same table. on_muzzle
// decides both the pool's parent and whether OnDestroy has to destroy it, so the two must agree.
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

// Gives null for an empty handle as well as for an object without the component. Callers test the
// result, because Start can leave a pool unmade.
ObjectPool* PoolOf(const engine::Handle<engine::GameObject>& pool) {
    return pool ? pool->GetComponent<ObjectPool>() : nullptr;
}

} // namespace

// Takes the weapon by its base type so that the co-op controller can use the same table.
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
    // Set after the base Awake, so that nothing the base does there can replace it.
    weapon_type = WeaponType::AssaultRifle;
}

void AssaultRifleController::Start() {
    const std::string type_name = "AssaultRifle";
    fire_ori = transform->FindDeep("fire_ori");
    // A missing part is logged but does not stop the weapon: Muzzle and Ejector fall back to the
    // weapon's own transform.
    if (!fire_ori) engine::Log::Error("weapon:", type_name, " can't find fire_ori!");
    bullet_eff_ori = transform->FindDeep("bullet_eff_ori");
    if (!bullet_eff_ori) engine::Log::Error("weapon:", type_name, " can't find bullet_eff_ori!");

    for (size_t i = 0; i < kPools.size(); ++i) {
        const PoolRow& row = kPools[i];
        // A missing template costs only its own effect. With two entries in Accessory, FireSpark
        // and HitSpark are made, while HitMetal and HitWood are logged and their fields stay
        // empty.
        if (!Accessory || Accessory->size() <= i || (*Accessory)[i].empty()) {
            engine::Log::Error("weapon:", game_object->name, " has no effect template ", i, " for ", row.name);
            continue;
        }
        // The spark pool hangs below the muzzle and moves with the gun; the hit pools get no
        // parent, so their effects do not follow the weapon.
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
        // The muzzle pool is left out because it belongs to the weapon's own hierarchy. Its handle
        // is still cleared below, like the others.
        if (!row.on_muzzle && pool && world) world->Destroy(pool.Get());
        pool = {};
    }
}

void AssaultRifleController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    // The clip names come first, so that whatever the later steps and the base class read from
    // them already belongs to this gun. Without weapon data the current names stay in use.
    if (weapon_data) ApplyClipNames(*this, weapon_data->weapon_name);
    MixUpperBodyClips(player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponController::SetWeaponAni(player, spine);
}

// The shop display needs only the object to render, so no clips are chosen or mixed.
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

void AssaultRifleController::Fire(PlayerController* player, float deltaTime) {
    // The order matters: OnFire is asked only once the gun is ready, so a call that comes too
    // early never reaches it. If either refuses, there is no animation, spark, ray or cartridge.
    if (!OnReadyFire(player, deltaTime)) return;
    if (!weapon_data || !weapon_data->OnFire()) return;
    WeaponController::Fire(player, deltaTime);
    if (player) {
        // ClampForever holds the last frame once the clip has ended, so the clip is stopped first
        // to let every shot play it from the start.
        AnimationUtil::Stop(player->game_object, ANI_SHOOT);
        AnimationUtil::PlayAnimate(player->game_object, ANI_SHOOT, engine::WrapMode::ClampForever);
        player->SetCouldEnterAfterFire(true);
    }
    if (ObjectPool* spark = PoolOf(fire_spark)) spark->CreateObject();

    const WeaponConfig* row = weapon_data->config.get();
    // Without a config row the shot is aimed with a recoil of 0.
    const weapon_aim::AimRay aim = weapon_aim::Aim(weapon_aim::FireOffsetAndStretch(row ? row->recoil : 0));
    engine::Transform* muzzle = Muzzle();
    if (aim.valid) {
        ray = {aim.origin, aim.dir};
        // Hits and damage need a player for the combo ratio and avatar data. Without one, a valid
        // aim still sets the ray and draws the tracer.
        if (player) {
            const std::vector<engine::RaycastHit> hits =
                engine::Physics::RaycastAll(aim.origin, aim.dir, weapon_aim::kCastLength, weapon_aim::RifleMask());
            if (const engine::RaycastHit* hit = weapon_aim::ChooseHit(hits, *player, player->transform->Position())) {
                const float damage = GetDamageValWithAvatar(player->ComboDamageRatio(), player->avatar_data);
                weapon_aim::ApplySurfaceRule(*hit, this, player, damage, aim,
                                             {hit_spark.Get(), hit_metal.Get(), hit_wood.Get()});
            }
        }
        // The tracer starts at the muzzle, although the cast above starts at the aim's own origin;
        // the visible line and the ray that finds the hit are separate.
        weapon_aim::Tracer(*muzzle, muzzle->Position(), aim.end);
    }
    // Outside the aim test, so a shot with no valid aim still ejects a cartridge.
    if (GameSceneController* scene = GameSceneController::Instance()) {
        engine::Transform* ejector = Ejector();
        weapon_aim::TakeFrom(scene->assault_cartridge_pool.Get(), ejector->Position(), ejector->Rotation());
    }
}

void AssaultRifleController::OnWeaponReload(PlayerController*) {
    // Only the muzzle spark is dealt with on reload; the hit pools are not touched.
    if (ObjectPool* spark = PoolOf(fire_spark)) spark->AutoDestructAll();
}

void AssaultRifleCoopController::Awake() {
    WeaponCoopController::Awake();
    weapon_type = WeaponType::AssaultRifle;
}

void AssaultRifleCoopController::Start() {
    fire_ori = FindPart("fire_ori", "fire_ori");
    bullet_eff_ori = FindPart("bullet_eff_ori", "bullet_eff_ori");
    // The result gates FireUpdate, Fire and OnWeaponReload, which do nothing while it is false.
    // The pool fields are listed in the same order here, in OnDestroy and in the BulletHit call;
    // keep the three lists alike.
    is_inited = MakeGunPools(fire_ori.Get(), {&fire_spark, &hit_spark, &hit_metal, &hit_wood});
}

void AssaultRifleCoopController::OnDestroy() { DestroyHitPools({&fire_spark, &hit_spark, &hit_metal, &hit_wood}); }

void AssaultRifleCoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    if (weapon_data) AssaultRifleController::ApplyClipNames(*this, weapon_data->weapon_name);
    MixUpperBodyClips(player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponCoopController::SetWeaponAni(player, spine);
}

void AssaultRifleCoopController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void AssaultRifleCoopController::FireUpdate(PlayerController* player, float deltaTime) {
    if (is_inited) WeaponCoopController::FireUpdate(player, deltaTime);
}

void AssaultRifleCoopController::Fire(PlayerController* player, float deltaTime) {
    // is_inited is tested first, so OnReadyFire is not called on a weapon whose setup failed.
    if (!is_inited || !OnReadyFire(player, deltaTime)) return;
    WeaponCoopController::Fire(player, deltaTime);
    // The base class has handled the shot by now, even without a player; everything below needs
    // one.
    if (!player) return;
    AnimationUtil::Stop(player->game_object, ANI_SHOOT);
    AnimationUtil::PlayAnimate(player->game_object, ANI_SHOOT, engine::WrapMode::ClampForever);
    player->SetCouldEnterAfterFire(true);
    if (ObjectPool* spark = PoolOf(fire_spark)) spark->CreateObject();

    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    // The co-op shot goes straight along the muzzle's forward axis, without the recoil offset that
    // the other controller passes to its aim.
    ray = {muzzle.Position(), muzzle.Forward()};
    // The tracer ends at the point that was hit, so a shot that hits nothing draws none. The
    // cartridge below is taken either way.
    if (const std::optional<engine::RaycastHit> hit = MuzzleHit(muzzle, *player)) {
        BulletHit(*hit, player, muzzle, {&fire_spark, &hit_spark, &hit_metal, &hit_wood}, false);
        Tracer(muzzle, hit->point);
    }
    if (GameSceneController* scene = GameSceneController::Instance()) {
        const engine::Transform& ejector = bullet_eff_ori ? *bullet_eff_ori.Get() : *transform;
        weapon_aim::TakeFrom(scene->assault_cartridge_pool.Get(), ejector.Position(), ejector.Rotation());
    }
}

void AssaultRifleCoopController::OnWeaponReload(PlayerController*) {
    if (!is_inited) return;
    if (ObjectPool* spark = PoolOf(fire_spark)) spark->AutoDestructAll();
}
