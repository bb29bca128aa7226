/*
 * Runs a boss with a punch, a rush, a leaping tank charge and a thrown rock. Init finds the hand
 * and body colliders, ties the two contact triggers to their hit handlers and hides the effects;
 * Dologic runs the three cool-downs and DetermineNormalState picks the next state. The rush and
 * the charge share a pattern: ready fixes a goal and arms a trigger, update reports arrival, and
 * end restores speed and disarms. While he is in the air the body's physics moves him instead of
 * the navigation agent, and the two are swapped by OnStartJump and OnStopJump.
 */
#include "bosses/haoke/HaokeController.h"

#include <cmath>
#include <vector>

#include "audio/AnimationUtil.h"
#include "audio/GameAudioBehaviours.h"
#include "bosses/BossRules.h"
#include "bosses/haoke/HaokeProjectile.h"
#include "bosses/haoke/HaokeRushTriger.h"
#include "coop/ZNetConnection.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerController.h"
#include "player/avatars/GuardianForceController.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"

ENGINE_DEFINE_COMPONENT(HaokeController) {
    b.Field("summon_range", &HaokeController::summon_range);
    b.Field("rush_range", &HaokeController::rush_range);
    b.Field("tank_range", &HaokeController::tank_range);
    b.Method("HideGroundStone", &HaokeController::HideGroundStone);
    // This name and the next are passed to Invoke as strings by StopEffRush and StopEffTank, so a
    // rename has to change both places.
    b.Method("CleanEffRush", &HaokeController::CleanEffRush);
    b.Method("CleanEffTank", &HaokeController::CleanEffTank);
    b.Method("OnHaokeRushReady", &HaokeController::OnHaokeRushReady);
    b.Method("OnHaokeTankStart", &HaokeController::OnHaokeTankStart);
    b.Method("PlayEffSummonGround", &HaokeController::PlayEffSummonGround);
    b.Method("OnHaokeSummonReady", &HaokeController::OnHaokeSummonReady);
}

