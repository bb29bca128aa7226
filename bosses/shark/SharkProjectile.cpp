/*
 * Steers the shark's missile by rebuilding its rotation from scratch on each update and then
 * moving it along its own forward axis, until a contact or the loss of its target spends it.
 */
#include "bosses/shark/SharkProjectile.h"

#include <algorithm>

#include "bosses/BossProjectiles.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_DEFINE_COMPONENT(SharkProjectile) {
    b.Field("initAngel", &SharkProjectile::initAngel);
}

void SharkProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    if (boss_projectiles::PassesThrough(*this, obj)) return;
    boss_projectiles::HitActorOnContact(*this, obj);
    Spend();
}

void SharkProjectile::UpdateTransform(float dt) {
    if (!target_trans) {
        Spend();
        return;
    }
    transform->LookAt(targetPos);
    // LookAt has just reset the rotation, so the remaining tilt is applied whole: from 40 degrees
    // it is 20 after 0.25 s and 0 from 0.5 s on.
    initAngel = std::max(0.0f, initAngel - kTiltFallPerSecond * dt);
    transform->SetRotation(engine::Quat::AngleAxis(initAngel, -transform->Right()) * transform->Rotation());
    const float roll = static_cast<float>(engine::Time::ScaledTime()) * kRollPerSecond;
    transform->SetRotation(engine::Quat::AngleAxis(roll, transform->Forward()) * transform->Rotation());
    launch_dir = transform->Forward();
    transform->Translate(launch_dir * fly_speed * dt, engine::Space::World);
}
