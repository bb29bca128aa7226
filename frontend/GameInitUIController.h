#pragma once
// The script of the first scene: makes sure the configuration and the player profile exist.
#include "engine/core/Component.h"

class GameInitUIController : public engine::Component {
    ENGINE_COMPONENT(GameInitUIController, engine::Component)
public:
    void Awake() override;
};
