/*
 * Splits a swing between two callers. FireUpdate starts the clip and stores the player; trigger
 * contacts that arrive later go through OnBatContact, which reads that stored player and the
 * clip's current time to decide whether the touch hurts. The flag fire_consume links the two:
 * starting a swing clears it, and the first landed hit sets it, so payment happens at the hit and
 * not at the start. SetWeaponAni has to run before any swing, since it ties the shooting clip to
 * the one the hit window looks up.
 */
#include "weapons/BaseballController.h"

#include "audio/AnimationUtil.h"
#include "data/AvatarData.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"

using engine::Vector3;
using engine::WrapMode;

ENGINE_DEFINE_COMPONENT(BaseballController) {}

void BaseballController::Awake() {
    WeaponController::Awake();
    weapon_type = WeaponType::Baseball;
}

void BaseballController::Start() {
    // Without the extra configuration the force stays 0, and RepelVector then yields a zero push.
    if (weapon_data && weapon_data->config && weapon_data->config->Ex_conf)
        repel_force = weapon_data->config->Ex_conf->GetOr("repelForce", 0);
}

void BaseballController::Reset(engine::Transform* bone) {
    if (bone) {
        // Keeps its own local rotation, unlike the guns.
        const engine::Quaternion rot = transform->LocalRotation();
        // The world position is set first, then the parent; the saved local rotation goes back
        // last, so whatever reparenting did to it is overwritten.
        transform->SetPosition(bone->Position() + ori_pos);
        transform->SetParent(bone);
        transform->SetLocalRotation(rot);
    }
    GunOff();
}

void BaseballController::SetWeaponAni(engine::GameObject* player, engine::Transform* spine) {
    ANI_IDLE_RUN = ANI_IDLE_SHOOT = ANI_RELOAD = "Baseball_bat_UpperBody_Idle01";
    // InHitWindow looks up ANI_ATTACK, so the swing must play this very clip or the window never
    // opens.
    ANI_SHOOT = ANI_ATTACK;
    ANI_SHIFT_WEAPON = "Baseball_bat_UpperBody_ShiftWeapon01";
    ANI_IDLE_DOWN = "Baseball_bat_LowerBody_Idle01";
    ANI_SHOOT_DOWN = "Baseball_bat_LowerBody_Attack01";
    ANI_SWITCH_DOWN = "Baseball_bat_LowerBody_ShiftWeapon01";
    if (auto* anim = player ? player->GetComponent<engine::Animation>() : nullptr; anim && spine)
        for (const std::string* name : {&ANI_IDLE_RUN, &ANI_IDLE_SHOOT, &ANI_RELOAD, &ANI_SHOOT, &ANI_SHIFT_WEAPON})
            if (engine::AnimationState* s = anim->GetState(*name)) s->AddMixingTransform(spine);
    render_obj = game_object;
    ResetFireAniSpeed(player);
    WeaponController::SetWeaponAni(player, spine);
}

void BaseballController::SetShopWeaponAni(engine::GameObject*, engine::Transform*) { render_obj = game_object; }

void BaseballController::FireUpdate(PlayerController* player, float deltaTime) {
    if (GameSceneController* scene = GameSceneController::Instance()) scene->CameraZoomOut(deltaTime);
    // No ammunition is spent here: a swing that touches nothing stays free.
    if (!player || !weapon_data || !weapon_data->EnableFire()) return;
    const std::string clip = player->GetFireStateAnimation(player->MoveState(), player->FireState());
    // A swing in progress is left to finish, so holding the trigger chains whole swings and cannot
    // restart one halfway.
    if (AnimationUtil::IsPlayingAnimation(player->game_object, clip) &&
        !AnimationUtil::AnimationEnds(player->game_object, clip))
        return;
    m_player = player;
    fire_consume = false;
    player->GetMoveIdleAnimation(player->FireState());
    AnimationUtil::CrossAnimate(player->game_object, clip, WrapMode::Once);
    player->PlayBaseBallEff();
}

void BaseballController::OnEnterAfterFire(PlayerController* player) {
    if (player) player->StopBaseBallEff();
}

bool BaseballController::InHitWindow() const {
    if (!m_player) return false;
    auto* anim = m_player->GetComponent<engine::Animation>();
    engine::AnimationState* s = anim ? anim->GetState(ANI_ATTACK) : nullptr;
    // The length test also keeps the division below from dividing by zero.
    if (!s || !anim->IsPlaying(ANI_ATTACK) || s->Length() <= 0) return false;
    const float u = s->time / s->Length();
    // The start counts and the end does not: on a clip of 0.8 seconds, contacts from 0.08 up to
    // just before 0.48 land.
    return u >= kHitWindowStart && u < kHitWindowEnd;
}

Vector3 BaseballController::RepelVector(const Vector3& player, const Vector3& enemy, float force) {
    // Player (0,0,0), enemy (3,2,4) and force 10 flatten to (3,0,4) with length 5, giving (6,0,8).
    Vector3 d = enemy - player;
    d.y = 0;
    const float len = glm::length(d);
    return len > 0 ? d / len * force : Vector3(0);
}

void BaseballController::OnTriggerEnter(engine::Collider& other) { OnBatContact(other.game_object); }

void BaseballController::OnBatContact(engine::GameObject* other) {
    // InHitWindow also proves m_player non-null for the lines below.
    if (!other || !InHitWindow()) return;
    bool hit = false;
    const float damage = GetDamageValWithAvatar(m_player->ComboDamageRatio(), m_player->avatar_data);
    if (other->Layer() == PhysicsLayer::ENEMY) {
        EnemyActor* enemy = EnemyActor::Of(other->GetComponent<ObjectController>());
        if (enemy && !enemy->IsDead()) {
            const Vector3 p = m_player->centroid();
            const Vector3 e = enemy->centroid();
            // The last argument points from the enemy back to the player; the knockback on the
            // next line goes the opposite way.
            enemy->OnHit(damage, this, m_player, e, p - e);
            enemy->OnRepel(RepelVector(p, e, repel_force));
            hit = true;
        }
    } else if (other->Layer() == PhysicsLayer::WOOD_BOX) {
        // The box controller sits above this library: found by its registered name.
        const engine::TypeInfo* box_type = engine::TypeRegistry::Find("WoodBoxController");
        if (auto* box = other->GetComponent<ObjectController>(); box && box_type && box->GetType().IsA(*box_type)) {
            box->OnHit(damage, this, m_player, box->centroid(), Vector3(0, 1, 0));
            hit = true;
        }
    }
    // Further targets in the same swing still take damage above; they just don't pay again.
    if (!hit || fire_consume) return;
    fire_consume = true;
    weapon_data->OnFire();
    if (weapon_data->config) m_player->AddComboValue(weapon_data->config->combo_base);
}
