#pragma once
// The rock thrower: a right-hand punch up close, a rock thrown in an arc that bursts where it
// lands, a charge through his left hand once he is down to half health, and a leap into a charge
// during which nothing hurts him. He flinches when a chase costs him enough health.
#include <string>

#include "bosses/FlinchingBoss.h"

class HaokeRushTriger;
namespace engine {
class Collider;
class ParticleSystem;
class Transform;
}

class HaokeController : public FlinchingBoss {
    ENGINE_COMPONENT(HaokeController, FlinchingBoss)
public:
    std::string ani_summon = "Attack03";
    std::string ani_attack = "Attack01";
    std::string ani_damage_run = "Damage01";
    std::string ani_damage_big = "Damage02";
    std::string ANI_RUSH_01 = "Attack02_a", ANI_RUSH_02 = "Attack02_b", ANI_RUSH_03 = "Attack02_c1";
    std::string ANI_TANK_01 = "Attack04_a", ANI_TANK_02 = "Attack04_b", ANI_TANK_04 = "Attack04_c2";

    engine::Handle<engine::Collider> attackCollider_L, attackCollider_R, attackCollider_C;
    EnemyState *SKILL_RUSH_STATE = nullptr, *SKILL_SUMMON_STATE = nullptr, *SKILL_TANK_STATE = nullptr;

    float summon_range = 10, cur_summon_time = 0, summon_interval_time = 6, summon_dmg_ratio = 1;
    bool summon_enable = true;
    float rush_speed_ratio = 5;
    float rush_range = 10, cur_rush_time = 0, rush_interval_time = 8, rush_dmg_ratio = 1;
    bool rush_enable = true;
    float tank_range = 10, cur_tank_time = 0, tank_interval_time = 10, tank_dmg_ratio = 1;
    bool tank_enable = false;
    engine::Vector3 fire_target{0}, rush_target{0}, tank_target{0};
    engine::Handle<engine::Transform> left_hand;
    engine::Handle<engine::GameObject> summon_obj;
    bool is_summon_ready = false;
    engine::Handle<HaokeRushTriger> rush_triger, tank_triger;
    engine::Handle<engine::GameObject> eff_attack, eff_rush_ready1, eff_rush_ready2, eff_rush, eff_summon, eff_tank,
        eff_run, eff_summon_ground;
    engine::Handle<engine::GameObject> ground_stone1, ground_stone2;
    std::string stone_ani1, stone_ani2;

    void OnDestroy() override;
    void Init() override;
    void Dologic(float deltaTime) override;
    void DetermineNormalState() override;
    void FireUpdate(float deltaTime) override;
    void Fire() override;
    void CheckHit() override;
    void EnterAttack() override { Fire(); }
    void PlayHalfHpEffect() override;
    // Below 50 the big flinch.
    std::string HurtClip(int draw) override;
    void OnHalfHpEffOver() override;

    bool CouldEnterRushState() const;
    bool CouldEnterSummonState() const;
    bool CouldEnterTankState() const;
    void PlayGroundStone();
    void HideGroundStone();

    void PlayEffAttack();
    void PlayEffSummon();
    void PlayEffRushReady();
    void PlayEffRush();
    void PlayEffTank();
    void PlayEffSummonGround();
    void StopEffRush();
    void StopEffTank();
    void CleanEffRush();
    void CleanEffTank();
    void StopEffSummon();

    // The skills' own steps, called by the states and the clips' events.
    void OnHaokeRushReady();
    void OnHaokeTankStart();
    void OnStartJump();
    void OnStopJump();
    void OnHaokeTankReady();
    bool OnRushUpdate() const;
    bool OnTankUpdate() const;
    void OnTankSkillOver();
    void OnHaokeRushEnd();
    void OnHaokeTankEnd();
    void OnHaokeRushTarget(ObjectController* actor);
    void OnHaokeTankTarget(ObjectController* actor);
    void EnterSummonAttack();
    void OnHaokeSummonReady();
    // Lets the rock in the hand go towards fire_target; without a rock in the hand, nothing.
    void ThrowSummon();

    // The body is under gravity: the leap of the tank and its hop back.
    bool InTheAir() const;

    static constexpr float kHpBarHeight = 3.4f;
    static constexpr float kRockSpeed = 12;
    static constexpr float kRockBurstRadius = 2;

protected:
    // Not while he leaps into the charge, nor while he is in the air.
    bool ShrugsOffHits() const override;
    // A flinch clip already playing goes on.
    void PlayHurtClip() override;
};
