/*
 * Takes a launcher shot from trigger to blast in two stages. Fire starts the clips and sets
 * `fireable`; CheckHit consumes that flag at the attack frame, spends the ammunition and has
 * Release aim, create and arm a projectile. From then on the projectile carries its own damage,
 * radius and life, plus handles to its shooter and weapon that are tested again at impact. The
 * static helpers work on the weapon they are given rather than on an RPGController, so other
 * launchers can call them.
 */
#include "weapons/RPGController.h"

#include "audio/AnimationUtil.h"
#include "audio/EffectScripts.h"
#include "coop/ZNetConnection.h"
#include "data/AvatarData.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "net/NetDataObject.h"
#include "net/ZNetObject.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "scene/GameSceneController.h"
#include "weapons/BlastReach.h"
#include "weapons/MinesController.h"
#include "weapons/WeaponAim.h"

ENGINE_DEFINE_COMPONENT(RPGController) {
    b.Field("explode_radius", &RPGController::explode_radius);
}

ENGINE_DEFINE_COMPONENT(RPGProjectile) {}

// The table is indexed by the enum's numeric value, so its order must follow WeaponType exactly.
// It holds 21 names: value 3 gives "RocketLauncher", 20 gives "Gun_Count", and 21 or a negative
// value gives "Unknown".
const char* WeaponTypeName(WeaponType type) {
    static constexpr const char* kNames[] = {
        "NoGun", "AssaultRifle", "ShotGun", "RocketLauncher", "MachineGun", "Laser", "PGM",
        "Gatling", "Saw", "Baseball", "M32", "NurseSaliva", "Sword", "Pistol",
        "Mines", "Flame", "Medicine", "Shield", "IonCannon", "IceGun", "Gun_Count",
    };
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? kNames[i] : "Unknown";
}

namespace {

void ParticlesOf(engine::GameObject* obj, bool play) {
    if (!obj) return;
    for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Stopping comes first in both cases, so a replay begins from a stopped system even if the
        // previous shot's effect is still running.
        p->Stop();
        if (play) p->Play();
    }
}

} // namespace

// The crosshair aim ------------------------------------------------------------------------------

RPGController::Aim RPGController::CrosshairAim(const engine::Transform& muzzle) {
    // Two lines are involved: the ray from the eye picks the point, and the direction then runs
    // from the muzzle to that point, so the shot meets the crosshair although it starts elsewhere.
    // With the muzzle at the origin facing +z and a hit at (3, 0, 4), the length is 5 and the
    // direction (0.6, 0, 0.8).
    Aim aim;
    const engine::Vector3 m = muzzle.Position();
    engine::Vector3 eye{0}, far{0};
    if (!weapon_aim::CrosshairPoint({0, 0}, kAimDistance, eye, far)) {
        // Nothing to aim through: straight out of the muzzle.
        aim.dir = muzzle.Forward();
        // The point is filled in on this path too, because CheckHit broadcasts it however the aim
        // was found.
        aim.point = m + aim.dir * kAimDistance;
        return aim;
    }
    // PLAYER is not in the mask, so the ray from the camera cannot stop on the avatar standing in
    // front of it.
    constexpr int mask = PhysicsLayer::Mask(PhysicsLayer::NPC, PhysicsLayer::ENEMY, PhysicsLayer::WALL,
                                            PhysicsLayer::FLOOR, PhysicsLayer::DYNAMIC_SCENE,
                                            PhysicsLayer::ANIMATION_SCENE, PhysicsLayer::WALL_METAL,
                                            PhysicsLayer::WALL_WOOD, PhysicsLayer::WOOD_BOX);
    engine::RaycastHit hit;
    aim.point = engine::Physics::Raycast(eye, engine::Vec::Normalized(far - eye), hit, kAimDistance, mask) ? hit.point : far;
    // The ray may stop on a wall between camera and avatar: then the shot leaves straight ahead.
    if (muzzle.InverseTransformPoint(aim.point).z <= 0) aim.dir = muzzle.Forward();
    else aim.dir = engine::Vec::Normalized(aim.point - m);
    return aim;
}

// The launcher ----------------------------------------------------------------------------------

