/*
 * Splits a skill into a controller, which takes the cast, and a player state, which plays it out
 * on the avatar. Control passes from OnSkillConjure through the avatar's SetFireState to the
 * state's OnEnterState, DoStateLogic and OnExitState. The two halves share no pointer here and
 * meet through the avatar. Both hold it as a plain pointer they do not own, so it must outlive
 * them.
 */
#pragma once
// The avatar skills other than the grenade, and the player states they switch to. Each skill
// keeps its avatar; each state finds its avatar on its first entry and keeps it.
#include "data/GameEnums.h"
#include "player/PlayerState.h"
#include "player/SkillController.h"

class HumanController;
class DoctorController;
class CowboyController;
class MikeController;

class SkillWhirlwinController : public SkillController {
public:
    // Null until Init, and afterwards too if the owner is of another class; a cast and a hit tick
    // both test it.
    HumanController* human = nullptr;
    // Seconds since the last hit tick. A new cast does not clear it here, so the remainder counts
    // towards the next whirlwind.
    float cur_whirlwind_time = 0;
    // Damage of one tick, not of the whole whirlwind. A record with damage 100, life time 5 and
    // frequency 0.5 gives 100 / 5 * 0.5 = 10, over 10 ticks.
    float damage_val = 0;

    void Init(SkillData* data, ObjectController* owner) override;
    void Dologic(float deltaTime) override { SkillController::Dologic(deltaTime); }
    void OnSkilllogic(float deltaTime) override;
    void OnSkillConjure() override;
    // One hit tick.
    void CheckSkillHit();
};

class SkillEnchantController : public SkillController {
public:
    DoctorController* doctor = nullptr;

    void Init(SkillData* data, ObjectController* owner) override;
    void Dologic(float deltaTime) override { SkillController::Dologic(deltaTime); }
    void OnSkillConjure() override;
    // Among the first level + 1 entries of the configuration's charmable list.
    bool EnableEnchantMonst(EnemyType enemy_type) const;
};

class SkillScarecrowController : public SkillController {
public:
    CowboyController* cowboy = nullptr;

    void Init(SkillData* data, ObjectController* owner) override;
    void Dologic(float deltaTime) override { SkillController::Dologic(deltaTime); }
    void OnSkillConjure() override;
};

class SkillBaseballRobotController : public SkillController {
public:
    MikeController* mike = nullptr;

    void Init(SkillData* data, ObjectController* owner) override;
    void Dologic(float deltaTime) override { SkillController::Dologic(deltaTime); }
    void OnSkillConjure() override;
};

class PlayerWhirlwindState : public PlayerState {
public:
    HumanController* human = nullptr;
    float cur_skill_time = 0;
    // Seconds the state lasts, filled from the skill's record on entry.
    float skill_life_time = 0;

    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class PlayerScarecrowState : public PlayerState {
public:
    CowboyController* cowboy = nullptr;

    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class PlayerBaseballRobotState : public PlayerState {
public:
    MikeController* mike = nullptr;

    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class PlayerEnchantState : public PlayerState {
public:
    DoctorController* doctor = nullptr;

    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};