namespace {

// The part of the bone path that both hands share; Init appends the left or right arm to it. A
// renamed bone anywhere along it loses both hands.
constexpr const char* kArm = "Dummy03/Dummy02/Bip01/Bip01 Pelvis/Bip01 Spine/Bip01 Spine1/Dummy_Head_P/Bip01 Neck/";
const engine::Quaternion kNoRotation(1, 0, 0, 0);
const engine::Vector3 kUp(0, 1, 0);

// Stopped but left shown, unlike the shared StopParticles: the last particles fade out.
void StopEmitting(engine::GameObject* g) {
    if (!g) return;
    for (auto* p : g->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Stop();
}

// Clear removes the particles still in the air at once, so this belongs after a short fade and not
// in place of one.
void ClearParticles(engine::GameObject* g) {
    if (!g) return;
    for (auto* p : g->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Clear();
    g->SetActive(false);
}

// Shown, its particles and its sound played.
void PlayEffect(engine::GameObject* g) {
    if (!g) return;
    g->SetActive(true);
    for (auto* p : g->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Play();
    if (auto* sound = g->GetComponent<EffectAudioBehaviour>()) sound->PlayEffect();
}

// Compares bounding boxes, not exact shapes, so a near miss at a corner can count as a touch. An
// actor whose collider is missing or disabled is not touched.
bool Touches(const engine::Bounds& fist, ObjectController* candidate) {
    if (!candidate || !engine::Handle<ObjectController>(candidate)) return false;
    auto* collider = candidate->GetComponent<engine::Collider>();
    return collider && collider->IsActiveAndEnabled() && fist.Intersects(collider->GetBounds());
}

} // namespace

void HaokeController::Init() {
    aura_stops_at_death = false;  // his rage aura burns on over the body
    ANI_IDLE = "Idle01";
    ANI_ATTACK = "Attack01";
    ANI_INJURED = "Damage01";
    ANI_DEAD = "Death01";
    ANI_RUN = "Run01";
    ANI_SHOW = "Show02";
    ANI_HALF_HP = "Bellow01";

    GameSceneController* scene = GameSceneController::Instance();
    if (IsBoss()) {
        const std::string show = scene ? scene->enable_spawn_ani : "";
        if (show == "Haoke_Camera_Show01") ANI_SHOW = "Show01";
        else if (show == "Haoke_Camera_Show02") ANI_SHOW = "Show02";
        CreateHpBar(engine::Vector3(0, kHpBarHeight, 0));
    }
    // Depends on ANI_SHOW being settled above. An enemy that is not the boss keeps Show02 and so
    // gets the stones that go with it.
    stone_ani1 = stone_ani2 = ANI_SHOW == "Show02" ? "Zombie_Haoke02" : "01";
    PlayGroundStone();

    EnemyController::Init();
    SKILL_RUSH_STATE = AddState(EnemyStateType::Haoke_Rush);
    SKILL_SUMMON_STATE = AddState(EnemyStateType::Haoke_Summon);
    SKILL_TANK_STATE = AddState(EnemyStateType::Haoke_Tank);

    // A missing collider is logged and returned as null, and Init goes on. The boss then lacks the
    // attack that needed it: without the right hand, for example, CheckHit leaves before any punch
    // lands.
    auto collider = [this](const std::string& path, const char* missing) -> engine::Collider* {
        engine::GameObject* g = Find(path);
        engine::Collider* c = g ? g->GetComponent<engine::Collider>() : nullptr;
        if (!c) engine::Log::Error(missing);
        return c;
    };
    auto trigger = [](engine::Collider* c) { return c ? c->game_object->GetComponent<HaokeRushTriger>() : nullptr; };
    attackCollider_L = collider(std::string(kArm) + "Bip01 L Clavicle/Bip01 L UpperArm/Bip01 L Forearm/Bip01 L Hand",
                                "attack_l collider not founded!");
    // The left hand has two uses: its trigger reports the rush's contacts, and its transform is
    // where the rock is held.
    if (engine::Collider* l = attackCollider_L.Get()) {
        left_hand = l->transform;
        rush_triger = trigger(l);
        // The callback holds a plain pointer to this controller, which is why OnDestroy clears it.
        if (HaokeRushTriger* t = rush_triger.Get()) t->on_rushed = [this](ObjectController* a) { OnHaokeRushTarget(a); };
    }
    attackCollider_R = collider(std::string(kArm) + "Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 R Hand",
                                "attack_r collider not founded!");
    attackCollider_C = collider("Dummy01", "attackCollider_C collider not founded!");
    if (engine::Collider* c = attackCollider_C.Get()) {
        tank_triger = trigger(c);
        if (HaokeRushTriger* t = tank_triger.Get()) t->on_rushed = [this](ObjectController* a) { OnHaokeTankTarget(a); };
    }

    boss_rules::ReadExtra(*this, "HaokeController",
                          {{"summonRange", &summon_range},
                           {"summonCDTime", &summon_interval_time},
                           {"summonDmgRatio", &summon_dmg_ratio},
                           {"rushSpeedRatio", &rush_speed_ratio},
                           {"rushRange", &rush_range},
                           {"rushCDTime", &rush_interval_time},
                           {"rushDmgRatio", &rush_dmg_ratio},
                           {"tankRange", &tank_range},
                           {"tankCDTime", &tank_interval_time},
                           {"tankDmgRatio", &tank_dmg_ratio},
                           {"injuredPercent", &injured_val_percent}});

    if (auto* anim = GetComponent<engine::Animation>())
        if (engine::AnimationState* loop = anim->GetState(ANI_TANK_02)) loop->speed = 2;

    // An effect that is not found is logged and stays null. The play and stop helpers in this file
    // accept null, so the skill still works without its visuals.
    auto effect = [this](const char* name) {
        engine::Transform* t = transform->FindDeep(name);
        if (!t) engine::Log::Error("haoke effect ", name, " not found");
        return t ? t->game_object : nullptr;
    };
    eff_attack = effect("haoke_attack_01_01");
    eff_rush_ready1 = effect("haoke_attack_02_a_01");
    eff_rush_ready2 = effect("haoke_attack_02_a_02");
    engine::Transform* rush = transform->FindDeep("haoke_attack_02_b");
    // Looked up beneath its named parent, so a child of the same name elsewhere in the model is
    // not picked by mistake.
    engine::Transform* rush_inner = rush ? rush->Find("haoke_attack_02_b_01_01") : nullptr;
    if (!rush_inner) engine::Log::Error("haoke effect haoke_attack_02_b/haoke_attack_02_b_01_01 not found");
    eff_rush = rush_inner ? rush_inner->game_object : nullptr;
    eff_summon = effect("haoke_attack_03");
    eff_tank = effect("haoke_attack_04_a_01");
    eff_run = effect("haoke_run");
    eff_summon_ground = effect("liehen");
    eff_bellow_obj = effect("fatcook_houjiao");
    eff_angry_obj = effect("crazy_boss");
    for (auto* g : {eff_attack.Get(), eff_rush_ready1.Get(), eff_rush_ready2.Get(), eff_rush.Get(), eff_summon.Get(),
                    eff_tank.Get(), eff_run.Get(), eff_summon_ground.Get()})
        StopParticles(g);
    // Only stopped, while the effects in the loop above are hidden as well.
    StopEmitting(eff_bellow_obj.Get());
    StopParticles(eff_angry_obj.Get());

    // Left until last, so that the entrance starts with the skill states, triggers and effects
    // ready.
    SetState(SHOW_STATE);
}

void HaokeController::OnDestroy() {
    EnemyController::OnDestroy();
    // The triggers are separate components and may still report a contact after this one has gone;
    // the emptied callback keeps them from calling into it.
    if (HaokeRushTriger* t = rush_triger.Get()) t->on_rushed = nullptr;
    if (HaokeRushTriger* t = tank_triger.Get()) t->on_rushed = nullptr;
}

void HaokeController::PlayGroundStone() {
    // The first accessory is the rock he throws; the entrance rocks follow it.
    boss_rules::PlayAccessoryStones(*this, 1, stone_ani1, stone_ani2, ground_stone1, ground_stone2);
}

void HaokeController::HideGroundStone() { boss_rules::HideGroundStone(*this, ground_stone1, ground_stone2); }

void HaokeController::Dologic(float deltaTime) {
    EnemyController::Dologic(deltaTime);
    boss_rules::TickSkill(summon_enable, cur_summon_time, summon_interval_time, deltaTime);
    boss_rules::TickSkill(rush_enable, cur_rush_time, rush_interval_time, deltaTime);
    boss_rules::TickSkill(tank_enable, cur_tank_time, tank_interval_time, deltaTime);
}

namespace {

// No target counts as out of sight, so the three skill tests fail without one.
bool InSight(const EnemyController& boss) {
    const ObjectController* target = boss.target_player.Get();
    return target && !GameSceneController::CheckBlockBetween(boss.centroid(), target->centroid());
}

} // namespace

// The rush needs half health or less: 500 of 1000 passes, 501 does not. The capacity is tested
// first to avoid dividing by zero. The target must also stand in a ring: with an attack range of 2
// and a rush range of 8, the squared distance has to be above 4 and at most 64.
bool HaokeController::CouldEnterRushState() const {
    const float d = SqrDistanceFromPlayer(), near = enemy_data.attack_range;
    const bool half = enemy_data.hp_capacity > 0 && enemy_data.cur_hp / enemy_data.hp_capacity <= 0.5f;
    return half && rush_enable && d <= rush_range * rush_range && d > near * near && InSight(*this);
}

// The same kind of ring as the rush, but open at any health.
bool HaokeController::CouldEnterSummonState() const {
    const float d = SqrDistanceFromPlayer(), near = enemy_data.attack_range;
    return summon_enable && d <= summon_range * summon_range && d > near * near && InSight(*this);
}

bool HaokeController::CouldEnterTankState() const {
    const float d = SqrDistanceFromPlayer(), near = enemy_data.attack_range;
    // The outer limit is exclusive here, unlike in the rush and the summon: a target exactly at
    // tank_range is too far.
    return tank_enable && d < tank_range * tank_range && d > near * near && InSight(*this);
}

// The first match wins. The punch comes before the skills, and they in turn need a target beyond
// attack_range, so up close he punches or walks. Among the skills the rush goes first, then the
// rock, then the charge.
void HaokeController::DetermineNormalState() {
    CheckTargetPlayer();
    if (!target_player) SetState(IDLE_STATE);
    else if (boss_rules::RageDue(*this)) SetState(HALF_HP_STATE);
    else if (CouldEnterAttackState()) SetState(SHOOT_STATE);
    else if (CouldEnterRushState()) SetState(SKILL_RUSH_STATE);
    else if (CouldEnterSummonState()) SetState(SKILL_SUMMON_STATE);
    else if (CouldEnterTankState()) SetState(SKILL_TANK_STATE);
    else SetState(CATCHING_STATE);
    // Read after SetState, so it follows the state just chosen. The effect is touched only when it
    // disagrees with that state; otherwise each decision during a long chase would restart its
    // particles and sound.
    if (engine::GameObject* run = eff_run.Get()) {
        const bool chasing = CurrentStateType() == EnemyStateType::Catching;
        if (chasing != run->ActiveSelf()) {
            if (chasing) PlayEffect(run);
            else StopParticles(run);
        }
    }
}

void HaokeController::Fire() {
    ANI_ATTACK = ANI_CUR_ATTACK = ani_attack;
    AnimationUtil::CrossAnimate(game_object, ANI_CUR_ATTACK, engine::WrapMode::ClampForever);
    PlayEffAttack();
}

// Serves the punch and the throw alike, because EnterSummonAttack points ANI_ATTACK at the
// throwing clip. During a throw he turns only until the rock is in his hand, since the aim is
// fixed at that moment.
void HaokeController::FireUpdate(float) {
    if (AnimationUtil::IsPlayingAnimation(game_object, ani_attack) ||
        (AnimationUtil::IsPlayingAnimation(game_object, ani_summon) && !is_summon_ready))
        AlwaysLookAtTarget();
    if (!AnimationUtil::IsAnimationPlayedPercentage(game_object, ANI_ATTACK, 1.0f)) return;
    // Cleared at the end of the clip, so the next throw has to wait for a rock of its own.
    is_summon_ready = false;
    SetState(AFTER_SHOOT_STATE);
}

// The throw is settled first because it needs neither the scene nor the fist. For a punch, the
// right fist's box is tested as it stands at this moment, so the timing of the call decides who is
// hit.
void HaokeController::CheckHit() {
    if (enemyState == SKILL_SUMMON_STATE) {
        ThrowSummon();
        return;
    }
    GameSceneController* scene = GameSceneController::Instance();
    engine::Collider* fist = attackCollider_R.Get();
    if (enemyState != SHOOT_STATE || !scene || !fist) return;
    const engine::Bounds bounds = fist->GetBounds();
    // Gathered first: a victim's death may change the tables.
    std::vector<engine::Handle<ObjectController>> friends, charmed;
    for (auto& [user, player] : scene->Player_Set)
        if (Touches(bounds, player)) friends.emplace_back(player);
    for (auto& [id, npc] : scene->NPC_Set)
        if (Touches(bounds, npc)) friends.emplace_back(npc);
    for (auto& [id, guardian] : scene->GuardianForce_Set)
        if (Touches(bounds, guardian)) friends.emplace_back(guardian);
    for (auto& [id, enemy] : scene->Enemy_Enchant_Set)
        if (Touches(bounds, enemy)) charmed.emplace_back(enemy);
    const float damage = enemy_data.damage_val;
    // Both groups take the same damage and differ only in the last vector: up for players, NPCs
    // and guardians, zero for the enchanted enemies. Each handle is looked up again, as an earlier
    // hit may have removed its actor.
    for (auto& v : friends)
        if (ObjectController* o = v.Get()) o->OnHit(damage, nullptr, this, o->centroid(), kUp);
    for (auto& v : charmed)
        if (ObjectController* o = v.Get()) o->OnHit(damage, nullptr, this, o->centroid(), engine::Vector3(0));
}

void HaokeController::ThrowSummon() {
    // Only a rock put in the hand by this throw's clip, and only once.
    engine::GameObject* rock = summon_obj.Get();
    if (!is_summon_ready || !rock) return;
    // Emptied before the launch, so a second call finds no rock and OnHaokeSummonReady does not
    // later destroy one that is already flying.
    summon_obj = nullptr;
    // Detached with its world position kept, because the aim is measured from where the hand let
    // go.
    rock->transform->SetParent(nullptr, true);
    const engine::Vector3 d = fire_target - rock->transform->Position();
    const float distance = glm::length(d);
    // The rock flies straight at the aim point at kRockSpeed, with just enough lift added to
    // cancel gravity over the flight. If that speed were 10 and the distance 20, t would be 2;
    // under a gravity of -9.81 the lift is 9.81, which raises the rock 19.62 in 2 seconds while
    // gravity pulls it down by the same amount.
    const float t = distance / kRockSpeed;
    const float g = engine::Physics::Gravity().y;
    // Keeps an aim point that coincides with the rock from causing a division by zero; the rock
    // then simply drops.
    const engine::Vector3 across = distance > 1e-4f ? d / distance * kRockSpeed : engine::Vector3(0);
    const engine::Vector3 velocity = across + kUp * (-0.5f * g * t);
    if (auto* projectile = rock->GetComponent<HaokeProjectile>())
        projectile->Launch(velocity, t, enemy_data.damage_val * summon_dmg_ratio, this);
    else
        engine::Log::Error("haoke: the rock has no HaokeProjectile");
}

// Gravity doubles as the mark of a leap: OnStartJump turns it on and OnStopJump turns it off.
// Switching it elsewhere would change which hits he shrugs off.
bool HaokeController::InTheAir() const {
    const auto* body = GetComponent<engine::Rigidbody>();
    return body && body->UseGravity();
}

// The second test covers any other state in which he is still off the ground.
bool HaokeController::ShrugsOffHits() const {
    return CurrentStateType() == EnemyStateType::Haoke_Tank || InTheAir();
}

// A draw of 49 gives the big clip and 50 the running one.
std::string HaokeController::HurtClip(int draw) { return draw < 50 ? ani_damage_big : ani_damage_run; }

// A clip already playing is left to run on, so a quick series of hits does not hold him at its
// first frames.
void HaokeController::PlayHurtClip() {
    if (!AnimationUtil::IsPlayingAnimation(game_object, ANI_INJURED))
        AnimationUtil::CrossAnimate(game_object, ANI_INJURED, engine::WrapMode::ClampForever);
}

void HaokeController::PlayHalfHpEffect() {
    EnemyController::PlayHalfHpEffect();
    PlayEffect(eff_bellow_obj.Get());
    PlayEffect(eff_angry_obj.Get());
    boss_rules::PlayRageShow(*this, "Haoke_Camera_Bellow01");
}

// The bellow is left to fade, and the rage aura begun alongside it is not stopped here.
void HaokeController::OnHalfHpEffOver() {
    EnemyController::OnHalfHpEffOver();
    StopEmitting(eff_bellow_obj.Get());
}

// --- effects ----------------------------------------------------------------------------------

void HaokeController::PlayEffAttack() { PlayEffect(eff_attack.Get()); }
void HaokeController::PlayEffSummon() { PlayEffect(eff_summon.Get()); }
void HaokeController::PlayEffRush() { PlayEffect(eff_rush.Get()); }
void HaokeController::PlayEffTank() { PlayEffect(eff_tank.Get()); }
void HaokeController::PlayEffSummonGround() { PlayEffect(eff_summon_ground.Get()); }

void HaokeController::PlayEffRushReady() {
    PlayEffect(eff_rush_ready1.Get());
    PlayEffect(eff_rush_ready2.Get());
}

// Emission ends now and the clean-up follows 0.2 seconds later, which gives the last particles
// time to fade before the object is hidden. StopEffTank works the same way.
void HaokeController::StopEffRush() {
    StopEmitting(eff_rush.Get());
    Invoke("CleanEffRush", 0.2f);
}

void HaokeController::StopEffTank() {
    StopEmitting(eff_tank.Get());
    Invoke("CleanEffTank", 0.2f);
}

void HaokeController::CleanEffRush() { ClearParticles(eff_rush.Get()); }
void HaokeController::CleanEffTank() { ClearParticles(eff_tank.Get()); }

// These two are hidden immediately, with no time to fade.
void HaokeController::StopEffSummon() {
    StopParticles(eff_summon.Get());
    StopParticles(eff_summon_ground.Get());
}

// --- skills -----------------------------------------------------------------------------------

namespace {

// Falls back on the boss's own position when the target is gone. The goal then lies under his
// feet, so the arrival test passes at once and he does not run off to a stale point.
engine::Vector3 TargetOr(const EnemyController& boss) {
    const ObjectController* target = boss.target_player.Get();
    return target ? target->transform->Position() : boss.transform->Position();
}

// VelocityChange ignores mass, so a kick of 10 adds 10 units a second however heavy the body is.
void Kick(engine::GameObject* g, const engine::Vector3& change) {
    if (auto* body = g->GetComponent<engine::Rigidbody>())
        body->AddForceAtPosition(change, g->transform->Position(), engine::ForceMode::VelocityChange);
}

} // namespace

// The target's position is read once, and OnRushUpdate measures against that point, so a target
// who steps aside does not move the finish. A move speed of 3 with a ratio of 4 makes him run at
// 12.
void HaokeController::OnHaokeRushReady() {
    if (nav_pather) {
        rush_target = TargetOr(*this);
        nav_pather->SetTargetPosition(rush_target);
        nav_pather->SetSpeed(enemy_data.move_speed * rush_speed_ratio);
    }
    JustRushTo(true);
    SetPathCatchState(true);
    // The trigger is armed only now, so brushing against someone during the wind-up does not count
    // as a hit.
    if (HaokeRushTriger* t = rush_triger.Get()) t->enable_triger = true;
}

void HaokeController::OnHaokeTankStart() {
    if (!nav_pather) return;
    // Has to come before the kick, because a kinematic body does not respond to forces. Under a
    // gravity of 9.81, a kick of 10 lifts him about 5.1 units.
    OnStartJump();
    Kick(game_object, kUp * 10.0f);
}

void HaokeController::OnStartJump() {
    // The agent is stopped before physics takes over, or both would try to place the same
    // transform and the agent would hold him to the ground.
    if (nav_pather) nav_pather->StopNavMeshAgent();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
}

void HaokeController::OnStopJump() {
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        // The leap's speed is not kept for the next one: kicks start from rest.
        body->SetVelocity(engine::Vector3(0));
        // Undoes OnStartJump in reverse: the body gives up control first and the agent resumes
        // last, so the two do not drive him at the same time.
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
    if (nav_pather) nav_pather->PlayNavMeshAgent();
}

void HaokeController::OnHaokeTankReady() {
    if (nav_pather) {
        // Ends the opening leap first, so that the agent is running again when it is given a goal
        // and a speed.
        OnStopJump();
        tank_target = TargetOr(*this);
        nav_pather->SetTargetPosition(tank_target);
        nav_pather->SetSpeed(enemy_data.move_speed * rush_speed_ratio);
    }
    JustRushTo(true);
    SetPathCatchState(true);
    // The charge arms the body's trigger and not the hand's, so its hits arrive through
    // OnHaokeTankTarget with the charge's own damage ratio.
    if (HaokeRushTriger* t = tank_triger.Get()) t->enable_triger = true;
    PlayEffTank();
}

// True within one unit of the goal, height included: offsets of 0.6 along x and z give 0.72, which
// is close enough. It only reports; ending the rush is up to the caller.
bool HaokeController::OnRushUpdate() const {
    const engine::Vector3 d = rush_target - transform->Position();
    return glm::dot(d, d) < 1;
}

bool HaokeController::OnTankUpdate() const {
    const engine::Vector3 d = tank_target - transform->Position();
    return glm::dot(d, d) < 1;
}

// Springs back from the charge at 5 units a second, with 7 upward. Under a gravity of 9.81 he
// rises about 2.5 units. Physics has to be on before the kick, and it stays on until
// OnHaokeTankEnd puts him back on the agent.
void HaokeController::OnTankSkillOver() {
    OnStartJump();
    SetPathCatchState(false);
    Kick(game_object, -transform->Forward() * 5.0f + kUp * 7.0f);
    StopEffTank();
}

// Takes back what OnHaokeRushReady changed in speed, rush mode and trigger. Disarming again after
// a hit does no harm, and it is needed when the rush touched nobody.
void HaokeController::OnHaokeRushEnd() {
    if (nav_pather) nav_pather->SetSpeed(enemy_data.move_speed);
    JustRushTo(false);
    if (HaokeRushTriger* t = rush_triger.Get()) t->enable_triger = false;
    StopEffRush();
}

void HaokeController::OnHaokeTankEnd() {
    if (nav_pather) {
        // He may still be in the air from the spring back; this returns him to the agent before
        // the normal speed is set.
        OnStopJump();
        nav_pather->SetSpeed(enemy_data.move_speed);
    }
    JustRushTo(false);
    if (HaokeRushTriger* t = tank_triger.Get()) t->enable_triger = false;
    StopEffTank();
}

void HaokeController::OnHaokeRushTarget(ObjectController* actor) {
    // Disarmed before the hit is dealt, so one rush strikes one actor, even if the blow leads to
    // further contacts.
    if (HaokeRushTriger* t = rush_triger.Get()) t->enable_triger = false;
    if (actor) actor->OnHit(enemy_data.damage_val * rush_dmg_ratio, nullptr, this, actor->centroid(), kUp);
}

void HaokeController::OnHaokeTankTarget(ObjectController* actor) {
    // One hit per charge, as with the rush. A damage of 50 and a ratio of 2 deal 100.
    if (HaokeRushTriger* t = tank_triger.Get()) t->enable_triger = false;
    if (actor) actor->OnHit(enemy_data.damage_val * tank_dmg_ratio, nullptr, this, actor->centroid(), kUp);
}

// The skill is used up as the clip starts, whether or not a rock is ever thrown. Setting
// ANI_ATTACK to the throwing clip is what lets FireUpdate recognise the end of the throw.
void HaokeController::EnterSummonAttack() {
    summon_enable = false;
    ANI_ATTACK = ANI_CUR_ATTACK = ani_summon;
    AnimationUtil::CrossAnimate(game_object, ANI_CUR_ATTACK, engine::WrapMode::ClampForever);
    PlayEffSummon();
}

void HaokeController::OnHaokeSummonReady() {
    engine::Transform* hand = left_hand.Get();
    engine::World* world = game_object->GetWorld();
    const std::vector<std::string>& accessory = Accessory();
    // Leaving here puts no new rock in the hand. The clip can still play out, and ThrowSummon does
    // nothing if the hand is empty.
    if (!hand || !world || accessory.empty()) return;
    // A rock still in the hand from an earlier event is not left behind in it.
    if (engine::GameObject* old = summon_obj.Get()) world->Destroy(old);
    engine::GameObject* rock = world->Instantiate(accessory[0], hand->Position(), kNoRotation);
    if (!rock) {
        engine::Log::Error("haoke: no rock template ", accessory[0]);
        return;
    }
    // Attached without keeping its world placement, then zeroed, so the rock sits exactly at the
    // hand's origin and moves with it through the rest of the clip.
    rock->transform->SetParent(hand, false);
    rock->transform->SetLocalPosition(engine::Vector3(0));
    rock->transform->SetLocalRotation(kNoRotation);
    summon_obj = rock;
    const ObjectController* target = target_player.Get();
    // The aim is the target's centre at the moment the rock appears, so moving away before the
    // release dodges it. With no target he aims at his own centre.
    fire_target = target ? target->centroid() : centroid();
    // Set last, once a rock really is in the hand: it both allows the throw and stops FireUpdate
    // from turning him.
    is_summon_ready = true;
}