void RPGController::Awake() {
    WeaponController::Awake();
    // Set after the base Awake so that this value stands, and before the lookup below, whose error
    // line prints it.
    weapon_type = WeaponType::RocketLauncher;
    if (engine::Transform* t = transform->Find("Projectile_RPG")) projectile = t->game_object;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find Projectile_RPG!");
}

void RPGController::Start() {
    WeaponController::Start();
    engine::World* world = game_object->GetWorld();
    if (engine::Transform* t = transform->Find("fire_ori")) fire_ori = t;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find fire_ori!");
    // A missing or short accessory list yields an empty string, which skips that effect instead of
    // reading out of range. Entry 1 is the line and entry 2 the smoke; entry 0 is the projectile
    // template that Release reads.
    auto accessory = [&](size_t i) { return Accessory && Accessory->size() > i ? (*Accessory)[i] : std::string(); };
    if (const std::string line = accessory(1); !line.empty() && fire_ori) {
        if (engine::GameObject* obj = world->Instantiate(line, fire_ori.Get())) {
            obj->transform->SetLocalPosition({0, 0, 0});
            obj->transform->SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
            ParticlesOf(obj, false);
            fire_line_obj = obj;
        }
    }
    if (const std::string smoke = accessory(2); !smoke.empty()) {
        // The smoke gets no parent, unlike the line under the muzzle. CheckHit places it at each
        // shot, and it then stays there while the launcher moves on.
        if (engine::GameObject* obj = world->Instantiate(smoke)) {
            ParticlesOf(obj, false);
            fire_smoke_obj = obj;
        }
    }
    // The configured value replaces the field's, and a config without explodeRange gives radius 0.
    // With no Ex_conf the field keeps its value.
    if (weapon_data && weapon_data->config && weapon_data->config->Ex_conf)
        explode_radius = weapon_data->config->Ex_conf->GetOr("explodeRange", 0);
    // Read once here; in other game types the pointer is not assigned.
    if (GameData* profile = GameData::Instance(); profile && profile->cur_game_type == GamePlayType::Coop)
        znetObj = ZNetConnection::Connection();
}

void RPGController::ShowRocketModel(bool shown) {
    if (!projectile) return;
    // Only the renderers are switched, so the model's game object stays active and can be shown
    // again later.
    for (engine::Renderer* r : projectile->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(shown);
}

void RPGController::ResetFireInterval() {
    WeaponController::ResetFireInterval();
    // Brings back the rocket that CheckHit hid, but only while the weapon itself is shown, so a
    // launcher put away in the meantime does not leave a rocket floating in view.
    ShowRocketModel(IsShown());
}

void RPGController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    // Weapons with another name go through the same steps with the ANI_ fields as they stand. The
    // names are set first because the mixing and speed calls below are passed none.
    if (weapon_data && weapon_data->weapon_name == "RPG") UseLauncherClips(*this);
    MixUpperBodyClips(player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponController::SetWeaponAni(player, spine);
}

void RPGController::UseLauncherClips(WeaponController& weapon) {
    weapon.ANI_IDLE_RUN = "RPG_UpperBody_Run01";
    weapon.ANI_IDLE_SHOOT = "RPG_UpperBody_Idle01";
    weapon.ANI_SHOOT = "RPG_UpperBody_Shooting01";
    weapon.ANI_RELOAD = "RPG_UpperBody_Reload01";
    weapon.ANI_SHIFT_WEAPON = "RPG_UpperBody_Shiftweapon01";
    weapon.ANI_IDLE_DOWN = "RPG_LowerBody_Idle01";
    weapon.ANI_SHOOT_DOWN = "RPG_LowerBody_Shooting01";
    weapon.ANI_RELOAD_DOWN = "RPG_LowerBody_Reload01";
}

void RPGController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void RPGController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomIn(deltaTime);
    WeaponController::FireUpdate(player, deltaTime);
}

void RPGController::Fire(PlayerController* player, float deltaTime) {
    // A refused shot leaves `fireable` untouched and starts no clip, so it cannot arm a release.
    if (!weapon_data || !weapon_data->EnableFire()) return;
    WeaponController::Fire(player, deltaTime);
    // This only arms the shot: ammunition is spent and the rocket leaves in CheckHit. It precedes
    // the player test, so a call without a player still arms, just without clips.
    fireable = true;
    if (!player) return;
    PlayFireStateClip(*player);
    PlayCapShot(*player);
}

