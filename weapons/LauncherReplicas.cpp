// The grenade-launcher, rocket-launcher, ion-cannon and guided-launcher replicas.
#include <algorithm>

#include "audio/AnimationUtil.h"
#include "data/WeaponData.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "player/PlayerController.h"
#include "weapons/IonCannonController.h"
#include "weapons/M32Controller.h"
#include "weapons/PGMCoopProjectile.h"
#include "weapons/RPGController.h"
#include "weapons/WeaponReplicas.h"

ENGINE_DEFINE_COMPONENT(M32CoopController) {}
ENGINE_DEFINE_COMPONENT(RPGCoopController) {}
ENGINE_DEFINE_COMPONENT(IonCannonCoopController) {}
ENGINE_DEFINE_COMPONENT(PGMCoopController) {}

namespace {
// The frame time a remote launch passes to the shot: one frame's worth of the fire lights.
constexpr float kRemoteFrame = 0.03f;

// Switches the renderers and not the object itself, so the object stays active and its other
// components keep running while it is hidden.
void ShowRenderers(engine::GameObject* obj, bool shown) {
    if (!obj) return;
    for (engine::Renderer* r : obj->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(shown);
}

// For smoke that hangs under no weapon and so must be brought to each shot. Stopping before
// playing lets a shot that comes while the last smoke is still running start it afresh.
void MoveAndRestart(engine::GameObject* smoke, const engine::Transform& to) {
    if (!smoke) return;
    smoke->transform->SetPositionAndRotation(to.Position(), to.Rotation());
    for (auto* p : smoke->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        p->Stop();
        p->Play();
    }
}

// A launcher's shot step, its own or one the member sent: the fire lights, then the teammate's
// Shoot-state clip and the launch sound.
void FireLauncher(WeaponCoopController& launcher, PlayerController* mate, float deltaTime) {
    // The qualified name is needed: PGMCoopController::Fire calls this function, so a virtual call
    // here would come straight back and never end.
    launcher.WeaponCoopController::Fire(mate, deltaTime);
    if (!mate) return;
    WeaponController::PlayFireStateClip(*mate);
    RPGController::PlayCapShot(*mate);
}

// The handle is cleared even when there is nothing to destroy, so a second call does nothing.
void DestroyFree(engine::GameObject* owner, engine::Handle<engine::GameObject>& obj) {
    engine::World* world = owner->GetWorld();
    if (world && obj) world->Destroy(obj.Get());
    obj = {};
}
} // namespace

// Grenade launcher --------------------------------------------------------------------------------

void M32CoopController::Awake() {
    WeaponCoopController::Awake();
    weapon_type = WeaponType::M32;
}

void M32CoopController::Start() {
    // is_inited stays false when the set-up fails, and Fire and CheckHit then do nothing.
    if (SetUpSmokeLauncher(fire_ori, fire_smoke_obj, explode_radius)) is_inited = true;
}

void M32CoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    M32Controller::UseClips(*this);
    MixUpperBodyClips(player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponCoopController::SetWeaponAni(player, spine);
}

void M32CoopController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

bool M32CoopController::OnReadyFire(PlayerController* player, float deltaTime) {
    // A new burst begins: a grenade armed by an earlier one whose attack frame never came must not
    // be released by this one.
    if (ready_fire == FireReady::None) fireable = false;
    return WeaponCoopController::OnReadyFire(player, deltaTime);
}

// Only arms the shot and plays its clip; the grenade leaves in CheckHit. There is no test of
// ammunition here, unlike in M32Controller::Fire.
void M32CoopController::Fire(PlayerController* player, float deltaTime) {
    if (!is_inited || !OnReadyFire(player, deltaTime)) return;
    WeaponCoopController::Fire(player, deltaTime);
    fireable = true;
    if (player) PlayFireStateClip(*player);
}

void M32CoopController::CheckHit(PlayerController* player) {
    if (!is_inited || !fireable) return;
    // Cleared before the launch, so a second attack frame without a new shot releases nothing,
    // even if this launch fails.
    fireable = false;
    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    ProjectileController* grenade = LaunchProjectile(*AccessoryAt(0), player, muzzle.Position(), muzzle.Forward(),
                                                     30, 3, explode_radius, &muzzle);
    if (!grenade) return;
    // The grenade is launched along the muzzle and tilted afterwards. A projectile of another type
    // keeps the muzzle's direction.
    if (auto* arc = dynamic_cast<M32Projectile*>(grenade)) arc->InitLaunchAngel(kLaunchAngle);
    last_projectile_ = grenade;
}

// Rocket launcher ---------------------------------------------------------------------------------

void RPGCoopController::Awake() {
    WeaponCoopController::Awake();
    weapon_type = WeaponType::RocketLauncher;
    // Without the model part the handle stays empty, and ShowRocketModel then does nothing.
    projectile = {};
    if (engine::Transform* t = FindPart("Projectile_RPG", "Projectile_RPG")) projectile = t->game_object;
}

// is_inited is set last, so it means that the first three accessories and the blast radius were
// all there; until then no remote shot is taken. A missing muzzle does not count, as the weapon's
// own transform stands in for it. Effects made before a failed step stay, and OnDestroy still
// removes the smoke.
void RPGCoopController::Start() {
    fire_ori = FindPart("fire_ori", "fire_ori");
    if (!AccessoryAt(0)) return;
    const std::optional<std::string> line = AccessoryAt(1);
    if (!line) return;
    fire_line_obj = MakeEffect(*line, fire_ori ? fire_ori.Get() : transform);
    const std::optional<std::string> smoke = AccessoryAt(2);
    if (!smoke) return;
    fire_smoke_obj = MakeEffect(*smoke, nullptr);
    const std::optional<float> radius = ExValue("explodeRange");
    if (!radius) return;
    explode_radius = *radius;
    is_inited = true;
}

// The smoke is free in the scene.
void RPGCoopController::OnDestroy() { DestroyFree(game_object, fire_smoke_obj); }

void RPGCoopController::ShowRocketModel(bool shown) { ShowRenderers(projectile.Get(), shown); }

void RPGCoopController::ResetFireInterval() {
    WeaponCoopController::ResetFireInterval();
    // CheckHit hides the rocket as it leaves, and this brings it back for the next shot. It asks
    // IsShown because the interval can be reset while the weapon is put away, when a rocket would
    // otherwise hang in the air alone.
    ShowRocketModel(IsShown());
}

void RPGCoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    if (weapon_data && weapon_data->weapon_name == "RPG") RPGController::UseLauncherClips(*this);
    MixUpperBodyClips(player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponCoopController::SetWeaponAni(player, spine);
}

void RPGCoopController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void RPGCoopController::GunOn() {
    WeaponCoopController::GunOn();
    // Follows the base call so that an empty launcher comes out without a rocket in it.
    ShowRocketModel(HaveBullets());
}

void RPGCoopController::GunOff() {
    WeaponCoopController::GunOff();
    ShowRocketModel(false);
}

// Starts the shot and keeps the aim point for the attack frame. If a second message comes before
// that frame, its point replaces the first and CheckHit launches one rocket, not two.
void RPGCoopController::OnRemoteFire(PlayerController* controller, const engine::Vector3& target) {
    if (!is_inited) return;
    FireLauncher(*this, controller, kRemoteFrame);
    fireable = true;
    fire_target = target;
}

void RPGCoopController::CheckHit(PlayerController* player) {
    if (!is_inited || !fireable) return;
    fireable = false;
    // The model is hidden in the same step that launches the flying rocket, so the two are not
    // seen together.
    ShowRocketModel(false);
    Particles(fire_line_obj.Get(), false);
    MoveAndRestart(fire_smoke_obj.Get(), *transform);
    LaunchTowards(player, fire_ori ? *fire_ori.Get() : *transform, fire_target, explode_radius, last_projectile_);
}

// Ion cannon --------------------------------------------------------------------------------------

void IonCannonCoopController::Awake() {
    WeaponCoopController::Awake();
    weapon_type = WeaponType::IonCannon;
}

void IonCannonCoopController::Start() {
    if (SetUpSmokeLauncher(fire_ori, fire_smoke_obj, explode_radius)) is_inited = true;
}

void IonCannonCoopController::Update() {
    // Until Start has succeeded the base update is held back, as is FireUpdate below.
    if (is_inited) WeaponCoopController::Update();
}

void IonCannonCoopController::Reset(engine::Transform* bone) {
    WeaponCoopController::Reset(bone);
    // Set after the base call so that this turn is the one that remains. Without a bone the
    // rotation is left alone.
    if (bone) transform->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
}

void IonCannonCoopController::AddParts() {
    // Both the player's set-up and the shop's call this, so the list is emptied first; otherwise a
    // second call would hold each part twice. A part that is not found is left out.
    rend_obj_list.clear();
    for (const char* name : IonCannonController::kParts)
        if (engine::Transform* t = transform->Find(name)) rend_obj_list.emplace_back(t->game_object);
}

void IonCannonCoopController::ShowParts(bool shown) {
    for (const auto& part : rend_obj_list) ShowRenderers(part.Get(), shown);
}

void IonCannonCoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    IonCannonController::SetClips(*this, player, spine);
    // ShowParts works through this list alone, so GunOn and GunOff change nothing visible until
    // the weapon has been set up here or for the shop.
    AddParts();
    WeaponCoopController::SetWeaponAni(player, spine);
}

