#pragma once
// The five avatar kinds of a teammate: the teammate controller with its avatar's skill state,
// the props the skill shows (the chainsaw, the love gun, the grenade, the guardians) and the
// body parts that flash while the revival protection lasts. The skill states are entered only
// by the skill replicas and end only with the member's next fire state; they never end alone.
#include <string>
#include <vector>

#include "player/avatars/PlayerCoopController.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class HumanCoopController : public PlayerCoopController {
    ENGINE_COMPONENT(HumanCoopController, PlayerCoopController)
public:
    static constexpr const char* ANI_WHIRLWIND = "Electric_saw_Skill01";
    PlayerState* WHIRLWIND_SKILL_STATE = nullptr;
    engine::Handle<engine::GameObject> whirlwind_obj;
    std::string chaisaw_ref;
    engine::Handle<engine::GameObject> chaisaw_obj;

    void Awake() override;
    void ResetRenderSet() override;
    PlayerState* CoopSkillState(const std::string& skill_name) const override {
        return skill_name == "Whirlwind" ? WHIRLWIND_SKILL_STATE : nullptr;
    }
    // The effect and the chainsaw shown; no sound on a teammate.
    void ShowWhirlwindEff();
    void HideWhirlwindEff();
    // The whirlwind replica's hits for this frame.
    void OnWhirlwindLogic(float deltaTime);
};

class DoctorCoopController : public PlayerCoopController {
    ENGINE_COMPONENT(DoctorCoopController, PlayerCoopController)
public:
    static constexpr const char* ANI_ENCHANT = "UpperBody_Avatar_Doctor_Skill01";
    PlayerState* ENCHANT_SKILL_STATE = nullptr;
    std::string enchant_gun_ref;
    engine::Handle<engine::GameObject> enchant_gun_obj;
    engine::Handle<engine::Transform> enchant_gun_fire_ori;

    void Awake() override;
    void ResetRenderSet() override;
    PlayerState* CoopSkillState(const std::string& skill_name) const override {
        return skill_name == "Enchant" ? ENCHANT_SKILL_STATE : nullptr;
    }
    void ShowEnchantGun();
    void HideEnchantGun();
    // The charm reaches this device in the member's messages: the clip's trigger does nothing.
    void OnEnchantTrigerEvent() override {}
};

class SwatCoopController : public PlayerCoopController {
    ENGINE_COMPONENT(SwatCoopController, PlayerCoopController)
public:
    static constexpr const char* ANI_GRENADE = "Avatar_Swat_Skill01";
    PlayerState* GRENADE_SKILL_STATE = nullptr;
    std::string grenade_obj;
    engine::Handle<engine::Transform> right_hand;

    void Awake() override;
    void ResetRenderSet() override;
    PlayerState* CoopSkillState(const std::string& skill_name) const override {
        return skill_name == "Grenade" ? GRENADE_SKILL_STATE : nullptr;
    }
    // The throw, from the skill clip's event: a harmless grenade from the right hand along the
    // avatar's own forward direction (a teammate has no camera).
    void SpawnGrenade();
    void OnGrenadeThrowEvent() override { SpawnGrenade(); }
};

class MikeCoopController : public PlayerCoopController {
    ENGINE_COMPONENT(MikeCoopController, PlayerCoopController)
public:
    static constexpr const char* ANI_BASE_BALL_ROBOT = "Avatar_Mike_Skill01";
    PlayerState* BASEBALL_ROBOT_SKILL_STATE = nullptr;
    std::string baseball_robot_obj;

    void Awake() override;
    void ResetRenderSet() override;
    PlayerState* CoopSkillState(const std::string& skill_name) const override {
        return skill_name == "BaseballRobot" ? BASEBALL_ROBOT_SKILL_STATE : nullptr;
    }
    void OnBaseballRobotSkill();
    void OnBaseballRobotSkillEnd();
};

class CowboyCoopController : public PlayerCoopController {
    ENGINE_COMPONENT(CowboyCoopController, PlayerCoopController)
public:
    static constexpr const char* ANI_SCARECROW = "Avatar_Cowboy_Skill01";
    PlayerState* SCARECROW_SKILL_STATE = nullptr;
    std::string scarecrow_obj;

    void Awake() override;
    void SetAvatarData(AvatarData* data) override;
    void ResetRenderSet() override;
    PlayerState* CoopSkillState(const std::string& skill_name) const override {
        return skill_name == "Scarecrow" ? SCARECROW_SKILL_STATE : nullptr;
    }
    void OnScarecrowSkillStart();
    void OnScarecrowSkillEnd();
    // The member's "ScarecrowTriger": its standing scarecrow goes off; nothing without one.
    void OnRemoteScarecrowTriger();
};

// The teammate's skill states: the skill clip with the weapon hidden, held on its last frame
// until the member's next fire state. Each finds its kind on its first entry.
class PlayerWhirlwindCoopState : public PlayerState {
public:
    HumanCoopController* human = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class PlayerScarecrowCoopState : public PlayerState {
public:
    CowboyCoopController* cowboy = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class PlayerBaseballRobotCoopState : public PlayerState {
public:
    MikeCoopController* mike = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class PlayerGrenadeCoopState : public PlayerState {
public:
    SwatCoopController* swat = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class PlayerEnchantCoopState : public PlayerState {
public:
    DoctorCoopController* doctor = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

// The teammate's class of a skill state type; none for the other types.
std::unique_ptr<PlayerState> MakePlayerSkillCoopState(PlayerStateType type);
