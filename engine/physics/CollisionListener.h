#pragma once
// Trigger and contact callbacks. A component that wants them also derives from
// CollisionListener; after each physics step the world calls the listeners on the objects of
// both colliders of every pair that began, went on or ended touching, for layer pairs the
// collision matrix allows.
//
// Triggers: a pair with at least one trigger collider reports enter once when it starts to
// overlap (also when it already overlaps as a collider is created or enabled), stay every step
// after, and exit when the overlap ends. A collider that is disabled or destroyed leaves its
// pairs without an exit. Contacts: a pair of solid colliders of which at least one belongs to a
// dynamic rigid body reports the same three phases with the contact points.
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};     // points from the other collider towards this one
    float   separation = 0; // negative while penetrating
};

struct Collision {
    Collider*  collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    Vector3    relative_velocity{0}; // the other's velocity minus this one's
    std::vector<ContactPoint> contacts;
};

class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerStay(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}
};

} // namespace engine
