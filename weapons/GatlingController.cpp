/*
 * Runs a gun that must spin up before it shoots. Fire first asks OnReadyFire, which steps
 * ready_fire from None through Readying to Finished; only then is ammunition spent, the sound
 * chosen, the clips played and the ray cast. The spin-up, shooting and spin-down steps are
 * templates shared by the local gun and the teammate's copy, and work directly on the gun's public
 * fields. The weapon model, the player's upper body and the player's legs each have their own a, b
 * and c clips, and these steps keep them in phase.
 */
#include "weapons/GatlingController.h"

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "data/WeaponData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "player/PlayerController.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "weapons/WeaponAim.h"
#include "weapons/RPGController.h"
#include "weapons/WeaponReplicas.h"

ENGINE_DEFINE_COMPONENT(GatlingController) {}

namespace gatling {

// The fallback covers a missing model, animation or clip alike.
float ModelClipLength(engine::GameObject* model, const std::string& clip, float fallback) {
    auto* anim = model ? model->GetComponent<engine::Animation>() : nullptr;
    engine::AnimationState* s = anim ? anim->GetState(clip) : nullptr;
    return s ? s->Length() : fallback;
}

void FollowComboSound(PlayerController& player, float ratio, float& last_ratio) {
    // Acts only when the ratio changes; otherwise every shot would start the sounds again.
    // SpinDownSounds sets the remembered value to 0, so the next burst starts its sound even at
    // the same ratio as before.
    if (ratio == last_ratio) return;
    last_ratio = ratio;
    if (last_ratio >= kFastSoundRatio) {
        player.StopPlayerAudio(kFire);
        player.PlayPlayerAudio(kFireFast);
    } else {
        player.StopPlayerAudio(kFireFast);
        player.PlayPlayerAudio(kFire);
    }
    player.PlayPlayerAudio(kServo);
}

// The template bodies live in this source file, so a gun type used elsewhere needs its own lines
// in the instantiation list at the end of the namespace, or it will not link.
template <class Gun> void SetClips(Gun& gun, engine::GameObject* player, engine::Transform* spine) {
    gun.ANI_IDLE_RUN = "Rifle_Gatlin_UpperBody_Run01";
    gun.ANI_IDLE_SHOOT = "Rifle_Gatlin_UpperBody_Idle01";
    gun.ANI_SHOOT = "Rifle_Gatlin_UpperBody_Shooting01_b";
    gun.ANI_RELOAD = "Rifle_Gatlin_UpperBody_Reload01";
    gun.ANI_SHIFT_WEAPON = "Rifle_Gatlin_UpperBody_Shiftweapon01";
    gun.ANI_SHOOT_AFTER = "Rifle_Gatlin_UpperBody_Shooting01_c";
    gun.ANI_FIRE_READY = "Rifle_Gatlin_UpperBody_Shooting01_a";
    gun.ANI_IDLE_DOWN = "Rifle_Gatlin_LowerBody_Idle01";
    gun.ANI_SHOOT_DOWN = gun.ani_shoot_down_b;
    gun.ANI_RELOAD_DOWN = "Rifle_Gatlin_LowerBody_Reload01";
    gun.MixUpperBodyClips(player, spine);
    if (auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr) {
        // The ready and after clips get their mixing here, on top of what MixUpperBodyClips sets
        // up.
        if (spine)
            for (const std::string* clip : {&gun.ANI_FIRE_READY, &gun.ANI_SHOOT_AFTER})
                if (engine::AnimationState* s = anim->GetState(*clip)) s->AddMixingTransform(spine);
        // All three leg clips are prepared now, because ANI_SHOOT_DOWN moves between them while
        // firing.
        for (const std::string* clip : {&gun.ani_shoot_down_a, &gun.ani_shoot_down_b, &gun.ani_shoot_down_c})
            if (engine::AnimationState* s = anim->GetState(*clip)) s->layer = -1;
    }
}

template <class Gun> void SpinUp(Gun& gun, PlayerController* player) {
    // The wait lasts as long as the model's own spin-up clip; without that clip the previous value
    // stays.
    gun.ready_fire_time = ModelClipLength(gun.game_object, "Attack01_a", gun.ready_fire_time);
    if (player)
        AnimationUtil::CrossAnimate(player->game_object, gun.ANI_FIRE_READY, engine::WrapMode::ClampForever,
                                    gun.ready_fire_time);
    AnimationUtil::CrossAnimate(gun.game_object, "Attack01_a", engine::WrapMode::ClampForever);
    // Set before the call on the next line, so that the leg animation it selects can be the
    // spin-up one.
    gun.ANI_SHOOT_DOWN = gun.ani_shoot_down_a;
    if (player) player->GetMoveIdleAnimation(player->FireState());
    gun.cur_ready_fire_time = 0;
    gun.ready_fire = WeaponController::FireReady::Readying;
}

template <class Gun> void PlayShooting(Gun& gun, PlayerController& player) {
    // Stopped first so that the kick plays from its start on every shot. The model's barrel loop
    // is started only when it isn't already running, and the legs change over at that same moment.
    AnimationUtil::Stop(player.game_object, gun.ANI_SHOOT);
    AnimationUtil::PlayAnimate(player.game_object, gun.ANI_SHOOT, engine::WrapMode::ClampForever);
    if (!AnimationUtil::IsPlayingAnimation(gun.game_object, "Attack01_b")) {
        AnimationUtil::PlayAnimate(gun.game_object, "Attack01_b", engine::WrapMode::Loop);
        gun.ANI_SHOOT_DOWN = gun.ani_shoot_down_b;
        player.GetMoveIdleAnimation(player.FireState());
    }
}

template <class Gun> void SpinDown(Gun& gun, PlayerController* player) {
    AnimationUtil::CrossAnimate(gun.game_object, "Attack01_c", engine::WrapMode::ClampForever);
    if (player) AnimationUtil::CrossAnimate(player->game_object, gun.ANI_SHOOT_AFTER, engine::WrapMode::ClampForever);
    SpinDownSounds(gun, player);
    gun.ANI_SHOOT_DOWN = gun.ani_shoot_down_c;
    // Written straight into the player, where SpinUp and PlayShooting go through
    // GetMoveIdleAnimation instead.
    if (player) player->ANI_MOVE_IDLE = gun.ani_shoot_down_c;
}

// Separate from SpinDown because an empty magazine and StopFire need the sounds ended without the
// player's closing clip. A null player still gets the ratio cleared.
template <class Gun> void SpinDownSounds(Gun& gun, PlayerController* player) {
    if (player) {
        player->StopPlayerAudio(kServo);
        player->StopPlayerAudio(kFire);
        player->StopPlayerAudio(kFireFast);
        player->PlayPlayerAudio(kRelease);
    }
    gun.last_combo_ratio = 0;
}

// The local gatling and the teammate's replica.
template void SetClips(GatlingController&, engine::GameObject*, engine::Transform*);
template void SetClips(GatlingCoopController&, engine::GameObject*, engine::Transform*);
template void SpinUp(GatlingController&, PlayerController*);
template void SpinUp(GatlingCoopController&, PlayerController*);
template void PlayShooting(GatlingController&, PlayerController&);
template void PlayShooting(GatlingCoopController&, PlayerController&);
template void SpinDown(GatlingController&, PlayerController*);
template void SpinDown(GatlingCoopController&, PlayerController*);
template void SpinDownSounds(GatlingController&, PlayerController*);
template void SpinDownSounds(GatlingCoopController&, PlayerController*);

} // namespace gatling

