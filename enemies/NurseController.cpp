/*
 * Runs the nurse enemy: her random clips, a spit aimed at the target and a three-clip vomit skill.
 * DetermineNormalState chooses between idling, chasing, spitting and the skill. Fire fixes the aim
 * point, CheckHit launches a NurseProjectile at it and FireUpdate ends the attack; the projectile
 * then flies, hits and leaves a puddle by itself. NurseVomitState runs the skill through the
 * nurse's own methods and returns her to idle. Init has to come first, as it finds the model parts
 * and templates the rest relies on.
 */
#include "enemies/NurseController.h"

#include <cmath>

#include "audio/AnimationUtil.h"
#include "audio/GameAudioBehaviours.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "player/PhysicsLayer.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(NurseController) {}
ENGINE_DEFINE_COMPONENT(NurseProjectile) { b.Field("Saliva_area", &NurseProjectile::Saliva_area); }

namespace {

void PlayParticles(engine::GameObject* obj, bool play) {
    if (!obj) return;
    for (auto* p : obj->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        if (play) p->Play();
        else p->Stop();
    }
}

} // namespace

// The normal must not be zero, since it is normalised.
engine::Quaternion PuddleTurn(const engine::Vector3& normal) {
    // Up along the surface normal, forward as near world forward as that allows.
    const engine::Vector3 up = glm::normalize(normal);
    // Takes away the part of world forward that points along up, leaving a direction within the
    // surface. Flat ground with up (0, 1, 0) keeps (0, 0, 1).
    engine::Vector3 forward = engine::Vector3(0, 0, 1) - up * up.z;
    // A surface facing along z leaves nothing to normalise, so world up is projected instead: up
    // (0, 0, 1) gives forward (0, 1, 0).
    if (engine::Vec::SqrMagnitude(forward) < 1e-8f) forward = engine::Vector3(0, 1, 0) - up * up.y;
    return engine::Quat::LookRotation(glm::normalize(forward), up);
}

int NurseController::Draw() const { return engine::Random::Range(0, 100); }

void NurseController::Init() {
    ANI_IDLE = "Idle01";
    ANI_ATTACK = "Attack01";
    ANI_INJURED = "Damage01";
    ANI_DEAD = "Death01";
    ANI_RUN = engine::Random::Range(0, 10) <= 4 ? ani_run01 : ani_run02;
    EnemyController::Init();
    NURSE_SKILL_STATE = AddState(EnemyStateType::NurseSkill);

    // A missing part is logged and gives null without stopping Init, so code that uses the parts
    // later has to check them.
    auto part = [this](const char* path, const char* missing) {
        engine::GameObject* g = Find(path);
        if (!g) engine::Log::Error(missing);
        return g;
    };
    head_ori = part("Zombie_Nurse_H_Head", "head_ori not found!");
    neck_ori = part("Zombie_Nurse_H_Neck", "neck_ori not founded!");
    if (neck_ori) neck_ori->SetActive(false);
    engine::GameObject* mouth = part(kMouth, "mouth_trans not found!");
    mouth_trans = mouth ? mouth->transform : nullptr;
    body_ori = part("Zombie_Nurse_H_Body", "body_ori not founded!");
    nurse_hat = part("Zombie_Nurse_H_01", "nurse_hat not founded!");
    head_broken = part("Zombie_Broken_Nurse_Head01", "head_broken not founded!");
    if (head_broken) head_broken->SetActive(false);
    eff_vomit = part("venom_03", "eff_vomit not founded!");
    StopVomitEff();

    // Templates are taken by position, each behind its own size check. A list of two gives the
    // head effect and the spit, but no mouth effect and no body effect.
    const std::vector<std::string>& accessory = Accessory();
    if (accessory.size() > 3) body_eff_template = accessory[3];
    if (accessory.size() > 0) head_broken_eff_template = accessory[0];
    if (accessory.size() > 1) spit_template = accessory[1];
    if (accessory.size() > 2 && mouth_trans) {
        engine::World* world = game_object->GetWorld();
        if (engine::GameObject* saliva = world->Instantiate(accessory[2], mouth_trans.Get())) {
            saliva->transform->SetLocalPosition(engine::Vector3(0));
            // Made once and kept silent at the mouth; CheckHit plays it again for each spit.
            PlayParticles(saliva, false);
            Saliva_Eff = saliva;
        }
    }
    // Comes last, so that parts, templates and the skill state are in place when the show state is
    // entered.
    SetState(SHOW_STATE);
}

