#pragma once
// The Halloween bosses' skills; each ends itself in Idle.
#include "enemies/EnemyState.h"

class HalloweenController;
class HalloweenSubController;

// The fan of blades; its clip's attack event throws them.
class HalloweenWindSword : public HalloweenWindSwordState {
public:
    HalloweenController* halloween = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

// The copy's own fan, the same on the copy.
class HalloweenWindSwordSub : public HalloweenWindSwordSubState {
public:
    HalloweenSubController* halloween = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

// The cast that calls the two copies; the boss does not turn during it.
class HalloweenReplication : public HalloweenReplicationState {
public:
    HalloweenController* halloween = nullptr;
    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
};

void RegisterHalloweenStates();
