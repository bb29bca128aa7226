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
    // The chainsaw's grab offer: true when the actor lets itself be held (it then takes the
    // damage itself and no OnHit from that swing). Actors that cannot be held refuse.
    virtual bool OnChaisawSpecialHit(float damage, WeaponController* weapon, ObjectController* player,
                                     const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
        return false;
    }
    // The health capacity of the actor's enemy record.
    virtual float HpCapacity() const { return 0; }

    // A grab draw of 0..99 succeeds at or below the percentage, so 21 in 100 at 20.
    static bool ChaisawGrabAccepts(int draw, int percent) { return draw <= percent; }
    // The type of the state the actor runs (Dead, Show, a skill...).
    virtual EnemyStateType CurrentStateType() const { return EnemyStateType::None; }

    // What the avatars' skills, the bat and the guardians ask of an enemy; the enemy kinds
    // answer them.
    // Dying or dead: locks and homing missiles let go of it.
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