void NurseController::OnDestroy() { EnemyController::OnDestroy(); }

void NurseController::DetermineNormalState() {
    CheckTargetPlayer();
    if (!target_player) SetState(IDLE_STATE);
    else if (!CouldEnterAttackState()) SetState(CATCHING_STATE);
    else if (Draw() < 80) SetState(SHOOT_STATE);
    else SetState(NURSE_SKILL_STATE);
}

bool NurseController::CouldEnterAttackState() {
    ObjectController* target = target_player.Get();
    if (!target || !EnemyController::CouldEnterAttackState()) return false;
    // A block between the two centroids refuses the attack, and DetermineNormalState then sends
    // her chasing until the line is clear.
    return !GameSceneController::CheckBlockBetween(centroid(), target->centroid());
}

void NurseController::RandomAttackAnimation() {
    ANI_CUR_ATTACK = ANI_ATTACK = Draw() % 2 == 0 ? ani_attack00 : ani_attack01;
}

void NurseController::ResetInjureAni() {
    const std::string* injuries[] = {&ani_injure02, &ani_injure01, &ani_injure03};
    ANI_INJURED = *injuries[Draw() % 3];
}

void NurseController::Fire() {
    ObjectController* target = target_player.Get();
    if (target) {
        engine::Vector3 to = target->transform->Position() - transform->Position();
        // Flattened so that she turns without tilting. A target straight above or below leaves a
        // zero vector, which has no direction, and the rotation stays as it is.
        to.y = 0;
        if (engine::Vec::SqrMagnitude(to) > 0) transform->SetRotation(engine::Quat::LookRotation(glm::normalize(to)));
    }
    // Stops FireUpdate from turning her, so she holds the facing taken here.
    is_firing = true;
    RandomAttackAnimation();
    AnimationUtil::CrossAnimate(game_object, ANI_CUR_ATTACK, engine::WrapMode::ClampForever);
    // The aim point is fixed as the clip starts.
    fire_target = target ? target->centroid() : centroid();
}

void NurseController::FireUpdate(float deltaTime) {
    ObjectController* target = target_player.Get();
    if (target && !is_firing) {
        const engine::Vector3 to = target->transform->Position() - transform->Position();
        if (engine::Vec::SqrMagnitude(to) > 0) {
            const engine::Quaternion want = engine::Quat::LookRotation(glm::normalize(to));
            // Limits the turn to 180 degrees a second, which is 3 degrees in a frame of 1/60 s.
            transform->SetRotation(engine::Quat::RotateTowards(transform->Rotation(), want, 180 * deltaTime));
        }
    }
    // Stands outside the target check, so the attack also ends when the target is gone.
    if (AnimationUtil::IsAnimationPlayedPercentage(game_object, ANI_CUR_ATTACK, 0.9f)) SetState(AFTER_SHOOT_STATE);
}

// Adds a rise to a straight flight at kSpitSpeed so that gravity brings the spit down on the
// target point. g is signed, negative for a downward pull. If g is -10 and the flight takes 2 s,
// the rise is 10: it lifts 20 units in that time and gravity takes the same 20 away.
engine::Vector3 NurseController::LaunchVelocity(const engine::Vector3& from, const engine::Vector3& to, float g) {
    const engine::Vector3 d = to - from;
    const float length = std::sqrt(engine::Vec::SqrMagnitude(d));
    // A point at the mouth gives no direction and no flight: nothing is launched.
    if (length <= 0) return engine::Vector3(0);
    const float t = length / kSpitSpeed;
    // The rise that cancels the fall over the flight: -g t / 2.
    const float up = -0.5f * g * t;
    return engine::Vector3(0, up, 0) + d / length * kSpitSpeed;
}