void GatlingController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::Gatling;
}

void GatlingController::Start() {
    // Without this node the error is logged and Shoot uses the weapon's own transform as the
    // muzzle.
    if (engine::Transform* t = transform->Find("Root/Rotate/fire_ori")) fire_ori = t;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find fire_ori!");
    // Accessory paths are read by position: flash, spark, metal, wood. A short list or an empty
    // path leaves that effect's handle empty.
    auto accessory = [&](size_t i) { return Accessory && Accessory->size() > i ? (*Accessory)[i] : std::string(); };
    struct PoolRow { engine::Handle<engine::GameObject> GatlingController::*field; const char* name; float life; };
    const PoolRow rows[] = {{&GatlingController::fire_spark, "FireSpark", 0.1f},
                            {&GatlingController::hit_spark, "HitSpark", 0.9f},
                            {&GatlingController::hit_metal, "HitMetal", 0.9f},
                            {&GatlingController::hit_wood, "HitWood", 0.9f}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string path = accessory(i);
        if (path.empty()) continue;
        // Only the flash hangs on the muzzle and moves with the gun; impact effects get no parent,
        // since they belong to the place that was hit.
        engine::Transform* parent = i == 0 ? fire_ori.Get() : nullptr;
        if (ObjectPool* pool = ObjectPool::CreatePool(rows[i].name, path, 3, rows[i].life, parent))
            this->*rows[i].field = pool->game_object;
    }
}

void GatlingController::Reset(engine::Transform* bone) {
    WeaponController::Reset(bone);
    // Set after the base Reset, so this rotation is the one that remains.
    if (bone) transform->SetLocalRotation(engine::Quat::Euler(90, 0, 0));
}

void GatlingController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    gatling::SetClips(*this, player, spine);
    ResetReloadAniSpeed(player);
    ResetFireAniSpeed(player);
    // The shop version is reused for its choice of render_obj.
    SetShopWeaponAni(player, spine);
    WeaponController::SetWeaponAni(player, spine);
}

