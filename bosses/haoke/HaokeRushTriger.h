#pragma once
// The contact trigger a charging boss hits through: armed for a charge, it reports every player
// or friendly character whose collider comes into it to its owner's callback.
#include <functional>

#include "engine/core/Component.h"
#include "engine/physics/CollisionListener.h"

class ObjectController;

class HaokeRushTriger : public engine::Component, public engine::CollisionListener {
    ENGINE_COMPONENT(HaokeRushTriger, engine::Component)
public:
    bool enable_triger = false;
    std::function<void(ObjectController*)> on_rushed;

    void OnTriggerEnter(engine::Collider& other) override;
    // One contact, as the physics reports it.
    void Touch(engine::GameObject* other);
};
