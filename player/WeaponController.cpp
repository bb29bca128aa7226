/*
 * Supplies the default behaviour that weapon kinds override. Update counts the time since the last
 * shot, FireUpdate compares it with FireRate through CouldMakeNextShoot, and Fire sets it back to
 * zero. SetWeaponData supplies the record that pacing, damage and ammunition read; without one,
 * damage is 0 and the shot interval is 0 as well. The animation methods work on the player's
 * object rather than the weapon's, and return quietly when a clip or component is absent.
 */
#include "player/WeaponController.h"

#include "audio/AnimationUtil.h"
#include "data/AvatarData.h"
#include "data/GameData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(WeaponController) {
    b.Field("ori_pos", &WeaponController::ori_pos);
    b.Field("ready_fire_time", &WeaponController::ready_fire_time);
}

void WeaponController::Awake() {
    weapon_type = WeaponType::NoGun;
    // Showing, hiding and IsShown go through this object's renderer, while the colliders are taken
    // from the weapon's own game object.
    render_obj = game_object;
}

void WeaponController::Update() { fire_interval += engine::Time::DeltaTime(); }

float WeaponController::FireRate() const {
    const float interval = weapon_data ? weapon_data->frequency_val : 0.0f;
    // An interval of 0.3 with a ratio of 1.5 becomes 0.2. A ratio of 0 or less leaves the interval
    // undivided.
    return combo_fire_rate_ratio > 0 ? interval / combo_fire_rate_ratio : interval;
}

void WeaponController::ResetWeaponFireReadyState() {
    ready_fire = FireReady::None;
    cur_ready_fire_time = 0;
}

void WeaponController::Reset(engine::Transform* bone) {
    if (bone) {
        transform->SetPosition(bone->Position() + ori_pos);
        transform->SetParent(bone);
        // Set after parenting, so the rotation is relative to the bone.
        transform->SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
    }
    // Runs without a bone too, so a reset weapon always starts hidden with its colliders off.
    GunOff();
}

void WeaponController::UpdateWeaponFrame(bool status) {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || !weapon_data) return;
    scene->UpdateWeaponFrame("Gameui_" + weapon_data->weapon_name, status);
    if (!scene->PGM_Lock_Rect) return;
    const WeaponData* pgm = nullptr;
    if (GameData* profile = GameData::Instance()) {
        if (auto* found = profile->WeaponData_Set.Find("PGM")) pgm = found->get();
    }
    // Compares the names inside the two records, not the lookup key. With no profile or no such
    // record the rectangle is switched off, whatever status says.
    scene->PGM_Lock_Rect->SetActive(pgm && pgm->weapon_name == weapon_data->weapon_name);
}

void WeaponController::SetWeaponData(WeaponData* data) {
    weapon_data = data;
    if (!data) return;
    // Comes before the refill, which must work on the figures the reset leaves.
    data->ResetData();
    // Tops up a clip that isn't full: capacity 30 and total 20 give 20, total 100 gives 30. A clip
    // equal to the total already holds every round and is left alone. The total itself isn't
    // reduced here.
    if (data->clip_bullet_count < data->clip_capacity && data->total_bullet_count >= 1 &&
        data->clip_bullet_count != data->total_bullet_count)
        data->clip_bullet_count = std::min(data->clip_capacity, data->total_bullet_count);
}

void WeaponController::SetWeaponAni(engine::GameObject* player, engine::Transform*) {
    auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr;
    if (!anim) return;
    for (const std::string* name : {&ANI_IDLE_DOWN, &ANI_SHOOT_DOWN, &ANI_RELOAD_DOWN, &ANI_SWITCH_DOWN})
        if (engine::AnimationState* s = anim->GetState(*name)) s->layer = -1;
}

void WeaponController::FireUpdate(PlayerController* player, float deltaTime) {
    // The light is asked for on frames with a shot and turned off on the others, so it goes out
    // between shots.
    if (CouldMakeNextShoot()) Fire(player, deltaTime);
    else if (player) player->FireLight(false, deltaTime);
}

void WeaponController::Fire(PlayerController* player, float deltaTime) {
    // This reopens the wait for the next shot; an override that doesn't call the base must do it
    // itself. Surplus time is dropped: an interval of 0.1 with 0.03 s frames fires on every fourth
    // frame, 0.12 s apart.
    fire_interval = 0;
    if (player) player->FireLight(true, deltaTime);
}

void WeaponController::GunOn() {
    TouchWithOwnColliders(true);
    if (render_obj) {
        if (auto* r = render_obj->GetComponent<engine::Renderer>()) r->SetEnabled(true);
    }
    // Called last, so an override finds the colliders and the renderer already on.
    OnWeaponEquip();
}

void WeaponController::GunOff() {
    TouchWithOwnColliders(false);
    if (!render_obj) return;
    if (auto* r = render_obj->GetComponent<engine::Renderer>()) r->SetEnabled(false);
}

void WeaponController::TouchWithOwnColliders(bool on) {
    // A holstered saw or bat hangs on the same hand as the gun in use: its trigger would meet the
    // rockets and grenades leaving that gun's muzzle.
    for (engine::Collider* c : game_object->GetComponents<engine::Collider>()) c->SetEnabled(on);
}

bool WeaponController::IsShown() const {
    if (!render_obj) return false;
    auto* r = render_obj->GetComponent<engine::Renderer>();
    // A weapon without a renderer counts as not shown.
    return r && r->IsEnabled();
}