void RPGController::PlayCapShot(PlayerController& player) {
    if (player.avatar_data && player.avatar_data->avatar_type == AvatarType::Cowboy && player.cowboy_cap) {
        // Stopped before playing so that a quick second shot restarts the cap's clip rather than
        // letting the first run on.
        AnimationUtil::Stop(player.cowboy_cap.Get());
        AnimationUtil::PlayAnimate(player.cowboy_cap.Get(), "RPG_Shooting01", engine::WrapMode::Once);
    }
}

void RPGController::GunOn() {
    WeaponController::GunOn();
    // A launcher drawn with no bullets left shows an empty tube.
    ShowRocketModel(HaveBullets());
}

void RPGController::GunOff() {
    WeaponController::GunOff();
    ShowRocketModel(false);
}

void RPGController::CheckHit(PlayerController* player) {
    if (!fireable) return;
    // Cleared before anything else so that one Fire gives at most one rocket: a second call for
    // the same clip returns at the test above.
    fireable = false;
    // Spent before the release, so the ammunition is gone even if Release finds no usable
    // template. In that case `last_rocket_` keeps the earlier rocket and nothing is broadcast.
    if (weapon_data) weapon_data->OnFire();
    ShowRocketModel(false);
    ParticlesOf(fire_line_obj.Get(), false);
    if (fire_smoke_obj) {
        fire_smoke_obj->transform->SetPosition(transform->Position());
        fire_smoke_obj->transform->SetRotation(transform->Rotation());
        ParticlesOf(fire_smoke_obj.Get(), true);
    }
    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    const Launch launch = Release(*this, player, muzzle, "rocket", kRocketSpeed, kRocketLife, explode_radius);
    if (!launch.projectile) return;
    last_rocket_ = launch.projectile;
    BroadcastAimPoint(znetObj.get(), "rpgFire", launch.aim.point);
}

// The aim is computed once, and its direction sets both the projectile's rotation and its
// launch_dir, so the model points where it flies. Callers must test `projectile` in the result,
// since `aim` is filled even when the release fails.
RPGController::Launch RPGController::Release(WeaponController& weapon, PlayerController* player,
                                             const engine::Transform& muzzle, const char* what, float speed,
                                             float life, float radius) {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->SightBead && weapon.weapon_data && weapon.weapon_data->config)
        scene->SightBead->Stretch(weapon.weapon_data->config->recoil);

    Launch launch;
    launch.aim = CrosshairAim(muzzle);
    const std::string projectile_template =
        weapon.Accessory && !weapon.Accessory->empty() ? (*weapon.Accessory)[0] : std::string();
    engine::World* world = weapon.game_object->GetWorld();
    engine::GameObject* obj = projectile_template.empty()
                                  ? nullptr
                                  : world->Instantiate(projectile_template, muzzle.Position(),
                                                       engine::Quat::LookRotation(launch.aim.dir));
    auto* projectile = obj ? obj->GetComponent<ProjectileController>() : nullptr;
    // Reached when the template name is empty, when it could not be instantiated, or when the
    // object lacks a ProjectileController. In the last case the object is destroyed, or it would
    // stay in the world at the muzzle.
    if (!projectile) {
        engine::Log::Error("weapon:", WeaponTypeName(weapon.weapon_type), " has no ", what,
                           " template carrying a projectile (", projectile_template, ")");
        if (obj) world->Destroy(obj);
        return launch;
    }
    projectile->launch_dir = launch.aim.dir;
    projectile->fly_speed = speed;
    projectile->explode_radius = radius;
    projectile->life = life;
    // Copied at launch, so a later change to the weapon's data does not alter a projectile already
    // in flight.
    projectile->damage = weapon.weapon_data ? weapon.weapon_data->damage_val : 0;
    projectile->object_controller = player;
    projectile->weapon_controller = &weapon;
    launch.projectile = projectile;
    return launch;
}

