#include "weapons/GrenadeProjectile.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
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
    MoveBallistic(dt, {0, engine::Physics::Gravity().y, 0});
    transform->Rotate(engine::Vector3(1, 0, 0), kTumbleDegrees * dt, engine::Space::Self);
}

GrenadeProjectile* GrenadeProjectile::Throw(const std::string& grenade_template, const engine::Vector3& hand,
                                            const engine::Vector3& aim_forward, float radius, float damage,
                                            ObjectController* thrower) {
    engine::World* world = engine::World::Current();
    engine::GameObject* obj = world && !grenade_template.empty()
                                  ? world->Instantiate(grenade_template, hand, engine::Quaternion{1, 0, 0, 0})
                                  : nullptr;
    auto* grenade = obj ? obj->GetComponent<GrenadeProjectile>() : nullptr;
    if (!grenade) {
        engine::Log::Error("Grenade: the template ", grenade_template, " carries no grenade");
        if (obj) world->Destroy(obj);
        return nullptr;
    }
    const float g = engine::Physics::Gravity().y;
    grenade->launch_speed = engine::Vector3(0, -0.5f * g * 5.0f / 6.0f, 0) + aim_forward * kThrowSpeed;
    grenade->explode_radius = radius;
    grenade->damage = damage;
    grenade->object_controller = thrower;
    return grenade;
}
