#pragma once
// The shark boss: no blow of its own, three skills on cool-downs. It dives under the ground,
// where only its fin shows and nothing can touch it, swims after its target and bursts out with
// a pulse; it throws a spinning missile from the weapon in its hand; and it charges at the point
// where its target stood and strikes there with a pulse. It rages once at half health.
#include <string>
#include <vector>

#include "bosses/FlinchingBoss.h"

class SharkController : public FlinchingBoss {
    ENGINE_COMPONENT(SharkController, FlinchingBoss)
public:
    std::string ani_attack = "Attack01";
    std::string ani_damage_1 = "Zombie_Guter_Trennung_Damage01";
    std::string ani_damage_2 = "Zombie_Guter_Trennung_Damage02";
    std::string ANI_MISSILE = "Zombie_Guter_Trennung_Attack01";
    std::string ANI_RUSH_01 = "Zombie_Guter_Trennung_Attack02_01";
    std::string ANI_RUSH_02 = "Zombie_Guter_Trennung_Attack02_02";
    std::string ANI_RUSH_03 = "Zombie_Guter_Trennung_Attack02_03";
    std::string ANI_RUSH_04 = "Zombie_Guter_Trennung_Attack02_04";
    std::string ANI_DIVE_01 = "Zombie_Guter_Trennung_Attack03_01";
    std::string ANI_DIVE_02 = "Zombie_Guter_Trennung_Attack03_02";
    // The held weapon's own clip, also played by the missile.
    static constexpr const char* kWeaponClip = "Zombie_Guter_Trennung_Weapon_Attack01";

    EnemyState *SKILL_RUSH_STATE = nullptr, *SKILL_MISSILE_STATE = nullptr, *SKILL_DIVE_STATE = nullptr;

    float cur_rush_time = 0;
    float rush_speed_ratio = 5;
    float rush_range = 10;
    float rush_range_min = 10;
    float rush_interval_time = 8;
    float rush_dmg_ratio = 1;
    float rush_dmg_range = 3;  // no row value sets it
    float rush_rest_time = 1;
    bool rush_enable = true;
    float cur_missile_time = 0;
    float missile_speed = 5;  // read, never used: every missile flies at kMissileSpeed
    float missile_range = 10;
    float missile_interval_time = 8;
    float missile_dmg_ratio = 1;
    bool missile_enable = true;
    float cur_dive_time = 0;
    float dive_speed_ratio = 5;
    float dive_range = 10;
    float dive_interval_time = 8;
    float dive_dmg_ratio = 1;
    float dive_dmg_range = 3;  // no row value sets it
    float dive_time = 1;
    bool dive_enable = true;
    engine::Vector3 rush_target{0};

    engine::Handle<engine::GameObject> ground_stone1, ground_stone2;
    std::string stone_ani1, stone_ani2;
    engine::Handle<engine::GameObject> shark_fish;      // the weapon in the right hand
    engine::Handle<engine::GameObject> shark_fin;
    engine::Handle<engine::GameObject> rush_eff_obj;    // "water", while charging
    engine::Handle<engine::GameObject> diving_eff_obj;  // "smoke_04", under ground and while charging
    engine::Handle<engine::GameObject> dive_out_eff_obj;  // "smoke_02", bursting out
    std::vector<engine::Handle<engine::GameObject>> rend_obj_list;  // hidden under ground

    static constexpr float kMissileSpeed = 20;
    static constexpr float kMissileLife = 10;
    static constexpr float kHpBarHeight = 3;

    void Init() override;
    void Dologic(float deltaTime) override;
    void DetermineNormalState() override;
    // The pulse in the rush and the dive, the launch in the missile throw; nothing elsewhere.
    void CheckHit() override;
    void Fire() override;
    void FireUpdate(float deltaTime) override;
    void EnterAttack() override { Fire(); }
    void PlayHalfHpEffect() override;
    void OnHalfHpEffOver() override;
    void OnShowOver() override;

    // The fin shows exactly while the boss's own collider is off.
    void ShowSharkFin(bool show);
    void ShowSharkBody(bool show);
    void ShowSharkRushEff(bool show);
    void ShowSharkDivingEff(bool show);
    void HideSharkDiveOutEff();
    void ShowSharkDiveOutEff();
    bool CouldEnterDiveState() const;
    bool CouldEnterMissileState() const;
    bool CouldEnterRushState() const;
    void PlayGroundStone();
    void HideGroundStone();
    void OnSharkHideWeapon();
    void ResetInjureAni() {}

    // The charge: to the point the target stands on now, at the rush speed, not re-aimed.
    void OnSharkRushReady();
    // True within 1 unit of the charge's point.
    bool OnRushUpdate(float deltaTime) const;
    void OnSharkRushEnd();
    void OnSharkDiveReady();
    void OnSharkDiveEnd();

    // Whom a pulse of this radius reaches from the boss's centre, in plain line.
    void Pulse(float radius, float damage);
    void LaunchMissile();
    // The held weapon's clips: stopped, or its spin played looped.
    void StopWeaponClips();
    void PlayWeaponClip();

    // 0 and 1 pick the two hurt clips; 2 keeps the one played last.
    std::string HurtClip(int draw) override;

private:
    float rock_delay_ = 0;
};
