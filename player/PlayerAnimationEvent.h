#pragma once
// On the avatar's model: forwards the events the clips fire at their chosen frames to the player,
// so a blow, a blast or a throw lands on the frame that shows it.
#include "engine/core/Component.h"

class PlayerController;

class PlayerAnimationEvent : public engine::Component {
    ENGINE_COMPONENT(PlayerAnimationEvent, engine::Component)
public:
    PlayerController* player = nullptr;

    void SetController(PlayerController* controller) { player = controller; }

    // Each does nothing until a player is bound.
    void OnAttack();
    void OnSpecialAttack();
    void OnGrenadeThrow();
    void OnEnchantTriger();
    void OnScarecrowBefore() {}
    void OnScarecrowPut() {}
};
