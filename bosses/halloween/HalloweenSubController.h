#pragma once
// The Halloween boss's short-lived copy: its health a share of the mission boss's full health,
// the boss's strike and wind sword (its first one at a random moment), no rage, no replication,
// and a death of its own when its life span runs out.
#include <string>

#include "bosses/FlinchingBoss.h"

class HalloweenSubController : public FlinchingBoss {
    ENGINE_COMPONENT(HalloweenSubController, FlinchingBoss)
public:
    std::string ani_attack = "Zombie_Hook_Demon_Attack01";
    std::string ani_damage_1 = "Zombie_Hook_Demon_Damage01";
    std::string ani_damage_2 = "Zombie_Hook_Demon_Damage02";
    std::string ani_damage_3 = "Zombie_Hook_Demon_Damage03";
    std::string ANI_REPLICATION_02 = "Zombie_Hook_Demon_Attack02_02";
    std::string ANI_WINDSWORD = "Zombie_Hook_Demon_Attack03";

    EnemyState* SKILL_WINDSWORD_STATE = nullptr;

    float cur_windsword_time = 0;  // drawn at set-up
    float windsword_interval_time = 8;
    float windsword_dmg_ratio = 1;
    float windsword_range = 10;
    float windsword_speed = 10;
    bool windsword_enable = false;
    float cur_time = 0;   // seconds lived
    float life_time = 5;
    bool is_dead = false;  // the life span ran out
    float hp_ratio = 0.05f;

    static constexpr float kHpBarHeight = 3.4f;

    void Init() override;
    void Dologic(float deltaTime) override;
    void DetermineNormalState() override;
    void CheckHit() override;
    void Fire() override;
    void FireUpdate(float deltaTime) override;
    void EnterAttack() override { Fire(); }

    bool CouldEnterWindSwordState() const;
    // The end of the life span: loot paid, no count, no message.
    void OnTimeDead();

    std::string HurtClip(int draw) override;

protected:
    // The first clock, 0..interval both ends included.
    virtual float FirstWindSwordClock() const;
};