std::string WeaponController::GetFireStateAnimation(PlayerStateType move_state, PlayerStateType fire_state) const {
    switch (fire_state) {
    // The only case where the move state matters: running and standing use different upper-body
    // clips.
    case PlayerStateType::IdleShoot: return move_state == PlayerStateType::Run ? ANI_IDLE_RUN : ANI_IDLE_SHOOT;
    case PlayerStateType::Shoot: return ANI_SHOOT;
    case PlayerStateType::Reload: return ANI_RELOAD;
    case PlayerStateType::SwitchWeapon: return ANI_SHIFT_WEAPON;
    case PlayerStateType::GotHit: return ANI_INJURED;
    case PlayerStateType::Dead: return ANI_DEATH;
    default: return {};
    }
}

std::string WeaponController::GetMoveIdleAnimation(PlayerStateType fire_state) const {
    // Chosen by the fire state, so the lower-body clip matches what the upper body is doing.
    switch (fire_state) {
    case PlayerStateType::Shoot: return ANI_SHOOT_DOWN;
    case PlayerStateType::Reload: return ANI_RELOAD_DOWN;
    case PlayerStateType::SwitchWeapon: return ANI_SWITCH_DOWN;
    default: return ANI_IDLE_DOWN;
    }
}

float WeaponController::GetDamageValWithAvatar(float combo_damage_ratio, const AvatarData* avatar) const {
    if (!weapon_data) return 0;
    // Uses the record's interval, not FireRate, so a faster combo rate doesn't shrink the share
    // per shot. Weapon damage 20, avatar 50, interval 0.2 and combo 1.5 give (20 + 10) * 1.5 = 45.
    const float avatar_share = avatar ? avatar->damage_val * weapon_data->frequency_val : 0.0f;
    return (weapon_data->damage_val + avatar_share) * combo_damage_ratio;
}

void WeaponController::ResetFireAniSpeed(engine::GameObject* player) {
    auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr;
    engine::AnimationState* shoot = anim ? anim->GetState(ANI_SHOOT) : nullptr;
    if (!shoot) return;
    const float interval = FireRate();
    // Speeds up only a clip too long for the interval: 0.5 s of clip in 0.2 s needs speed 2.5. A
    // shorter clip is left as it is.
    if (interval > 0 && interval < shoot->Length()) shoot->speed = shoot->Length() / interval;
}

void WeaponController::ResetReloadAniSpeed(engine::GameObject* player) {
    if (!player) return;
    auto* controller = player->GetComponent<PlayerController>();
    auto* anim = player->GetComponent<engine::Animation>();
    if (!controller || !controller->avatar_data || !anim) return;
    // Assigned, not multiplied, so repeated calls don't add up.
    if (engine::AnimationState* reload = anim->GetState(ANI_RELOAD)) reload->speed = controller->avatar_data->reload_speed_val;
}

void WeaponController::MixUpperBodyClips(engine::GameObject* player, engine::Transform* spine) {
    if (auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr; anim && spine) {
        for (const std::string* clip : {&ANI_IDLE_RUN, &ANI_IDLE_SHOOT, &ANI_SHOOT, &ANI_RELOAD, &ANI_SHIFT_WEAPON})
            if (engine::AnimationState* s = anim->GetState(*clip)) s->AddMixingTransform(spine);
    }
}

void WeaponController::PlayFireStateClip(PlayerController& player) {
    const std::string clip = player.GetFireStateAnimation(player.MoveState(), player.FireState());
    // The previous shot may have left this clip held at its end; stopping it first lets it play
    // again from the start.
    AnimationUtil::Stop(player.game_object, clip);
    AnimationUtil::PlayAnimate(player.game_object, clip, engine::WrapMode::ClampForever);
}

bool WeaponController::OnReadyFire(PlayerController* player, float deltaTime) {
    switch (ready_fire) {
    case FireReady::None:
        if (player)
            AnimationUtil::CrossAnimate(player->game_object, ANI_FIRE_READY, engine::WrapMode::ClampForever,
                                        ready_fire_time);
        // The call that starts the clip adds no time. With 0.2 s to wait and 0.06 s frames, the
        // next three calls reach 0.18 and the fifth call answers true.
        cur_ready_fire_time = 0;
        ready_fire = FireReady::Readying;
        return false;
    case FireReady::Readying:
        cur_ready_fire_time += deltaTime;
        if (cur_ready_fire_time < ready_fire_time) return false;
        ready_fire = FireReady::Finished;
        return true;
    // Stays true for the rest of the burst, until ResetWeaponFireReadyState makes the next one
    // raise the weapon again.
    case FireReady::Finished: return true;
    }
    // Reached only if the state holds none of the three named values; firing is then not held up.
    return true;
}

float WeaponController::GetAfterFireTime() const {
    // The fallback serves both a missing record and a record without a config.
    return weapon_data && weapon_data->config ? weapon_data->config->afterFireTime : 0.8f;
}

bool WeaponController::FinishFireAni(PlayerController* player) {
    if (!player) return true;
    // Not playing, or played out: one look-up of the clip answers both.
    engine::GameObject* obj = player->game_object;
    const engine::Animation* anim = obj ? obj->GetComponent<engine::Animation>() : nullptr;
    const engine::AnimationState* s = anim ? anim->GetState(ANI_SHOOT) : nullptr;
    // A looping clip has no end to wait for, so it counts as finished at once, as does a missing
    // one; otherwise a caller could wait forever.
    return !s || !s->enabled || s->wrap_mode == engine::WrapMode::Loop || s->time >= s->Length();
}
