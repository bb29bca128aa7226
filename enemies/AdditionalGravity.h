#pragma once
// Pulls a physics body down harder than the scene's gravity: a knocked-off head drops at once
// instead of floating off.
#include "engine/core/Component.h"

class AdditionalGravity : public engine::Component {
    ENGINE_COMPONENT(AdditionalGravity, engine::Component)
public:
    float force_val = 1;  // a force, so a heavier body feels it less

    void FixedUpdate() override;
};
