/*
 * Each fixed step pushes the rigidbody on this object down the world y axis; a missing, kinematic
 * or sleeping body is left alone.
 */
#include "enemies/AdditionalGravity.h"

#include "engine/core/Fields.h"
#include "engine/physics/Rigidbody.h"

ENGINE_DEFINE_COMPONENT(AdditionalGravity) { b.Field("force_val", &AdditionalGravity::force_val); }

void AdditionalGravity::FixedUpdate() {
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body || body->IsKinematic() || body->IsSleeping()) return;
    body->AddForce(engine::Vector3(0, -force_val, 0), engine::ForceMode::Force);
}
