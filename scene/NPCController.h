#pragma once
// The mission's friendly character as the weapons see it today: an actor with health that
// healing raises. Its states, roles, hits and death come with the mission kinds that own it.
#include "player/ObjectController.h"

class NPCController : public ObjectController {
    ENGINE_COMPONENT(NPCController, ObjectController)
public:
    float hp_capacity = 100;
    float cur_hp = 100;

    void Awake() override;
    // Health rises by hp, up to the capacity, and the heal effect shows on it for 3 seconds.
    virtual void Recover(float hp);
};
