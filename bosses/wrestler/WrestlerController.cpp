/*
 * Runs the wrestler boss: it sets up clips, states, values and effects, picks the next state from
 * range, sight and cool-down, and offers the steps of the skills. Damage takes two paths. The wind
 * and the bellow tick a timer that sends CheckHit over the actors in a radius, while the rush arms
 * a body trigger that reports contacts to OnRushTarget. The Ready and Over methods work in pairs,
 * the second undoing the speed, trigger or effect the first set. A jump needs its target fixed
 * first, then a start, updates by hand and a stop.
 */
#include "bosses/wrestler/WrestlerController.h"

#include <cmath>
#include <vector>

#include "audio/AnimationUtil.h"
#include "audio/GameAudioBehaviours.h"
#include "bosses/BossRules.h"
#include "bosses/haoke/HaokeRushTriger.h"
#include "enemies/navigation/ControllerNavPath.h"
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

ENGINE_DEFINE_COMPONENT(WrestlerController) {
    b.Field("rush_range", &WrestlerController::rush_range);
    b.Field("rush_range_min", &WrestlerController::rush_range_min);
    b.Field("wind_range", &WrestlerController::wind_range);
    b.Method("PlayGroundStone", &WrestlerController::PlayGroundStone);
    b.Method("HideGroundStone", &WrestlerController::HideGroundStone);
}