void NurseController::CheckHit() {
    engine::Transform* mouth = mouth_trans.Get();
    engine::World* world = game_object->GetWorld();
    if (!mouth || !world || spit_template.empty()) return;
    const engine::Vector3 from = mouth->Position();
    // Aims at the point Fire stored, not at where the target is now, so a target that has moved
    // since can be missed.
    const engine::Vector3 v = LaunchVelocity(from, fire_target, engine::Physics::Gravity().y);
    if (engine::Vec::SqrMagnitude(v) <= 0) return;
    engine::GameObject* g = world->Instantiate(spit_template, from, engine::Quat::LookRotation(glm::normalize(v)));
    auto* spit = g ? g->GetComponent<NurseProjectile>() : nullptr;
    if (!spit) {
        engine::Log::Error("nurse: no spit template ", spit_template);
        // The template exists but carries no NurseProjectile; its instance is removed so that it
        // does not stay in the scene.
        if (g) world->Destroy(g);
        return;
    }
    // An enchanted nurse's spit moves to the players' projectile layer; otherwise the template's
    // own layer stands.
    if (IsEnchant()) g->SetLayer(PhysicsLayer::PLAYER_PROJECTILE);
    spit->launch_speed = v;
    spit->damage = enemy_data.damage_val;
    spit->object_controller = this;
    if (engine::GameObject* saliva = Saliva_Eff.Get()) {
        PlayParticles(saliva, true);
        if (auto* sound = saliva->GetComponent<EffectAudioBehaviour>()) sound->PlayEffect();
    }
}

void NurseController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                            const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    // Must precede the base call: the hit starts the clip named in ANI_INJURED, and the injured
    // state waits for that same name.
    ResetInjureAni();
    EnemyController::OnHit(damage, weapon, controller, hit_point, hit_normal);
}

void NurseController::OnDead(float damage, WeaponController* weapon, ObjectController* controller,
                             const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    // A repeated call would draw another death clip and break the body apart again.
    if (dead_) return;
    const std::string* deaths[] = {&ani_dead01, &ani_dead02, &ani_dead03, &ani_dead04};
    // Named before the base OnDead, because the dead state plays ANI_DEAD on entry.
    ANI_DEAD = *deaths[Draw() % 4];
    EnemyController::OnDead(damage, weapon, controller, hit_point, hit_normal);
    BreakApartAndRemove(hit_point, hit_normal, 3);
}

void NurseController::OnHeadFall() {
    // The hat is a model part of its own, so it has to be hidden separately when the head goes.
    if (engine::GameObject* hat = nurse_hat.Get()) hat->SetActive(false);
}
void NurseController::OnHeadCrash() { OnHeadFall(); }

// Only turns her to the target, at once and without FireUpdate's limit. The vomit state calls it
// every frame, so she follows a moving target throughout the skill.
void NurseController::DoSkillAttack() {
    ObjectController* target = target_player.Get();
    if (!target) return;
    engine::Vector3 to = target->transform->Position() - transform->Position();
    to.y = 0;
    if (engine::Vec::SqrMagnitude(to) > 0) transform->SetRotation(engine::Quat::LookRotation(glm::normalize(to)));
}

void NurseController::PlayVomitEff() {
    if (engine::GameObject* eff = eff_vomit.Get()) {
        eff->SetActive(true);
        PlayParticles(eff, true);
    }
}

void NurseController::StopVomitEff() {
    if (engine::GameObject* eff = eff_vomit.Get()) {
        // The reverse of PlayVomitEff: the particles are stopped while the object is still active.
        PlayParticles(eff, false);
        eff->SetActive(false);
    }
}

// The skill -----------------------------------------------------------------------------------------

void NurseVomitState::OnEnterState() {
    // Null when the state belongs to another kind of enemy, and the hooks then do nothing. Step
    // and time are reset so that one object can serve many skills.
    nurse = dynamic_cast<NurseController*>(m_enemy);
    skill_stpe = 0;
    cur_skill_time = 0;
    if (!nurse) return;
    nurse->SetPathCatchState(false);
    AnimationUtil::CrossAnimate(nurse->game_object, nurse->ani_skill01, engine::WrapMode::ClampForever);
}

