#pragma once
// The shark's three skills; each runs its steps once and ends itself in Idle.
#include "enemies/EnemyState.h"

class SharkController;

// Wind-up, a charge at a fixed point (at most max_rush_time), the strike with its pulse, a rest.
class SharkRush : public SharkRushState {
public:
    int skill_stpe = 0;  // 0 wind-up, 1 charge, 2 strike, 3 rest, 4 done
    SharkController* shark = nullptr;
    float cur_rush_time = 0;
    float cur_rest_time = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

// The throw clip; its attack event launches the missile.
class SharkMissile : public SharkMissileState {
public:
    SharkController* shark = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

// Dive-in, max_dive_time under ground after the target, then out with a pulse.
class SharkDive : public SharkDiveState {
public:
    int skill_stpe = 0;  // 0 dive-in, 1 under ground, 2 dive-out, 3 done
    SharkController* shark = nullptr;
    float cur_dive_time = 0;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

void RegisterSharkStates();
