#pragma once
// The escort's follower: waits frightened at its spawn point until the player reaches its
// trigger, then runs home on its own; it counts as home within about 1.41 units.
#include "engine/core/GameObject.h"
#include "engine/physics/CollisionListener.h"
#include "scene/NPCController.h"

namespace engine {
class Transform;
}

class FollowerController : public NPCController {
    ENGINE_COMPONENT(FollowerController, NPCController)
public:
    engine::Handle<engine::Transform> target_trans;
    bool arrived_home = false;
    NPCState* RESCUE_STATE = nullptr;

    // Odd draws frighten it for 5 s, even ones play the hit clip; none while hurt or afraid.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void Init() override;
    void DetermineState() override;
    virtual bool ArrivedTarget();

    // The squared distance to the home target (not to the player); 9999 without one.
    float SqrDistanceFromPlayer() const;
    // Freed: it heads for the target and the waves may start.
    void StartConvoyed(engine::Transform* target);

protected:
    // 0..99, one per hit reaction.
    virtual int ReactionDraw() const;
};

// The trigger round the follower's spawn point: the first collider of the player's layer that
// enters frees the follower, and the trigger goes.
class NpcConvoyTriger : public engine::Component, public engine::CollisionListener {
    ENGINE_COMPONENT(NpcConvoyTriger, engine::Component)
public:
    engine::Handle<engine::Transform> target_trans;
    engine::Handle<FollowerController> npc_follower;

    void OnTriggerEnter(engine::Collider& other) override;
};