void IonCannonCoopController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { AddParts(); }

void IonCannonCoopController::FireUpdate(PlayerController* player, float deltaTime) {
    if (is_inited) WeaponCoopController::FireUpdate(player, deltaTime);
}

// Shows the separate parts in place of calling the base GunOn, which is why OnWeaponEquip has to
// be called here directly.
void IonCannonCoopController::GunOn() {
    ShowParts(true);
    OnWeaponEquip();
}

void IonCannonCoopController::GunOff() { ShowParts(false); }

void IonCannonCoopController::OnRemoteFire(PlayerController* controller, const engine::Vector3& target) {
    if (!is_inited) return;
    FireLauncher(*this, controller, kRemoteFrame);
    fireable = true;
    fire_target = target;
    // The cannon smokes as the shot starts, while the rocket launcher waits with its smoke until
    // the shell leaves in CheckHit.
    Particles(fire_smoke_obj.Get(), true);
}

// The target is the one stored by OnRemoteFire, so the shell flies to where the teammate aimed
// even if the replica's muzzle points slightly elsewhere.
void IonCannonCoopController::CheckHit(PlayerController* player) {
    if (!is_inited || !fireable) return;
    fireable = false;
    LaunchTowards(player, fire_ori ? *fire_ori.Get() : *transform, fire_target, explode_radius, last_projectile_);
}

