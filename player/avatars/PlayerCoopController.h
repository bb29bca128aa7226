#pragma once
// Another member of the coop room as this device shows it: a full avatar nobody here controls.
// It is moved only by the member's snapshots, its move and fire states follow the member's
// state variables and its health, revival, combo tier and pick-ups the member's messages. It
// sends nothing, reads no input, drives no motor and has no HUD but its teammate bar; its
// weapon is a replica that deals no damage here.
//
// A member without a weapon in hand ("None", or a kind that has no replica) shows none; the
// states that would ask the weapon skip it and play the default idle clip.
#include <string>

#include "coop/NetworkTransform.h"
#include "player/PlayerController.h"
#include "player/UITeammateBar.h"

enum class ItemType : int32_t;

class PlayerCoopController : public PlayerController {
    ENGINE_COMPONENT(PlayerCoopController, PlayerController)
public:
    engine::Handle<NetworkTransformInterpolation> net_trans_interpolation;
    engine::Handle<UITeammateBar> ui_teammate_bar;

    // Creation, first run, the frame.
    void Awake() override;
    void Start() override;
    void Update() override;

    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void Rebirth() override;

    void Fire(PlayerStateType state_type, float deltaTime) override;
    void StopFire() override;
    void SetMoveState(PlayerState* state) override;
    void SetFireState(PlayerState* state) override;
    void SetAvatarData(AvatarData* data) override;
    void InitSkill() override;
    void CalculateSetFireState() override {}
    void UpdateRunAni(float deltaTime) override;
    void SetAfterFireTime() override {}
    void UpdateHpBar() override;
    void OnGetItem(GameItemController* item) override;
    void OnRemoteGetItem(ItemType type) override;
    void SetFireStateType(PlayerStateType type) override;
    void ChangeCurWeapon(WeaponController* weapon) override;

    // What the match driver routes here from the member's messages.
    virtual void UpdateNetworkTrans(const NetworkTransform& trans);
    void OnRemoteInjured(float hp, float capacity);
    void OnRemoteRecover(float hp, float capacity);
    void OnRemoteRebirth(float hp, float capacity);
    // 0 the tier ended, 1 fast, 2 strong, 3 superman; anything else changes nothing.
    void OnRemoteComboBuff(int level);
    // The member left the room: its bar goes (the driver destroys the actor).
    void OnUserExit();

    // The bar's fraction: 0 when the capacity is not above 0.
    float HpFraction() const;

    // The skill state that a cast of the named skill enters: none unless this avatar kind has
    // that skill (a kind returns its own skill state for its own skill name only).
    virtual PlayerState* CoopSkillState(const std::string& skill_name) const { return nullptr; }

protected:
    engine::Task InitWeaponCoop();
    // Builds the coop class of a type and lists it.
    PlayerState* MakeCoopState(PlayerStateType type);
};

// Makes the teammate's state classes the ones PlayerState::Create gives with the coop flag.
void InstallPlayerCoopStates();
