#pragma once
// A teammate's skills as this device shows them. The member's device decides when a skill is
// cast and sends "skill"; the replica then switches the teammate into the skill state, and the
// guardians, grenade and whirlwind it brings act on this device's enemies and boxes with damage
// 0 only: the member's own device deals the damage and its messages carry it here. The records
// are this device's own profile records of the skills (a teammate's skill levels are not sent).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "player/SkillController.h"
#include "player/avatars/PlayerCoopController.h"

class GuardianForceController;
class PlayerController;
class PlayerState;

class SkillCoopController : public SkillController {
public:
    ~SkillCoopController() override;

    // Stores record and owner; the kinds add their own step.
    void Init(SkillData* data, ObjectController* owner) override;
    // Nothing cools down or runs by itself on a replica.
    void Dologic(float) override {}
    void OnSkilllogic(float) override {}
    // Always casts: the member's device has checked the cool-down.
    bool ConjureSkill() override;
    // Enters the owner's skill state for this skill; nothing without an owner of the right kind.
    void OnSkillConjure() override;

    // The skill name the replica stands for.
    virtual const char* Name() const = 0;
    // The teammate, or none once it has gone.
    PlayerCoopController* Owner() const { return owner_.Get(); }
    // A guardian that reads this skill: told when the skill goes first.
    void AddGuardian(GuardianForceController* guardian);

private:
    engine::Handle<PlayerCoopController> owner_;
    std::vector<engine::Handle<GuardianForceController>> guardians_;
};

class SkillWhirlwinCoopController : public SkillCoopController {
public:
    float cur_whirlwind_time = 0;
    float damage_val = 0;

    const char* Name() const override { return "Whirlwind"; }
    void Init(SkillData* data, ObjectController* owner) override;
    // While the whirlwind state lasts: a hit tick every frequency_val seconds, the time carried
    // from one cast to the next.
    void OnSkilllogic(float deltaTime) override;
    void CheckSkillHit();
};

class SkillScarecrowCoopController : public SkillCoopController {
public:
    const char* Name() const override { return "Scarecrow"; }
    void Init(SkillData* data, ObjectController* owner) override;
};

class SkillGrenadeCoopController : public SkillCoopController {
public:
    const char* Name() const override { return "Grenade"; }
    void Init(SkillData* data, ObjectController* owner) override;
    void OnSkillConjure() override;
};

class SkillBaseballRobotCoopController : public SkillCoopController {
public:
    const char* Name() const override { return "BaseballRobot"; }
};

class SkillEnchantCoopController : public SkillCoopController {
public:
    const char* Name() const override { return "Enchant"; }
    void Init(SkillData* data, ObjectController* owner) override;
};

// Fills the replica maker table under the five skill names.
void RegisterSkillCoopControllers();

// What the teammates' skill states do with the replicas.
namespace coop_skill {
// Places a guardian template for a teammate's skill: the owner's previous guardian removes
// itself after 0.1 s (no explosion); the new one is parented to the owner at the local position
// and turn about up, then unparented unless keep_parented, and given the skill and the owner.
engine::GameObject* SummonGuardian(PlayerController& owner, const std::string& guardian_template, SkillController* skill,
                                   const engine::Vector3& local_position, float yaw_degrees, bool keep_parented);
// The robot's placement: (0.2, 0, 0.5) turned 30 degrees, left standing in the world.
engine::GameObject* SummonRobot(PlayerController& owner, const std::string& robot_template, SkillController* skill);
// The scarecrow's placement: at the owner turned 180 degrees, carried until ReleaseGuardian.
engine::GameObject* SummonScarecrow(PlayerController& owner, const std::string& scarecrow_template,
                                    SkillController* skill);
// The end of the robot's clip: the robot, if it still stands, becomes active.
void ActivateRobot(PlayerController& owner);
// The end of the scarecrow's clip: the carried guardian stays where it is in the world.
void ReleaseGuardian(PlayerController& owner);
// The grenade's launch velocity: back at its start height after 0.8333333 s, 12 along forward.
engine::Vector3 GrenadeVelocity(float gravity_y, const engine::Vector3& forward);
// Throws the grenade template from the hand along the owner's own forward (a teammate has no
// camera); it explodes with the skill record's range_val and damage 0.
engine::GameObject* ThrowGrenade(PlayerController& owner, engine::Transform* right_hand,
                                 const std::string& grenade_template, const SkillController* skill);
} // namespace coop_skill