void GatlingController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) {
    if (engine::Transform* body = transform->Find("Rifle_Gatlin")) render_obj = body->game_object;
    else engine::Log::Error("weapon:", WeaponTypeName(weapon_type), " can't find Rifle_Gatlin!");
}

void GatlingController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance(); scene && scene->main_camera)
        scene->main_camera->ZoomIn(deltaTime);
    WeaponController::FireUpdate(player, deltaTime);
}

// Returns true once shots may go out. The first call only starts the spin-up and its time is not
// counted: with 0.5 seconds to wait and steps of 0.2, the following calls reach 0.2, 0.4 and 0.6,
// so the fourth call is the first to fire.
bool GatlingController::OnReadyFire(PlayerController* player, float deltaTime) {
    switch (ready_fire) {
    case FireReady::None: gatling::SpinUp(*this, player); return false;
    case FireReady::Readying:
        cur_ready_fire_time += deltaTime;
        if (cur_ready_fire_time < ready_fire_time) return false;
        ready_fire = FireReady::Finished;
        return true;
    case FireReady::Finished: return true;
    }
    return true;
}

void GatlingController::Fire(PlayerController* player, float deltaTime) {
    // Nothing is spent while the barrels are still getting up to speed.
    if (!OnReadyFire(player, deltaTime)) return;
    // When no round can be taken, the model winds down and the firing sounds give way to the
    // release sound.
    if (!weapon_data || !weapon_data->OnFire()) {
        AnimationUtil::CrossAnimate(game_object, "Attack01_c", engine::WrapMode::ClampForever);
        gatling::SpinDownSounds(*this, player);
        return;
    }
    if (player) gatling::FollowComboSound(*player, ComboRateRatio(), last_combo_ratio);
    WeaponController::Fire(player, deltaTime);
    if (!player) return;
    gatling::PlayShooting(*this, *player);
    // Set only after a round has really gone out, so a spin-up that was broken off doesn't set it.
    player->could_enter_after_fire = true;
    if (auto* pool = fire_spark ? fire_spark->GetComponent<ObjectPool>() : nullptr) pool->CreateObject();
    Shoot(player);
}

void GatlingController::Shoot(PlayerController* player) {
    const WeaponConfig* row = weapon_data ? weapon_data->config.get() : nullptr;
    // A gun without a configuration row aims with recoil 0.
    const weapon_aim::AimRay aim = weapon_aim::Aim(weapon_aim::FireOffsetAndStretch(row ? row->recoil : 0));
    // The round is already paid for by now; without a valid aim it has no hit and no tracer.
    if (!aim.valid) return;
    ray = {aim.origin, aim.dir};
    // Collects everything along the ray, because the first thing the camera's ray meets may lie
    // behind the player; ChooseHit decides with the player's position.
    const std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(aim.origin, aim.dir, weapon_aim::kCastLength, weapon_aim::RifleMask());
    if (const engine::RaycastHit* hit = weapon_aim::ChooseHit(hits, *player, player->transform->Position())) {
        const float damage = GetDamageValWithAvatar(player->ComboDamageRatio(), player->avatar_data);
        weapon_aim::ApplySurfaceRule(*hit, this, player, damage, aim, {hit_spark.Get(), hit_metal.Get(), hit_wood.Get()});
    }
    const engine::Transform& muzzle = fire_ori ? *fire_ori.Get() : *transform;
    // Drawn whether or not something was hit, and up to the aim's end point, which the hit does
    // not change.
    weapon_aim::Tracer(muzzle, muzzle.Position(), aim.end);
}

void GatlingController::OnEnterAfterFire(PlayerController* player) { gatling::SpinDown(*this, player); }

float GatlingController::GetAfterFireTime() const {
    // The after-fire stage lasts as long as the model's spin-down clip, or the base time if the
    // model lacks it.
    return gatling::ModelClipLength(game_object, "Attack01_c", WeaponController::GetAfterFireTime());
}

void GatlingController::StopFire(PlayerController* player) {
    GameSceneController* scene = GameSceneController::Instance();
    // A scene with a player is required even when the caller passes one; the scene's player stands
    // in for a null argument.
    if (!scene || !scene->player_controller) return;
    gatling::SpinDownSounds(*this, player ? player : scene->player_controller);
    // Halts the model at once instead of playing the spin-down clip.
    AnimationUtil::Stop(game_object);
}

void GatlingController::OnWeaponReload(PlayerController*) {
    // Clears the muzzle flashes still out, so that none lingers into the reload.
    if (auto* pool = fire_spark ? fire_spark->GetComponent<ObjectPool>() : nullptr) pool->AutoDestructAll();
}
