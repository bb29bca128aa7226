#pragma once
// The teammate's move and fire states: the local player's clips and shape without the touch
// input, the camera, the HUD or an end of their own. A state lasts until the member's next
// state value arrives.
#include <memory>

#include "player/PlayerState.h"

class PlayerIdleCoopState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
};
class PlayerIdleLockCoopState : public PlayerIdleCoopState {};

class PlayerRunCoopState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
};

class PlayerIdleShootCoopState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};
class PlayerIdleShootLockCoopState : public PlayerIdleShootCoopState {};

class PlayerShootCoopState : public PlayerState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

class PlayerAfterShootCoopState : public PlayerState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class PlayerReloadCoopState : public PlayerState {
public:
    void OnEnterState() override;
    void OnExitState() override;
};

class PlayerSwitchWeaponCoopState : public PlayerState {
public:
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

class PlayerGotHitCoopState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
};

class PlayerDeadCoopState : public PlayerState {
public:
    void DoStateLogic(float deltaTime) override;
};

// The coop class of a type; none for a type the teammate has no state for.
std::unique_ptr<PlayerState> MakePlayerCoopState(PlayerStateType type);
