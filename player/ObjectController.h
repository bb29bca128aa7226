#pragma once
// The base of every actor that can be hit: player, teammate, enemies and bosses, friendly
// characters, guardians and wood boxes. OnHit is the single way damage reaches an actor from
// outside; the base does nothing with it, each kind decides.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class WeaponController;

class ObjectController : public engine::Component {
    ENGINE_COMPONENT(ObjectController, engine::Component)
public:
    // Sent to peers as a short: the numbers are fixed.
    enum class ControllerType : int32_t { None = 0, Player = 1, Npc = 2, Enemy = 3, GuardianForce = 4 };

    ControllerType controller_type = ControllerType::None;

    // The point others aim at: the object's position one unit up.
    virtual engine::Vector3 centroid() const;

    // damage: before the target's own reduction, never negative, 0 is a contact without damage.
    // weapon: the player weapon whose own hit test dealt it, else none. controller: the actor
    // credited. hit_point / hit_normal in world space (centroid and up when there is no surface).
    virtual void OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                       const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {}
    // Called by the receiver's own OnHit with the killing hit.
    virtual void OnDead(float damage, WeaponController* weapon, ObjectController* controller,
                        const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {}
    virtual void Rebirth() {}

    ControllerType GetControllerType() const { return controller_type; }
};
