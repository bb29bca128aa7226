/*
 * Calls StaticType() on the physics components one after another and drops the results; the calls
 * matter for their side effect, so a new component type needs its own line.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void RegisterPhysicsTypes() {
    BoxCollider::StaticType();
    PhysicsRaycaster::StaticType();
    SphereCollider::StaticType();
    CapsuleCollider::StaticType();
    MeshCollider::StaticType();
    CharacterController::StaticType();
    Rigidbody::StaticType();
    SimpleCharacterMotor::StaticType();
}

} // namespace engine
