#pragma once
// The allies a skill summons (actor kind GuardianForce): a small state machine of their own, a
// place in the scene's guardian registry while they stand, and a timed removal that also wipes
// them from every enemy's hatred.
#include "coop/ZNetConnection.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "player/ObjectController.h"
#include "player/ObjectState.h"

class SkillController;
class SkillData;
class PlayerController;
class GuardianForceController;
class ZNetObject;

enum class GuardianStateType : int { None = 0, Idle = 1, Run = 2, Injured = 3, Dead = 4, Show = 5, Fire = 6 };

std::string GuardianStateTypeName(GuardianStateType type);

class GuardianState : public ObjectState {
public:
    GuardianStateType state_type = GuardianStateType::None;
    GuardianForceController* m_guardian = nullptr;

    GuardianStateType GetStateType() const { return state_type; }

    // A type without a class logs an error and gives an Idle state that reports that type.
    static std::unique_ptr<GuardianState> Create(GuardianStateType type, GuardianForceController* guardian, bool is_coop);

    // The remote teammates' variants; installed by cooperative play.
    using CoopFactory = std::function<std::unique_ptr<GuardianState>(GuardianStateType type)>;
    static void SetCoopFactory(CoopFactory factory);
};

class GuardianIdleState : public GuardianState {
public:
    void DoStateLogic(float deltaTime) override;
};
class GuardianInjuredState : public GuardianState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};
class GuardianDeadState : public GuardianState {
public:
    void OnEnterState() override;
};
class GuardianShowState : public GuardianState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};
class GuardianFireState : public GuardianState {
public:
    void DoStateLogic(float deltaTime) override;
};

class GuardianForceController : public ObjectController {
    ENGINE_COMPONENT(GuardianForceController, ObjectController)
public:
    std::string ANI_IDLE = "Idle01";
    std::string ANI_FIRE = "Attack01";
    std::string ANI_INJURED = "Damage01";
    std::string ANI_DEAD = "Death01";
    std::string ANI_SHOW = "Show01";
    GuardianState* IDLE_STATE = nullptr;
    GuardianState* SHOW_STATE = nullptr;
    GuardianState* INJURED_STATE = nullptr;
    GuardianState* DEAD_STATE = nullptr;
    GuardianState* guardianState = nullptr;
    int guardian_id = -1;
    float injured_time = 0;
    float cur_life_time = 0;
    bool is_life_over = false;
    // The summoning skill; cleared when a teammate's skill replica goes before its guardian.
    SkillController* m_skill = nullptr;
    // The skill's record, which outlives a teammate that leaves.
    const SkillData* skill_record = nullptr;
    // A gone owner reads as none.
    engine::Handle<PlayerController> owner_controller;

    GuardianState* Guardian_State() const { return guardianState; }
    float LastInjuredTime() const { return injured_time; }
    GuardianStateType StateType() const { return guardianState ? guardianState->GetStateType() : GuardianStateType::None; }

    void Start() override { Init(); }
    void Update() override;
    void OnDestroy() override;
    void OnHit(float, WeaponController*, ObjectController*, const engine::Vector3&, const engine::Vector3&) override {}
    void OnDead(float, WeaponController*, ObjectController*, const engine::Vector3&, const engine::Vector3&) override {}

    virtual void Init();
    virtual void Dologic(float deltaTime);
    virtual void DetermineState() {}
    virtual void OnGuardianRemove();
    virtual void SetState(GuardianState* state);
    virtual void OnGuardianBirth() {}
    virtual void FireUpdate(float deltaTime) {}
    virtual void SetSkillController(SkillController* skill, PlayerController* owner);

    // After one frame the guardian leaves the registry and every hatred table; `time` seconds
    // later its object is destroyed.
    engine::Task RemoveOnTime(float time);

protected:
    // Set by the teammates' replicas before Init: their states come from the coop factory.
    bool make_coop_states = false;
    GuardianState* MakeState(GuardianStateType type);
    // Takes the next guardian id and enters the scene's registry.
    void Register();
    // Leaves the registry and every enemy's hatred; twice changes nothing.
    void Unregister();

private:
    std::vector<std::unique_ptr<GuardianState>> owned_states_;
    bool registered_ = false;
};

class BaseballRobotController : public GuardianForceController {
    ENGINE_COMPONENT(BaseballRobotController, GuardianForceController)
public:
    // Height above the feet at which the target search looks for walls.
    static constexpr float kSightClearance = 0.1f;
    float check_target_rate = 0.5f;
    float check_target_time = 0;
    int skill_use_state = 0; // SkillUseState: 0 may throw, 1 waits for the next throw
    float cur_cd_time = 0;
    float hp = 0;
    float damage_val = 0;
    engine::Handle<ObjectController> target_player;
    GuardianState* SHOOT_STATE = nullptr;
    engine::Handle<engine::Transform> fire_ori;
    std::string baseball_ref;
    bool is_active = false;

    void Update() override;
    void Init() override;
    void DetermineState() override;
    void OnGuardianBirth() override;
    void FireUpdate(float deltaTime) override;
    void SetSkillController(SkillController* skill, PlayerController* owner) override;
    virtual void FindTargetPlayerWithoutBlock();

    void ActiveRobot() { is_active = true; }
    void CheckTargetPlayer();
    bool IsBlocked(engine::Transform* target) const;
    bool CouldEnterAttackState() const;
    float SqrDistanceFromPlayer() const;
    void Fire();
};

class ScarecrowController : public GuardianForceController {
    ENGINE_COMPONENT(ScarecrowController, GuardianForceController)
public:
    std::string broken_eff_ref;
    float cur_taunt_time = 0;
    float hp = 0;
    ZNetObjectPtr znetObj;
    float dmg_range = 3;

    void Update() override;
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void Init() override;
    void OnGuardianBirth() override;
    void SetSkillController(SkillController* skill, PlayerController* owner) override;

    void TauntMonster();
    // The blast, run by name shortly after the scarecrow breaks.
    virtual void OnScarecrowTriger();
};