void NurseVomitState::DoStateLogic(float deltaTime) {
    if (!nurse) return;
    nurse->DoSkillAttack();
    engine::GameObject* obj = nurse->game_object;
    // Step 0 waits for 95 % of the opening clip, step 1 loops for skill_time seconds, and step 2
    // waits for 95 % of the closing clip. With a skill_time of 1.5 and frames of 0.5 s the loop
    // ends on its third frame. Step 3 has no case, so a further call only turns her.
    switch (skill_stpe) {
    case 0:
        if (AnimationUtil::IsAnimationPlayedPercentage(obj, nurse->ani_skill01, 0.95f)) {
            skill_stpe = 1;
            AnimationUtil::CrossAnimate(obj, nurse->ani_skill02, engine::WrapMode::Loop);
            nurse->PlayVomitEff();
        }
        break;
    case 1:
        cur_skill_time += deltaTime;
        if (cur_skill_time >= skill_time) {
            skill_stpe = 2;
            AnimationUtil::CrossAnimate(obj, nurse->ani_skill03, engine::WrapMode::ClampForever);
        }
        break;
    case 2:
        if (AnimationUtil::IsAnimationPlayedPercentage(obj, nurse->ani_skill03, 0.95f)) {
            skill_stpe = 3;
            nurse->SetState(nurse->IDLE_STATE);
        }
        break;
    default: break;
    }
}

// The effect runs on through the closing clip and stops here, which also covers a skill cut short
// by another state.
void NurseVomitState::OnExitState() {
    if (nurse) nurse->StopVomitEff();
}

// The spit ------------------------------------------------------------------------------------------

void NurseProjectile::UpdateTransform(float dt) {
    // Moves first, so the spit is then turned along launch_speed as it stands after this step.
    MoveBallistic(dt, engine::Vector3(0, engine::Physics::Gravity().y, 0));
    if (engine::Vec::SqrMagnitude(launch_speed) > 0)
        transform->SetRotation(engine::Quat::LookRotation(glm::normalize(launch_speed)));
}

void NurseProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    if (!obj) return;
    // Its thrower and the other shots in the air are passed through.
    ObjectController* thrower = object_controller.Get();
    if (thrower && (obj == thrower->game_object || obj->transform->IsChildOf(*thrower->transform))) return;
    if (obj->Layer() == PhysicsLayer::ENEMY_PROJECTILE) return;

    const int layer = obj->Layer();
    // ENEMY is included, so another enemy in the path is hit too. An object on these layers
    // without a controller takes no damage but still uses up the spit.
    if (layer == PhysicsLayer::PLAYER || layer == PhysicsLayer::NPC || layer == PhysicsLayer::ENEMY) {
        if (auto* actor = obj->GetComponent<ObjectController>())
            actor->OnHit(damage, nullptr, thrower, actor->centroid(), engine::Vector3(0));
    }
    const engine::Vector3 here = transform->Position();
    constexpr int ground =
        PhysicsLayer::Mask(PhysicsLayer::WALL, PhysicsLayer::FLOOR, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);
    engine::RaycastHit hit;
    // Kept when the ray finds no ground: the puddle is still made, at this height and unturned.
    engine::Vector3 at(here.x, 10000.1f, here.z);
    engine::Quaternion turn(1, 0, 0, 0);
    // Starts one unit above the spit, so a floor it has slightly sunk into is still found below
    // the start. A spit that hits an actor or a wall thus leaves its puddle on the ground beneath.
    if (engine::Physics::Raycast(here + engine::Vector3(0, 1, 0), engine::Vector3(0, -1, 0), hit, 100, ground)) {
        // Lifted clear of the surface: ground at height 2 puts the puddle at 2.1.
        at.y = hit.point.y + 0.1f;
        turn = PuddleTurn(hit.normal);
    }
    if (!Saliva_area.empty() && !game_object->GetWorld()->Instantiate(Saliva_area, at, turn))
        engine::Log::Error("nurse spit: no puddle template ", Saliva_area);
    Spend();
}