void RPGController::BroadcastAimPoint(ZNetObject* net, const char* key, const engine::Vector3& point) {
    if (!net) return;
    GameData* profile = GameData::Instance();
    if (!profile || profile->cur_game_type != GamePlayType::Coop) return;
    NetDataArray coords;
    // The array has no field names, so the receiving side has to read the floats in this order: x,
    // y, z.
    coords.AddFloat(point.x);
    coords.AddFloat(point.y);
    coords.AddFloat(point.z);
    NetDataObject data;
    data.PutDataArray(key, std::move(coords));
    BroadcastMessageRequest request(std::move(data));
    net->Send(&request);
}

// The rocket and the explosion rule --------------------------------------------------------------

void RPGProjectile::UpdateTransform(float dt) {
    MoveStraight(dt);
    // Turning about the rocket's own z axis leaves its forward direction unchanged. A step of 0.02
    // s turns it 20 degrees.
    transform->Rotate(engine::Vector3(0, 0, 1), kSpinDegrees * dt, engine::Space::Self);
}

engine::GameObject* RPGProjectile::BlastPool(const GameSceneController& scene) const { return scene.boom_l_pool.Get(); }

void RPGProjectile::ContactReaction(engine::GameObject* obj, const engine::Vector3& point, ObjectController* shooter) {
    if (!obj) return;
    switch (obj->Layer()) {
    case PhysicsLayer::PLAYER:
        // Zero damage: a touched player gets the hit reaction, with the vector pointing from the
        // actor towards the blast, but loses no health through the damage argument.
        if (auto* actor = obj->GetComponent<ObjectController>())
            actor->OnHit(0, nullptr, shooter, actor->centroid(), point - actor->centroid());
        break;
    case PhysicsLayer::DYNAMIC_SCENE: {
        // The push runs from the blast point through the prop's position and has the same strength
        // at any distance: a prop 2 units straight above the blast gets (0, 100, 0).
        const engine::Vector3 at = obj->transform->Position();
        weapon_aim::KnockProp(obj, engine::Vec::Normalized(at - point) * kPropImpulse, at);
        break;
    }
    case PhysicsLayer::ANIMATION_SCENE: weapon_aim::PlayPropClip(obj); break;
    default: break;
    }
}

void RPGProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    // One blast per projectile, however many contacts this step still reports.
    if (IsSpent()) return;
    // Marked before any damage is dealt, so a contact reported from inside the calls below stops
    // at the guard. Damage, radius and handles are still read afterwards, so Spend must leave this
    // object alive until the function returns.
    Spend();
    const engine::Vector3 p = centroid();
    ObjectController* shooter = object_controller.Get();
    MineProjectile::ChainBoom(p, explode_radius);
    // Layers such as ENEMY and WOOD_BOX have no case there, so a directly hit enemy or box takes
    // its damage from the reach lists below, once.
    ContactReaction(obj, p, shooter);

    bool hurt = false;
    for (const auto& h : blast_reach::Enemies(p, explode_radius)) {
        // Each handle is resolved just before use, because an earlier OnHit in the loop may have
        // removed a later target.
        if (ObjectController* enemy = h.Get()) {
            enemy->OnHit(damage, nullptr, shooter, enemy->centroid(), p - enemy->centroid());
            hurt = true;
        }
    }
    for (const auto& h : blast_reach::WoodBoxes(p, explode_radius)) {
        if (ObjectController* box = h.Get()) {
            box->OnHit(damage, nullptr, shooter, box->centroid(), p - box->centroid());
            hurt = true;
        }
    }
    WeaponController* weapon = weapon_controller.Get();
    // One flag covers both loops, so three enemies and two boxes still add combo_base once. If the
    // weapon is gone by now, the damage has been dealt and only the combo is dropped.
    if (hurt && weapon) {
        auto* player = dynamic_cast<PlayerController*>(shooter);
        if (player && weapon->weapon_data && weapon->weapon_data->config)
            player->AddComboValue(weapon->weapon_data->config->combo_base);
    }
    if (GameSceneController* scene = GameSceneController::Instance())
        blast_reach::SpawnBlast(BlastPool(*scene), p);
}
