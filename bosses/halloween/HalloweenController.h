#pragma once
// The Halloween boss: a short strike up close and two skills on cool-downs. The wind sword
// throws a fan of three blades at a target in range and sight; the replication calls two
// short-lived copies of the boss out of the grave nearest it. It rages once at half health.
#include <string>

#include "bosses/FlinchingBoss.h"

class HalloweenController : public FlinchingBoss {
    ENGINE_COMPONENT(HalloweenController, FlinchingBoss)
public:
    std::string ani_attack = "Zombie_Hook_Demon_Attack01";
    std::string ani_damage_1 = "Zombie_Hook_Demon_Damage01";
    std::string ani_damage_2 = "Zombie_Hook_Demon_Damage02";
    std::string ani_damage_3 = "Zombie_Hook_Demon_Damage03";
    std::string ANI_REPLICATION_01 = "Zombie_Hook_Demon_Attack02_01";
    std::string ANI_REPLICATION_02 = "Zombie_Hook_Demon_Attack02_02";  // the copies' entrance
    std::string ANI_WINDSWORD = "Zombie_Hook_Demon_Attack03";

    EnemyState *SKILL_REPLICATION_STATE = nullptr, *SKILL_WINDSWORD_STATE = nullptr;

    float cur_replication_time = 0;
    float replication_interval_time = 8;
    bool replication_enable = true;
    float cur_windsword_time = 0;
    float windsword_interval_time = 8;
    float windsword_dmg_ratio = 1;
    float windsword_range = 10;
    float windsword_speed = 10;
    bool windsword_enable = true;

    engine::Handle<engine::GameObject> ground_stone1, ground_stone2;
    std::string stone_ani1, stone_ani2;

    static constexpr float kHpBarHeight = 3.4f;

    void Init() override;
    void Dologic(float deltaTime) override;
    void DetermineNormalState() override;
    // The strike in the attack state, the fan in the wind sword.
    void CheckHit() override;
    void Fire() override;
    void FireUpdate(float deltaTime) override;
    void EnterAttack() override { Fire(); }
    void PlayHalfHpEffect() override;
    void OnHalfHpEffOver() override;

    bool CouldEnterWindSwordState() const;
    // Asks the scene for the two copies (the room master alone in coop).
    void OnReplicationCast();
    void PlayGroundStone();
    void HideGroundStone();
    std::string HurtClip(int draw) override;
};
