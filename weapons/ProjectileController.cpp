/*
 * Keeps a projectile's clock, contact gate and movement steps, while derived classes supply the
 * flight and the impact through virtual hooks. Update checks the life time and then calls
 * UpdateTransform.
 */
#include "weapons/ProjectileController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

ENGINE_DEFINE_COMPONENT(ProjectileController) {
    b.Field("launch_dir", &ProjectileController::launch_dir);
    b.Field("explode_radius", &ProjectileController::explode_radius);
    b.Field("launch_speed", &ProjectileController::launch_speed);
    b.Field("fly_speed", &ProjectileController::fly_speed);
    b.Field("life", &ProjectileController::life);
    b.Field("damage", &ProjectileController::damage);
}

engine::Vector3 ProjectileController::centroid() const { return transform->Position(); }

// A class that overrides Start must call this one: with createdTime left at 0, a projectile
// launched at game time 100 with a life of 2 would expire in its first Update.
void ProjectileController::Start() { createdTime = static_cast<float>(engine::Time::ScaledTime()); }

void ProjectileController::Update() {
    const float now = static_cast<float>(engine::Time::ScaledTime());
    if (now - createdTime > life && !game_object->IsDestroyPending()) game_object->GetWorld()->Destroy(game_object);
    // The object goes at the end of the frame; it still moves in this one.
    UpdateTransform(engine::Time::DeltaTime());
}

void ProjectileController::Spend() {
    if (spent_) return;
    // Set before Destroy, so that contacts reported later in the same step are already refused.
    spent_ = true;
    if (!game_object->IsDestroyPending()) game_object->GetWorld()->Destroy(game_object);
}

void ProjectileController::OnTriggerEnter(engine::Collider& other) {
    if (!spent_) OnProjectileCollideEnter(other.game_object);
}

void ProjectileController::OnTriggerStay(engine::Collider& other) {
    if (!spent_) OnProjectileCollideStay(other.game_object);
}

void ProjectileController::MoveStraight(float dt) {
    transform->Translate(launch_dir * fly_speed * dt, engine::Space::World);
}

void ProjectileController::MoveBallistic(float dt, const engine::Vector3& gravity) {
    // Velocity changes before position: rising at 5 under a gravity of -10, a step of 0.1 seconds
    // slows it to 4 and lifts it 0.4.
    launch_speed += gravity * dt;
    transform->Translate(launch_speed * dt, engine::Space::World);
}