namespace {

const engine::Vector3 kUp(0, 1, 0);

// Unlike the shared helpers, these leave a running effect as it is: stopping keeps it shown,
// playing does not restart it.
void StopEmitting(engine::GameObject* g) {
    if (!g) return;
    for (auto* p : g->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Stop();
}

void StartEmitting(engine::GameObject* g) {
    if (!g) return;
    g->SetActive(true);
    for (auto* p : g->GetComponentsInChildren<engine::ParticleSystem>(true)) p->Play();
}

bool InSight(const EnemyController& boss) {
    const ObjectController* target = boss.target_player.Get();
    return target && !GameSceneController::CheckBlockBetween(boss.centroid(), target->centroid());
}

} // namespace

void WrestlerController::Init() {
    ANI_IDLE = "Zombie_Wrestler_Idle01";
    ANI_ATTACK = "Zombie_Wrestler_Attack01_01";
    ANI_INJURED = "Zombie_Wrestler_Damage01";
    ANI_DEAD = "Zombie_Wrestler_Death01";
    ANI_RUN = "Zombie_Wrestler_Run01";
    ANI_SHOW = "Zombie_Wrestler_Show01";
    ANI_HALF_HP = "Zombie_Wrestler_Bellow01";
    stone_ani1 = stone_ani2 = "01";

    float stone_delay = 0;
    GameSceneController* scene = GameSceneController::Instance();
    if (IsBoss()) {
        // Only a boss reads the scene's show name. Show01 delays the stones by 0.4 s and Show02 by
        // 1.8 s; another name, or no scene, leaves the default show clip and no delay.
        const std::string show = scene ? scene->enable_spawn_ani : "";
        if (show == "Wrestler_Camera_Show01") {
            ANI_SHOW = "Zombie_Wrestler_Show01";
            stone_ani1 = stone_ani2 = "Zombie_FatCook01";
            stone_delay = 0.4f;
        } else if (show == "Wrestler_Camera_Show02") {
            ANI_SHOW = "Zombie_Wrestler_Show02";
            stone_delay = 1.8f;
        }
        CreateHpBar(engine::Vector3(0, kHpBarHeight, 0));
    }
    Invoke("PlayGroundStone", stone_delay);

    EnemyController::Init();
    SKILL_WIND_STATE = AddState(EnemyStateType::WrestlerWind);
    SKILL_RUSH_STATE = AddState(EnemyStateType::WrestlerRush);
    SKILL_BELLOW_STATE = AddState(EnemyStateType::WrestlerBellow);

    boss_rules::ReadExtra(*this, "WrestlerController",
                          {{"rushSpeedRatio", &rush_speed_ratio},
                           {"rushRange", &rush_range},
                           {"rushRangeMin", &rush_range_min},
                           {"rushCDTime", &rush_interval_time},
                           {"rushDmgRatio", &rush_dmg_ratio},
                           {"rushTime", &rush_time},
                           {"rushJumpRange", &rush_jump_range},
                           {"rushJumpRangeMin", &rush_jump_range_min},
                           {"windSpeedRatio", &wind_speed_ratio},
                           {"windRange", &wind_range},
                           {"windCDTime", &wind_interval_time},
                           {"windDmgRatio", &wind_dmg_ratio},
                           {"windTime", &wind_time},
                           {"bellowCDTime", &bellow_interval_time},
                           {"bellowDmgRatio", &bellow_dmg_ratio},
                           {"bellowDmgRange", &bellow_dgm_range},
                           {"bellowTime", &bellow_time},
                           {"injuredPercent", &injured_val_percent}});

    engine::GameObject* body = Find("Dummy01");
    rush_triger = body ? body->GetComponent<HaokeRushTriger>() : nullptr;
    // The callback keeps a bare pointer to this controller, so the trigger must not report after
    // the controller is gone. Without a trigger Init only logs and goes on; the methods that arm
    // or read it test for null.
    if (HaokeRushTriger* t = rush_triger.Get()) t->on_rushed = [this](ObjectController* a) { OnRushTarget(a); };
    else engine::Log::Error("wrestler rush trigger on Dummy01 not found");

    auto effect = [this](const char* name) {
        engine::Transform* t = transform->FindDeep(name);
        if (!t) engine::Log::Error("wrestler effect ", name, " not found");
        return t ? t->game_object : nullptr;
    };
    eff_wind = effect("xuanzhuan_01");
    eff_jump = effect("haoke_attack_04_a_01");
    eff_bellow_obj = effect("fatcook_houjiao");
    eff_angry_obj = effect("crazy_boss");
    for (auto* g : {eff_wind.Get(), eff_jump.Get()})
        if (g) g->SetActive(false);
    StopEmitting(eff_bellow_obj.Get());
    StopParticles(eff_angry_obj.Get());

    SetState(SHOW_STATE);
}

void WrestlerController::PlayGroundStone() {
    boss_rules::PlayAccessoryStones(*this, 0, stone_ani1, stone_ani2, ground_stone1, ground_stone2);
}

void WrestlerController::HideGroundStone() { boss_rules::HideGroundStone(*this, ground_stone1, ground_stone2); }

void WrestlerController::Dologic(float deltaTime) {
    EnemyController::Dologic(deltaTime);
    // The three cool-downs advance here on each call, without regard to the current state.
    boss_rules::TickSkill(wind_enable, cur_wind_time, wind_interval_time, deltaTime);
    boss_rules::TickSkill(rush_enable, cur_rush_time, rush_interval_time, deltaTime);
    boss_rules::TickSkill(bellow_enable, cur_bellow_time, bellow_interval_time, deltaTime);
}

bool WrestlerController::CouldEnterRushState() const {
    // Squared distances are compared, so no root is needed. With a range of 10 and a minimum of 4,
    // a target 5 away gives 25, between 16 and 100, and qualifies; both ends count as in range.
    const float d = SqrDistanceFromPlayer();
    return rush_enable && d <= rush_range * rush_range && d >= rush_range_min * rush_range_min && InSight(*this);
}

bool WrestlerController::CouldEnterWindState() const {
    return wind_enable && SqrDistanceFromPlayer() <= wind_range * wind_range && InSight(*this);
}

void WrestlerController::DetermineNormalState() {
    // The target is refreshed first because the branches depend on it. Their order is the
    // priority: rage beats a ready bellow, the bellow beats rush and wind, and the chase is left
    // when no skill qualifies.
    CheckTargetPlayer();
    if (!target_player) SetState(IDLE_STATE);
    else if (boss_rules::RageDue(*this)) SetState(HALF_HP_STATE);
    else if (CouldEnterBellowState()) SetState(SKILL_BELLOW_STATE);
    else if (CouldEnterRushState()) SetState(SKILL_RUSH_STATE);
    else if (CouldEnterWindState()) SetState(SKILL_WIND_STATE);
    else SetState(CATCHING_STATE);
}

void WrestlerController::Fire() {
    ANI_CUR_ATTACK = ani_attack;
    AnimationUtil::CrossAnimate(game_object, ani_attack, engine::WrapMode::ClampForever);
}

void WrestlerController::FireUpdate(float) {
    if (AnimationUtil::IsPlayingAnimation(game_object, ani_attack)) AlwaysLookAtTarget();
}

void WrestlerController::CheckHit() {
    const bool wind = enemyState && enemyState == SKILL_WIND_STATE;
    const bool bellow = enemyState && enemyState == SKILL_BELLOW_STATE;
    GameSceneController* scene = GameSceneController::Instance();
    // A call in any other state, the plain attack and the rush included, deals nothing.
    if ((!wind && !bellow) || !scene) return;
    const float radius = wind ? wind_dgm_range : bellow_dgm_range;
    const engine::Vector3 from = centroid();
    auto reaches = [&](ObjectController* c) {
        if (!c || !engine::Handle<ObjectController>(c)) return false;
        const engine::Vector3 d = c->centroid() - from;
        // The radius itself is outside: at a radius of 3, a victim exactly 3 units away is spared.
        return glm::dot(d, d) < radius * radius && !GameSceneController::CheckBlockBetween(from, c->centroid());
    };
    struct Victim {
        engine::Handle<ObjectController> actor;
        float damage;
        engine::Vector3 normal;
    };
    // Gathered first, in table order: a victim's death may change the tables.
    const float base = enemy_data.damage_val;
    const float full = base * (wind ? wind_dmg_ratio : bellow_dmg_ratio);
    // The wind's ratio applies to players and NPCs alone; guardians and charmed enemies take the
    // plain base. With a base of 100 and a ratio of 0.5 that is 50 against 100, while a bellow
    // deals the same to all four groups.
    const float side = wind ? base : full;
    const engine::Vector3 charmed_normal = wind ? engine::Vector3(0) : kUp;
    std::vector<Victim> victims;
    for (auto& [user, player] : scene->Player_Set)
        if (reaches(player)) victims.push_back({player, full, kUp});
    for (auto& [id, npc] : scene->NPC_Set)
        if (reaches(npc)) victims.push_back({npc, full, kUp});
    for (auto& [id, guardian] : scene->GuardianForce_Set)
        if (reaches(guardian)) victims.push_back({guardian, side, kUp});
    for (auto& [id, enemy] : scene->Enemy_Enchant_Set)
        if (reaches(enemy)) victims.push_back({enemy, side, charmed_normal});
    // Each handle is looked up again right before its hit, so a victim destroyed by an earlier hit
    // in this loop is skipped.
    for (Victim& v : victims)
        if (ObjectController* o = v.actor.Get()) o->OnHit(v.damage, nullptr, this, o->centroid(), v.normal);
}

void WrestlerController::OnRushTarget(ObjectController* actor) {
    const HaokeRushTriger* t = rush_triger.Get();
    // Contacts outside the charge are dropped by the trigger's own flag. Nothing here remembers
    // who was hit: each accepted call deals the damage again.
    if (!actor || !t || !t->enable_triger) return;
    actor->OnHit(enemy_data.damage_val * rush_dmg_ratio, nullptr, this, actor->centroid(), kUp);
}

std::string WrestlerController::HurtClip(int draw) {
    // A draw of 7 leaves 1 and picks the second clip; a negative remainder falls through to the
    // third.
    const int r = draw % 3;
    return r == 0 ? ani_damage_1 : r == 1 ? ani_damage_2 : ani_damage_3;
}

void WrestlerController::PlayHurtClip() {
    AnimationUtil::CrossAnimate(game_object, ANI_INJURED, engine::WrapMode::ClampForever);
}

void WrestlerController::PlayHalfHpEffect() {
    EnemyController::PlayHalfHpEffect();
    StartEmitting(eff_bellow_obj.Get());
    // OnHalfHpEffOver stops only the bellow effect, so this one goes on after the rage show.
    StartEmitting(eff_angry_obj.Get());
    boss_rules::PlayRageShow(*this, "Wrestler_Camera_Bellow01");
}

void WrestlerController::OnHalfHpEffOver() {
    EnemyController::OnHalfHpEffOver();
    StopEmitting(eff_bellow_obj.Get());
}

// --- skills -----------------------------------------------------------------------------------

void WrestlerController::OnWindUpdate(float deltaTime) {
    cur_wind_logic_time += deltaTime;
    if (cur_wind_logic_time < wind_logic_interval) return;
    // The timer restarts from zero and drops the excess: with an interval of 0.5 and ticks of 0.2,
    // the third tick reaches 0.6 and hits, and the extra 0.1 is lost.
    cur_wind_logic_time = 0;
    CheckHit();
}

void WrestlerController::OnBellowUpdate(float deltaTime) {
    cur_bellow_logic_time += deltaTime;
    if (cur_bellow_logic_time < bellow_logic_interval) return;
    cur_bellow_logic_time = 0;
    CheckHit();
}

void WrestlerController::OnWrestlerWindReady() {
    if (nav_pather) nav_pather->SetSpeed(enemy_data.move_speed * wind_speed_ratio);
    SetPathCatchState(true);
    // A full timer makes the first OnWindUpdate hit at once rather than one interval later.
    cur_wind_logic_time = wind_logic_interval;
    if (engine::GameObject* g = eff_wind.Get()) {
        g->SetActive(true);
        if (auto* sound = g->GetComponent<EffectAudioBehaviour>()) sound->PlayEffect();
    }
}

void WrestlerController::OnWrestlerWindOver() {
    // Puts back the plain speed; without this the agent would keep the wind's speed.
    if (nav_pather) nav_pather->SetSpeed(enemy_data.move_speed);
    SetPathCatchState(false);
    if (engine::GameObject* g = eff_wind.Get()) g->SetActive(false);
}

void WrestlerController::OnWrestlerRushReady() {
    if (nav_pather) nav_pather->SetSpeed(enemy_data.move_speed * rush_speed_ratio);
    SetPathCatchState(true);
    if (HaokeRushTriger* t = rush_triger.Get()) t->enable_triger = true;
}

void WrestlerController::OnWrestlerRushOver() {
    if (nav_pather) nav_pather->SetSpeed(enemy_data.move_speed);
    SetPathCatchState(false);
    if (HaokeRushTriger* t = rush_triger.Get()) t->enable_triger = false;
}

void WrestlerController::OnWrestlerBellowReady() {
    cur_bellow_logic_time = bellow_logic_interval;
    StartEmitting(eff_bellow_obj.Get());
}

void WrestlerController::OnWrestlerBellowOver() { StopEmitting(eff_bellow_obj.Get()); }

bool WrestlerController::CheckEnableRushJump() const {
    const float d = SqrDistanceFromPlayer();
    return d <= rush_jump_range * rush_jump_range && d >= rush_jump_range_min * rush_jump_range_min && InSight(*this);
}

bool WrestlerController::CheckRushJumpTooClose() const {
    // Strictly below the minimum, where CheckEnableRushJump takes the minimum itself, so one
    // position never satisfies both; for a target out of sight both are false.
    return SqrDistanceFromPlayer() < rush_jump_range_min * rush_jump_range_min && InSight(*this);
}

void WrestlerController::ResetRushJumpTarget() {
    // Copies the position, so the jump does not follow a target that moves on; with the target
    // gone the last point stays. Call it before OnStartJump, which aims at this point.
    if (const ObjectController* target = target_player.Get()) rush_jump_target = target->transform->Position();
}

float WrestlerController::OnStartJump() {
    if (engine::GameObject* g = eff_jump.Get()) g->SetActive(true);
    // The agent and the physics body must both let go of him first, because OnRushJumpUpdate moves
    // the transform itself and adds gravity by hand.
    if (nav_pather) nav_pather->StopNavMeshAgent();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
    const engine::Vector3 d = rush_jump_target - transform->Position();
    const float distance = glm::length(d);
    // The flight is planned to end 1 unit short of the target, the distance CheckJumpAlmostFinish
    // accepts.
    const float t = (distance - 1) / kJumpSpeed;
    // A target 1 unit away or closer: no flight, he lands where he stands.
    if (!(t > 0)) {
        // Returning here also keeps a zero distance out of the division below. The agent is
        // already stopped and the effect on, so OnStopJump is still needed.
        launch_speed = engine::Vector3(0);
        return 0;
    }
    const float g = engine::Physics::Gravity().y;
    // The lift cancels gravity's pull over the whole flight, so he ends on the straight line to
    // the target. With distance 11, speed 10 and gravity -10, t is 1 s, the lift is 5 and he peaks
    // 1.25 above that line.
    launch_speed = kUp * (-0.5f * g * t) + d / distance * kJumpSpeed;
    return t;
}

void WrestlerController::OnRushJumpUpdate(float deltaTime) {
    // No flight was started (or it has ended): nothing moves him.
    if (launch_speed == engine::Vector3(0)) return;
    launch_speed += kUp * engine::Physics::Gravity().y * deltaTime;
    transform->Translate(launch_speed * deltaTime, engine::Space::World);
}

bool WrestlerController::CheckJumpAlmostFinish() const {
    return glm::length(transform->Position() - rush_jump_target) <= 1;
}

void WrestlerController::OnStopJump() {
    // Zero speed is the mark for no flight, so a late OnRushJumpUpdate moves nothing once the
    // agent takes over again.
    launch_speed = engine::Vector3(0);
    if (engine::GameObject* g = eff_jump.Get()) g->SetActive(false);
    if (nav_pather) nav_pather->PlayNavMeshAgent();
}
