#pragma once
// On a camera: finds the collider under a screen point for the pointer notifications. Cameras
// drawn later (higher depth) are asked first.
#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"

namespace engine {

class Camera;

class PhysicsRaycaster : public Component, public PointerRaycaster {
    ENGINE_COMPONENT(PhysicsRaycaster, Component)
public:
    int event_mask = -1; // the layers whose colliders can be pointed at

    float Priority() const override;
    GameObject* Pick(const Vector2& screen) const override;

    void OnEnable() override { PointerEvents::AddRaycaster(this); }
    void OnDisable() override { PointerEvents::RemoveRaycaster(this); }
};

} // namespace engine
