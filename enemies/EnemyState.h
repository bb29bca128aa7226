#pragma once
// The enemy's state objects. Create makes the object of a type, binds it to its enemy and fixes
// once whether the enemy's own state choice may leave it. The generic states run here; the kinds'
// and bosses' skill states hold their starting values here and get their logic from the kind,
// which hands Create its own class for the type (SetMaker).
#include <functional>
#include <memory>
#include <string>

#include "data/GameEnums.h"
#include "player/ObjectState.h"

class EnemyController;

class EnemyState : public ObjectState {
public:
    EnemyStateType state_type = EnemyStateType::None;
    EnemyController* m_enemy = nullptr;
    bool enable_change_state = true;

    void DoStateLogic(float deltaTime) override {}
    EnemyStateType GetStateType() const { return state_type; }
    bool IsOpen() const { return enable_change_state; }

    // A bound state of the type; a type outside 1..31 gives a leavable Idle carrying that type,
    // and a logged error.
    static std::unique_ptr<EnemyState> Create(EnemyStateType type, EnemyController* enemy);

    // The object Create makes for a type before it binds it: a kind that runs a skill state
    // gives its subclass of the type's class here. An empty maker brings back the default.
    using Maker = std::function<std::unique_ptr<EnemyState>()>;
    static void SetMaker(EnemyStateType type, Maker maker);
    // The type's enumeration name, or its number when it has none.
    static std::string TypeName(EnemyStateType type);
};

// The generic states every enemy has.
class EnemyIdleState : public EnemyState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class EnemyPatrolState : public EnemyState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class EnemyCatchingState : public EnemyState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class EnemyAttackState : public EnemyState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class EnemyAfterAttackState : public EnemyState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class EnemyInjuredState : public EnemyState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class EnemyShowState : public EnemyState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class EnemyPerceiveState : public EnemyState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class EnemyRailState : public EnemyState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class EnemyChaisawInjuredState : public EnemyState {
public:
    void OnEnterState() override;
};

class EnemyDeadState : public EnemyState {
public:
    int dead_step = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class EnemyFrozenState : public EnemyState {
public:
    float cur_frozen_time = 0;
    float max_frozen_time = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

// The rage state of the bosses; its logic comes with the boss rules.
class BossHalfHpState : public EnemyState {};

// The kinds' and bosses' skill states, with the values Create starts them with.
class NurseSkillState : public EnemyState {
public:
    float skill_time = 0;
};
class CrowController;
// The crow's straight rush at its target; only the rush's own rules end it.
class CrowRushState : public EnemyState {
public:
    CrowController* crow = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};
class FatCookComboState : public EnemyState {
public:
    float combo_time = 0;
    float combo_rest_time = 0;
};
class FatCookSummonState : public EnemyState {};
class FatCookMiantuanState : public EnemyState {};
class FatCookAfterAttackState : public EnemyState {
public:
    int step = 0;
};
class HaokeRushState : public EnemyState {
public:
    float max_rush_time = 0;
};
class HaokeSummonState : public EnemyState {};
class HaokeTankState : public EnemyState {
public:
    float max_ready_time = 0;
    float max_rush_time = 0;
};
class WrestlerWindState : public EnemyState {
public:
    float max_wind_time = 0;
};
class WrestlerRushState : public EnemyState {
public:
    float max_rush_time = 0;
    float max_jump_time = 0;
};
class WrestlerBellowState : public EnemyState {
public:
    float max_bellow_time = 0;
};
class HalloweenReplicationState : public EnemyState {};
class HalloweenWindSwordState : public EnemyState {};
class HalloweenWindSwordSubState : public EnemyState {};
class SharkRushState : public EnemyState {
public:
    float max_rush_time = 0;
    float max_rest_time = 0;
};
class SharkMissileState : public EnemyState {};
class SharkDiveState : public EnemyState {
public:
    float max_dive_time = 0;
};
