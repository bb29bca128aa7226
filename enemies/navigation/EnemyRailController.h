#pragma once
// A trigger in front of a scene door: while armed it holds every railable enemy that walks into
// it at the barrier, pushing at the fence, until the door rises and lets them all go.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CollisionListener.h"

class EnemyController;

// What holds enemies and must hear of one that leaves play: the rail triggers and the traps.
class EnemyHolder {
public:
    virtual ~EnemyHolder() = default;
    virtual void RemoveEnemy(EnemyController* enemy) = 0;
};

class EnemyRailController : public engine::Component, public engine::CollisionListener, public EnemyHolder {
    ENGINE_COMPONENT(EnemyRailController, engine::Component)
public:
    bool rail_triger = false;
    std::vector<engine::Handle<EnemyController>> rail_enemys;  // in order of arrival

    void StartRail() { rail_triger = true; }
    // Disarms and lets every held enemy go to its Idle state.
    void ReleaseRailEnemys();
    void RemoveEnemy(EnemyController* enemy) override;
    void OnTriggerEnter(engine::Collider& other) override;
};
