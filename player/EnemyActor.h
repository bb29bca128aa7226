#pragma once
// What the player side asks of an enemy, so the player library needs nothing of the enemy
// library above it: the class is abstract and wholly inline. The enemy base implements it.
#include "data/GameEnums.h"
#include "player/ObjectController.h"

class EnemyActor : public ObjectController {
public:
    virtual bool IsBoss() const = 0;
    virtual EnemyType GetEnemyType() const = 0;
    // Clears the current target when it is the actor and drops the actor's hatred.
    virtual void RemoveTargetFromHateSet(ObjectController* actor) = 0;
    // The end of a chainsaw grab.
    virtual void OnChaisawInjuredResease(ObjectController* player) = 0;

    // What the avatars' skills, the bat and the guardians ask of an enemy; the enemy kinds
    // answer them.
    virtual bool IsDead() const { return false; }
    virtual bool IsEnchant() const { return false; }
    // Adds hate to the actor's entry of the hatred table.
    virtual void AddHateTarget(ObjectController* actor, float hate) {}
    // Turns the enemy to the players' side; false when it refuses.
    virtual bool EnchantMonster() { return false; }
    // A horizontal push.
    virtual void OnRepel(const engine::Vector3& force) {}

    // The actor as an enemy, or none.
    static EnemyActor* Of(ObjectController* c) {
        return c && c->GetControllerType() == ControllerType::Enemy ? static_cast<EnemyActor*>(c) : nullptr;
    }
};
