/*
 * Steers a flying missile frame by frame and turns its first outside contact into a blast. The
 * base Update drives UpdateTransform, while trigger contacts arrive through
 * OnProjectileCollideEnter. Both stop at the spent flag, because the object stays in the scene
 * until the frame ends.
 */
#include "weapons/PGMCoopProjectile.h"

#include <algorithm>

#include "data/WeaponData.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "weapons/BlastReach.h"
#include "weapons/MinesController.h"
#include "weapons/RPGController.h"

ENGINE_DEFINE_COMPONENT(PGMCoopProjectile) {}

namespace {
float Now() { return static_cast<float>(engine::Time::ScaledTime()); }
} // namespace

void PGMCoopProjectile::Start() {
    ProjectileController::Start();
    lastCheckPosTime = Now();
    lastPos = transform->Position();
}

void PGMCoopProjectile::UpdateTransform(float dt) {
    if (IsSpent()) return;
    // Aiming afresh each frame discards last frame's climb and roll, so both angles below are
    // totals and not increments.
    transform->LookAt(targetPos);
    // The climb runs out after 40 / 80 = 0.5 seconds; at 0.25 seconds 20 degrees are left, and the
    // clamp stops it dipping below the line.
    initAngel = std::max(0.0f, initAngel - kAngleDrop * dt);
    transform->SetRotation(engine::Quat::AngleAxis(initAngel, -transform->Right()) * transform->Rotation());
    transform->SetRotation(engine::Quat::AngleAxis(Now() * kRollDegrees, transform->Forward()) * transform->Rotation());
    launch_dir = transform->Forward();
    MoveStraight(dt);
    if (Now() - lastCheckPosTime > kStuckCheck) {
        lastCheckPosTime = Now();
        const engine::Vector3 p = transform->Position();
        // Less than about 1.41 units between two checks counts as stuck, since the limit of 2 is a
        // squared distance.
        if (engine::Vec::SqrMagnitude(p - lastPos) < kStuckSqrDistance) {
            end = End::Stuck;
            Spend();
            return;
        }
        lastPos = p;
    }
}

void PGMCoopProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    if (IsSpent()) return;
    const ObjectController* owner = object_controller.Get();
    // Walks up from the touched object, so a contact with any child of the shooter is ignored too;
    // with the shooter gone, every contact explodes it.
    for (const engine::Transform* t = obj ? obj->transform : nullptr; owner && t; t = t->Parent())
        if (t == owner->transform) return;
    Spend();
    end = End::Exploded;
    const engine::Vector3 p = centroid();
    ObjectController* shooter = object_controller.Get();
    MineProjectile::ChainBoom(p, explode_radius);
    RPGProjectile::ContactReaction(obj, p, shooter);

    bool hit = false;
    for (const auto& h : blast_reach::Enemies(p, explode_radius)) {
        if (ObjectController* enemy = h.Get()) {
            enemy->OnHit(damage, nullptr, shooter, enemy->centroid(), p - enemy->centroid());
            hit = true;
        }
    }
    for (const auto& h : blast_reach::WoodBoxes(p, explode_radius)) {
        if (ObjectController* box = h.Get()) {
            box->OnHit(damage, nullptr, shooter, box->centroid(), p - box->centroid());
            hit = true;
        }
    }
    WeaponController* weapon = weapon_controller.Get();
    auto* player = dynamic_cast<PlayerController*>(shooter);
    // The combo grows once per blast, however many targets it reached.
    if (hit && weapon && player && weapon->weapon_data && weapon->weapon_data->config)
        player->AddComboValue(weapon->weapon_data->config->combo_base);
    if (GameSceneController* scene = GameSceneController::Instance()) blast_reach::SpawnBlast(scene->boom_m_pool.Get(), p);
}
