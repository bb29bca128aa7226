#pragma once
// The player's state types and states: the lower-body move machine and the upper-body fire
// machine run side by side on the PlayerController. One object per type, made by Create.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "player/ObjectState.h"

class PlayerController;

// The numbers are published to coop peers.
enum class PlayerStateType : int32_t {
    None = 0,
    Idle = 1,
    Run = 2,
    IdleShoot = 3,
    Shoot = 4,
    AfterShoot = 5,
    Reload = 6,
    SwitchWeapon = 7,
    GotHit = 8,
    ShieldBreak = 9,
    ChaisawSkill = 10,
    Whirlwind = 11,
    Scarecrow = 12,
    BaseballRobot = 13,
    Grenade = 14,
    Enchant = 15,
    Dead = 16,
    IdleLock = 17,
    IdleShootLock = 18,
};

// The type's name, or its number when it has none.
std::string PlayerStateTypeName(PlayerStateType type);

class PlayerState : public ObjectState {
public:
    PlayerState() = default;

    PlayerStateType state_type = PlayerStateType::None;
    PlayerController* m_player = nullptr;
    bool enable_interrupt = true;

    bool EnableInterrupt() const { return enable_interrupt; }
    PlayerStateType GetStateType() const { return state_type; }

    // The state object for a type; with is_coop the remote teammate's variant. A type without
    // a class logs an error and gives an interruptible Idle-class state of that type.
    static std::unique_ptr<PlayerState> Create(PlayerStateType type, PlayerController* player, bool is_coop);

    // Builds the teammate's variant of a type; installed by cooperative play. Without it the
    // local classes serve.
    using CoopFactory = std::function<std::unique_ptr<PlayerState>(PlayerStateType type)>;
    static void SetCoopFactory(CoopFactory factory);
    // The avatars' skill states live above this library and register their local class here.
    using Maker = std::function<std::unique_ptr<PlayerState>()>;
    static void RegisterMaker(PlayerStateType type, Maker maker);

protected:
    // The upper-body clip of the current move state and this state.
    std::string FireClip() const;
};

class PlayerIdleState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};

class PlayerRunState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};

class PlayerIdleLockState : public PlayerIdleState {};

class PlayerIdleShootState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class PlayerIdleShootLockState : public PlayerIdleShootState {};

class PlayerShootState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
    void OnExitState() override;
};

class PlayerAfterShootState : public PlayerState {
public:
    float cur_time = 0;
    float interval_time = 0.8f;
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};

class PlayerReloadState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
    void OnExitState() override;
};

class PlayerGotHitState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
};

class PlayerDeadState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
};

// Plays the weapon-change clip, then always hands over to Shoot, fire held or not.
class PlayerSwitchWeaponState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};

// States whose behaviour comes with the special weapons and the skills; until then they hold
// their type and do nothing.
class PlayerShieldBreakState : public PlayerState {};
class PlayerChaisawSkillState : public PlayerState {};

// The grenade throw: the weapon hidden while the throw clip plays; the clip's throw frame
// releases the grenade, and at 85 % of it the regular fire state returns.
class PlayerGrenadeState : public PlayerState {
public:
    static constexpr const char* kThrowClip = "UpperBody_Avatar_Swat_Skill01";
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};
