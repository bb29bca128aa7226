#pragma once
// The wrestler: no blow of his own, three skills on cool-downs. The roar, whenever it is ready,
// hurts everything near him in short pulses while he stands; the rush runs at the target and
// ends in a jump towards it, hurting whoever he touches on the way; the whirlwind carries him
// after the target, hurting everything near him in short pulses. He flinches when a chase costs
// him enough health.
#include <string>

#include "bosses/FlinchingBoss.h"

class HaokeRushTriger;

class WrestlerController : public FlinchingBoss {
    ENGINE_COMPONENT(WrestlerController, FlinchingBoss)
public:
    std::string ani_attack = "Attack01";
    std::string ani_damage_1 = "Zombie_Wrestler_Damage01";
    std::string ani_damage_2 = "Zombie_Wrestler_Damage02";
    std::string ani_damage_3 = "Zombie_Wrestler_Damage03";
    std::string ANI_WIND_01 = "Zombie_Wrestler_Attack02_01", ANI_WIND_02 = "Zombie_Wrestler_Attack02_02",
                ANI_WIND_03 = "Zombie_Wrestler_Attack02_03";
    std::string ANI_RUSH_01 = "Zombie_Wrestler_Attack01_01", ANI_RUSH_02 = "Zombie_Wrestler_Attack01_02",
                ANI_RUSH_03 = "Zombie_Wrestler_Attack01_03", ANI_RUSH_04 = "Zombie_Wrestler_Attack01_04",
                ANI_RUSH_05 = "Zombie_Wrestler_Attack01_05";
    std::string ANI_BELLOW_01 = "Zombie_Wrestler_Attack03_01", ANI_BELLOW_02 = "Zombie_Wrestler_Attack03_02",
                ANI_BELLOW_03 = "Zombie_Wrestler_Attack03_03";

    EnemyState *SKILL_WIND_STATE = nullptr, *SKILL_RUSH_STATE = nullptr, *SKILL_BELLOW_STATE = nullptr;

    float rush_speed_ratio = 5, rush_range = 10, rush_range_min = 10, cur_rush_time = 0, rush_interval_time = 8,
          rush_dmg_ratio = 1, rush_time = 1, rush_jump_range = 10, rush_jump_range_min = 10;
    bool rush_enable = true;
    float wind_speed_ratio = 5, wind_range = 10, cur_wind_time = 0, wind_interval_time = 8, wind_dmg_ratio = 1,
          wind_dgm_range = 3, wind_time = 0;
    bool wind_enable = true;
    float cur_bellow_time = 0, bellow_interval_time = 8, bellow_dmg_ratio = 1, bellow_dgm_range = 3, bellow_time = 0;
    bool bellow_enable = true;

    engine::Handle<engine::GameObject> eff_wind, eff_jump;
    engine::Handle<HaokeRushTriger> rush_triger;
    engine::Handle<engine::GameObject> ground_stone1, ground_stone2;
    std::string stone_ani1, stone_ani2;
    float cur_wind_logic_time = 0, wind_logic_interval = 0.3f;
    float cur_bellow_logic_time = 0, bellow_logic_interval = 0.3f;
    engine::Vector3 rush_jump_target{0};
    engine::Vector3 launch_speed{0};

    void Init() override;
    void Dologic(float deltaTime) override;
    void DetermineNormalState() override;
    // Never chosen: the wrestler has no blow of his own.
    void FireUpdate(float deltaTime) override;
    void Fire() override;
    void CheckHit() override;
    void EnterAttack() override { Fire(); }
    void PlayHalfHpEffect() override;
    // The draw's remainder by 3 picks the clip.
    std::string HurtClip(int draw) override;
    void OnHalfHpEffOver() override;

    bool CouldEnterBellowState() const { return bellow_enable; }
    bool CouldEnterRushState() const;
    bool CouldEnterWindState() const;
    void OnRushTarget(ObjectController* actor);
    void PlayGroundStone();
    void HideGroundStone();
    void ResetInjureAni() {}

    // The skills' own steps, called by the states.
    void OnWindUpdate(float deltaTime);
    void OnBellowUpdate(float deltaTime);
    void OnWrestlerWindReady();
    void OnWrestlerWindOver();
    void OnWrestlerRushReady();
    void OnWrestlerRushOver();
    void OnWrestlerBellowReady();
    void OnWrestlerBellowOver();
    bool CheckEnableRushJump() const;
    bool CheckRushJumpTooClose() const;
    void ResetRushJumpTarget();
    // Starts the jump at rush_jump_target and gives its flight time; a target 1 unit away or
    // closer makes no flight (0).
    float OnStartJump();
    void OnRushJumpUpdate(float deltaTime);
    bool CheckJumpAlmostFinish() const;
    void OnStopJump();

    static constexpr float kHpBarHeight = 3;
    static constexpr float kJumpSpeed = 10;

protected:
    // The flinch clip blends in over whatever plays.
    void PlayHurtClip() override;
};
