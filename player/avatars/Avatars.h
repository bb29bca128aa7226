#pragma once
// The five playable avatars: the player controller with a model of its own and one skill each.
// Each adds its skill's player state and props when created, names its flashing body parts and
// carries its side of the skill (effects, the charming shot, the grenade throw, the guardians).
#include <string>

#include "engine/core/Component.h"
#include "player/PlayerController.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Bones and nodes the avatar models provide, below the model root.
namespace avatar_paths {
inline constexpr const char* kRightProp =
    "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 Prop1";
inline constexpr const char* kRightHand =
    "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm/Bip01 R Hand";
inline constexpr const char* kCowboyCap = "Bip01/Spine_00/Bip01 Spine/Spine_0/Bip01 Spine1/Bip01 Neck/Head_0/Bip01 Head/Cowboy01_Low";
} // namespace avatar_paths

// The flash of the revival protection on each of these parts below the root that exists and
// draws, in this order, once per part; their renderers join the avatar's render set.
void AddRevivalFlash(PlayerController& avatar, const std::vector<std::string>& parts);

// The base of the five: the flashing parts and the skill state every avatar adds.
class AvatarController : public PlayerController {
    ENGINE_COMPONENT(AvatarController, PlayerController)
public:
    // The parts that flash during rebirth protection, in lookup order.
    virtual std::vector<std::string> FlashParts() const { return {}; }
    void ResetRenderSet() override;
    // The skill named name of skill_set, or none.
    SkillController* Skill(const std::string& name) const;
    // Starts the removal of the current guardian, if it still exists.
    void RemoveCurGuardian();
};

class HumanController : public AvatarController {
    ENGINE_COMPONENT(HumanController, AvatarController)
public:
    static constexpr const char* ANI_WHIRLWIND = "Electric_saw_Skill01";
    PlayerState* WHIRLWIND_SKILL_STATE = nullptr;
    engine::Handle<engine::GameObject> whirlwind_obj;
    std::string chaisaw_ref;
    engine::Handle<engine::GameObject> chaisaw_obj;

    void Awake() override;
    std::vector<std::string> FlashParts() const override;
    void ShowWhirlwindEff();
    void HideWhirlwindEff();
    void OnWhirlwindLogic(float deltaTime);
};

class DoctorController : public AvatarController {
    ENGINE_COMPONENT(DoctorController, AvatarController)
public:
    static constexpr const char* ANI_ENCHANT = "UpperBody_Avatar_Doctor_Skill01";
    PlayerState* ENCHANT_SKILL_STATE = nullptr;
    std::string enchant_gun_ref;
    engine::Handle<engine::GameObject> enchant_gun_obj;
    engine::Handle<engine::Transform> enchant_gun_fire_ori;
    std::string enchant_bullet_ref;
    std::string enchant_eff_ref;

    void Awake() override;
    std::vector<std::string> FlashParts() const override;
    void ShowEnchantGun();
    void HideEnchantGun();
    // The charming shot, once per cast, from the skill clip's event.
    void EnchantFire();
    void OnEnchantTrigerEvent() override { EnchantFire(); }
};

class SwatController : public AvatarController {
    ENGINE_COMPONENT(SwatController, AvatarController)
public:
    static constexpr const char* ANI_GRENADE = "UpperBody_Avatar_Swat_Skill01";
    PlayerState* GRENADE_SKILL_STATE = nullptr;
    std::string grenade_obj;
    engine::Handle<engine::Transform> right_hand;

    void Awake() override;
    void SetAvatarData(AvatarData* data) override;
    std::vector<std::string> FlashParts() const override;
    // The throw, from the skill clip's event: a grenade from the right hand along the camera.
    void SpawnGrenade();
    void OnGrenadeThrowEvent() override { SpawnGrenade(); }
    // The grenade's launch velocity for a gravity and the camera's forward direction.
    static engine::Vector3 GrenadeLaunchVelocity(float gravity_y, const engine::Vector3& camera_forward);
    // Scheduled a second after the record is set; shows nothing.
    void ShowSwatShieldEff() {}
};

class MikeController : public AvatarController {
    ENGINE_COMPONENT(MikeController, AvatarController)
public:
    static constexpr const char* ANI_BASE_BALL_ROBOT = "Avatar_Mike_Skill01";
    std::string baseball_robot_obj;
    PlayerState* BASEBALL_ROBOT_SKILL_STATE = nullptr;

    void Awake() override;
    std::vector<std::string> FlashParts() const override;
    void OnBaseballRobotSkill();
    void OnBaseballRobotSkillEnd();
};

class CowboyController : public AvatarController {
    ENGINE_COMPONENT(CowboyController, AvatarController)
public:
    static constexpr const char* ANI_SCARECROW = "Avatar_Cowboy_Skill01";
    std::string scarecrow_obj;
    PlayerState* SCARECROW_SKILL_STATE = nullptr;

    void Awake() override;
    void SetAvatarData(AvatarData* data) override;
    std::vector<std::string> FlashParts() const override;
    void OnScarecrowSkillStart();
    void OnScarecrowSkillEnd();
};