// Guided-missile launcher -------------------------------------------------------------------------

void PGMCoopController::Awake() {
    WeaponCoopController::Awake();
    weapon_type = WeaponType::PGM;
}

// Accessories 1 to 4 and the blast radius are all required, and is_inited comes last. With a list
// of only four entries, AccessoryAt(4) finds nothing: both effects already exist, but no launch
// will be made.
void PGMCoopController::Start() {
    fire_ori = FindPart("fire_ori", "fire_ori");
    const std::optional<std::string> line = AccessoryAt(1);
    if (!line) return;
    fire_line_obj = MakeEffect(*line, fire_ori ? fire_ori.Get() : transform);
    const std::optional<std::string> smoke = AccessoryAt(2);
    if (!smoke) return;
    fire_smoke_obj = MakeEffect(*smoke, nullptr);
    const std::optional<float> radius = ExValue("explodeRange");
    if (!radius) return;
    explode_radius = *radius;
    const std::optional<std::string> sight = AccessoryAt(3);
    if (!sight) return;
    pgm_sight = *sight;
    const std::optional<std::string> missile = AccessoryAt(4);
    if (!missile) return;
    missile_template_ = *missile;
    is_inited = true;
}

// Only the smoke needs this; the other effect was made under the muzzle or the weapon.
void PGMCoopController::OnDestroy() { DestroyFree(game_object, fire_smoke_obj); }

void PGMCoopController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    RPGController::UseLauncherClips(*this);
    MixUpperBodyClips(player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    render_obj = game_object;
    WeaponCoopController::SetWeaponAni(player, spine);
}

void PGMCoopController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void PGMCoopController::Fire(PlayerController* player, float deltaTime) {
    if (is_inited) FireLauncher(*this, player, deltaTime);
}

// Launches at once, without the fireable flag or a wait for CheckHit, unlike the other launchers
// here. An empty list still plays the clip, sound and effects but sends no missile.
void PGMCoopController::OnRemoteFire(PlayerController* controller, const std::vector<engine::Vector3>& fire_data) {
    if (!is_inited) return;
    Fire(controller, kRemoteFrame);
    Particles(fire_line_obj.Get(), true);
    MoveAndRestart(fire_smoke_obj.Get(), *transform);
    // Emptied first, so the list holds the missiles of the latest launch only.
    last_missiles_.clear();
    // The limit in ReadGuidedPoints guards a message's memory; this one bounds how many objects a
    // single launch creates. Points past it are ignored in the order they came.
    const size_t count = std::min(fire_data.size(), kMaxMissiles);
    if (fire_data.size() > kMaxMissiles)
        engine::Log::Warning("weapon:PGM a guided launch of ", fire_data.size(), " points launches the first ",
                             kMaxMissiles);
    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    for (size_t i = 0; i < count; ++i) {
        const engine::Vector3 dir = DirectionTo(muzzle, fire_data[i]);
        ProjectileController* p = LaunchProjectile(missile_template_, controller, transform->Position(), dir,
                                                   kMissileSpeed, kMissileLife, explode_radius, &muzzle);
        if (!p) break; // the template is broken: every further copy would be too (logged)
        // Each missile is given its own point, since the direction passed at launch says nothing
        // of how far away that point lies.
        if (auto* missile = dynamic_cast<PGMCoopProjectile*>(p)) missile->targetPos = fire_data[i];
        last_missiles_.emplace_back(p);
    }
}
