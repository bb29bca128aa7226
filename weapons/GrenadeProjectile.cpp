/*
 * Each frame checks the grenade's age on the scaled clock and its height, asks the world to
 * destroy it when either limit is passed, and then moves it through UpdateTransform.
 */
#include "weapons/GrenadeProjectile.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

ENGINE_DEFINE_COMPONENT(GrenadeProjectile) {}

void GrenadeProjectile::Update() {
    const float now = static_cast<float>(engine::Time::ScaledTime());
    const bool expired = now - createdTime > life || transform->Position().y < kKillHeight;
    if (expired && !IsSpent() && !game_object->IsDestroyPending()) game_object->GetWorld()->Destroy(game_object);
    UpdateTransform(engine::Time::DeltaTime());
}

void GrenadeProjectile::UpdateTransform(float dt) {
    // Only gravity's vertical part is passed on, so sideways gravity never bends the arc.
    MoveBallistic(dt, {0, engine::Physics::Gravity().y, 0});
    transform->Rotate(engine::Vector3(1, 0, 0), kTumbleDegrees * dt, engine::Space::Self);
}

