#pragma once
// A teammate's guardians as this device shows them: registered in this scene's guardian table
// under an id handed out here, so the enemies here see, hate, target and hit them like any
// guardian; everything they do to enemies and boxes has damage 0.
#include "player/avatars/GuardianForceController.h"

// A plain guardian replica: ignores hits.
class GuardianForceCoopController : public GuardianForceController {
    ENGINE_COMPONENT(GuardianForceCoopController, GuardianForceController)
public:
    void Init() override;
    void SetSkillController(SkillController* skill, PlayerController* owner) override;
};

class BaseballRobotCoopController : public BaseballRobotController {
    ENGINE_COMPONENT(BaseballRobotCoopController, BaseballRobotController)
public:
    void Init() override;
    void OnGuardianBirth() override;
    // Its balls carry damage 0.
    void SetSkillController(SkillController* skill, PlayerController* owner) override;
};

class ScarecrowCoopController : public ScarecrowController {
    ENGINE_COMPONENT(ScarecrowCoopController, ScarecrowController)
public:
    void Init() override;
    // Hits only make it flinch while the record gives it hit points; it breaks on its owner's
    // trigger, or on a hit when the record gives none.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void SetSkillController(SkillController* skill, PlayerController* owner) override;
    // The owner's "ScarecrowTriger": Dead, the blast 0.03 s later, the object gone 3 s later.
    void OnRemoteScarecrowTriger();
    // The blast: reaches range_val (bound excluded) past no obstacle, with damage 0.
    void OnScarecrowTriger() override;

private:
    void Break(WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal);
};

// The replica classes of the guardian states, installed as the coop factory.
class GuardianIdleCoopState : public GuardianIdleState {};
class GuardianInjuredCoopState : public GuardianInjuredState {};
class GuardianDeadCoopState : public GuardianDeadState {};
class GuardianShowCoopState : public GuardianShowState {};
class GuardianFireCoopState : public GuardianFireState {};

// Registers the replica components and installs the coop guardian states.
void RegisterGuardianCoopTypes();
