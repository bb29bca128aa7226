/*
 * Launches an explosive shell in two stages, leaning on the static helpers of RPGController. Fire
 * arms the shot and starts the clips and the muzzle smoke; CheckHit spends the armed shot,
 * releases the shell and passes its aim point to the network. Start has to run first for the
 * muzzle, the smoke and the blast radius to be in place. The projectile type at the end only
 * chooses which pool its blast comes from.
 */
#include "weapons/IonCannonController.h"

#include <algorithm>

#include "audio/AnimationUtil.h"
#include "coop/ZNetConnection.h"
#include "data/AvatarData.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "net/ZNetObject.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(IonCannonController) {
    // The value set on the template stands only while the weapon has no Ex_conf; otherwise Start
    // overwrites it.
    b.Field("explode_radius", &IonCannonController::explode_radius);
}

ENGINE_DEFINE_COMPONENT(IonProjectile) {}

namespace {

// Stopping first makes a system that is still running begin again; with play false this just
// silences it.
void RestartParticles(engine::GameObject* obj, bool play) {
    if (!obj) return;
    for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        p->Stop();
        if (play) p->Play();
    }
}

} // namespace

void IonCannonController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::IonCannon;
}

void IonCannonController::Start() {
    WeaponController::Start();
    if (engine::Transform* t = transform->Find("fire_ori")) fire_ori = t;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find fire_ori!");
    // The smoke is the second accessory, so a list of one entry or none means no smoke.
    const std::string smoke = Accessory && Accessory->size() > 1 ? (*Accessory)[1] : std::string();
    if (!smoke.empty()) {
        // Parented to the muzzle, so it moves with the gun and needs no placing per shot. It is
        // stopped at once and waits for Fire.
        if (engine::GameObject* obj = game_object->GetWorld()->Instantiate(smoke, fire_ori ? fire_ori.Get() : transform)) {
            obj->transform->SetLocalPosition({0, 0, 0});
            obj->transform->SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
            RestartParticles(obj, false);
            fire_smoke_obj = obj;
        }
    }
    if (weapon_data && weapon_data->config && weapon_data->config->Ex_conf)
        explode_radius = weapon_data->config->Ex_conf->GetOr("explodeRange", 0);
    // Outside co-op znetObj is not set here.
    if (GameData* profile = GameData::Instance(); profile && profile->cur_game_type == GamePlayType::Coop)
        znetObj = ZNetConnection::Connection();
}

void IonCannonController::Reset(engine::Transform* bone) {
    WeaponController::Reset(bone);
    if (bone) transform->SetLocalEulerAngles({90, 0, 0});
}

void IonCannonController::AddParts() {
    for (const char* name : kParts) {
        engine::Transform* t = transform->Find(name);
        if (!t) continue;
        engine::Handle<engine::GameObject> part(t->game_object);
        // Both SetWeaponAni and SetShopWeaponAni add parts, so a part already listed is skipped
        // and repeated calls leave the list as it was.
        if (std::find(rend_obj_list.begin(), rend_obj_list.end(), part) == rend_obj_list.end()) rend_obj_list.push_back(part);
    }
}

void IonCannonController::SetClips(WeaponController& gun, engine::GameObject* player, engine::Transform* spine) {
    // The shared launcher clips come first and the two ion clips replace entries among them; the
    // other order could lose the ion ones. A gun with another weapon name keeps the clips it has,
    // but still gets the mixing and speed calls.
    if (gun.weapon_data && gun.weapon_data->weapon_name == "IonCannon") {
        RPGController::UseLauncherClips(gun);
        gun.ANI_SHOOT = "IonCannon_UpperBody_Shooting01";
        gun.ANI_RELOAD = "IonCannon_UpperBody_Reload01";
    }
    gun.MixUpperBodyClips(player, spine);
    gun.ResetReloadAniSpeed(player);
    gun.ResetFireAniSpeed(player);
}

void IonCannonController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    SetClips(*this, player, spine);
    WeaponController::SetWeaponAni(player, spine);
    AddParts();
}

void IonCannonController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { AddParts(); }

void IonCannonController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomIn(deltaTime);
    WeaponController::FireUpdate(player, deltaTime);
}

void IonCannonController::Fire(PlayerController* player, float deltaTime) {
    // Tested before the base call, so a refused shot plays no clip, gives no smoke and arms
    // nothing.
    if (!weapon_data || !weapon_data->EnableFire()) return;
    WeaponController::Fire(player, deltaTime);
    fireable = true;
    if (player) PlayFireStateClip(*player);
    RestartParticles(fire_smoke_obj.Get(), true);
    if (player) RPGController::PlayCapShot(*player);
}

// Reaches renderers on the children of each part too, and skips parts that have since been
// destroyed.
void IonCannonController::ShowParts(bool shown) {
    for (const auto& part : rend_obj_list) {
        engine::GameObject* obj = part.Get();
        if (!obj) continue;
        for (engine::Renderer* r : obj->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(shown);
    }
}

void IonCannonController::GunOn() {
    ShowParts(true);
    OnWeaponEquip();
}

void IonCannonController::GunOff() { ShowParts(false); }

void IonCannonController::CheckHit(PlayerController* player) {
    if (!fireable) return;
    // Cleared first, so one Fire releases at most one shell even if this is called again during
    // the clip.
    fireable = false;
    if (weapon_data) weapon_data->OnFire();
    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    const RPGController::Launch launch =
        RPGController::Release(*this, player, muzzle, "shell", kShellSpeed, kShellLife, explode_radius);
    // Without a projectile last_shell_ keeps its earlier value and nothing is broadcast.
    if (!launch.projectile) return;
    last_shell_ = launch.projectile;
    // Sends the very point this launch aimed at, so the receiver need not work out the aim from
    // its own camera.
    RPGController::BroadcastAimPoint(znetObj.get(), "ionFire", launch.aim.point);
}

// Blasts of this projectile come from the scene's ion pool; the result is null while that handle
// is empty.
engine::GameObject* IonProjectile::BlastPool(const GameSceneController& scene) const { return scene.boom_ion_pool.Get(); }
