#pragma once
// A breakable box of the mission: weapons and explosions hit it like an enemy, but it neither
// fights nor fills the combo.
#include "player/ObjectController.h"

class WoodBoxController : public ObjectController {
    ENGINE_COMPONENT(WoodBoxController, ObjectController)
public:
    float hp = 100;

    bool Broken() const { return broken_; }

    void Awake() override;
    void Start() override;
    // Ignored once broken; at 0 health or below the box breaks and switches its object off.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;

private:
    bool broken_ = false;
};
