/*
 * Moves the wind sword's blades and resolves their contacts, and holds the attack helpers that the
 * boss and its copy share. The helpers take a plain EnemyController, so neither class needs to
 * know the other. ThrowWindSwords fills in each blade's velocity, damage and life, after which the
 * blade flies by itself until a contact spends it.
 */
#include "bosses/halloween/HalloweenProjectile.h"

#include "audio/GameAudioBehaviours.h"
#include "bosses/BossProjectiles.h"
#include "enemies/EnemyController.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(HalloweenProjectile) {}

void HalloweenProjectile::Start() {
    ProjectileController::Start();
    // The sound is optional: a blade without the audio component flies silently.
    if (auto* audio = GetComponent<EffectAudioBehaviour>()) audio->PlayEffect();
}

void HalloweenProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    // Has to come before Spend: the blades of a fan start at one point and would otherwise end one
    // another there.
    if (boss_projectiles::PassesThrough(*this, obj)) return;
    boss_projectiles::HitActorOnContact(*this, obj);
    Spend();
}

// launch_speed is a world-space velocity, not a number: at 10 units a second, a step of 0.02 moves
// the blade 0.2 units.
void HalloweenProjectile::UpdateTransform(float dt) { transform->Translate(launch_speed * dt, engine::Space::World); }

namespace halloween {

void ThrowWindSwords(EnemyController& thrower, const std::string& blade_template, float speed, float damage) {
    engine::World* world = thrower.game_object->GetWorld();
    if (!world) return;
    const engine::Vector3 forward = thrower.transform->Forward(), up(0, 1, 0);
    for (float angle : {kFanAngle, 0.0f, -kFanAngle}) {
        const engine::Vector3 dir = engine::Quat::AngleAxis(angle, up) * forward;
        engine::GameObject* g =
            blade_template.empty() ? nullptr
                                   : world->Instantiate(blade_template, thrower.transform->Position(), engine::Quaternion(1, 0, 0, 0));
        auto* blade = g ? g->GetComponent<HalloweenProjectile>() : nullptr;
        // The same template would fail for the remaining angles too, so one message is logged and
        // the fan is given up. An object that was made but lacks the blade component is destroyed,
        // so it does not stay in the world.
        if (!blade) {
            engine::Log::Error(thrower.game_object->name, ": no blade template ", blade_template);
            if (g) world->Destroy(g);
            return;
        }
        blade->launch_dir = dir;
        blade->object_controller = &thrower;
        blade->fly_speed = speed;
        blade->life = kBladeLife;
        blade->launch_speed = dir * speed;
        blade->damage = damage;
    }
}

// Distances are compared squared: an attack range of 2 gives a reach of 2.5 and a limit of 6.25.
// The dot product must be above zero, so an opponent exactly to the side is not struck.
void MeleeStrike(EnemyController& thrower) {
    const engine::Vector3 from = thrower.centroid();
    const float reach = thrower.enemy_data.attack_range + 0.5f;
    const engine::Vector3 forward = thrower.transform->Forward();
    const auto victims = thrower.Opponents([&](ObjectController* c) {
        const engine::Vector3 d = c->centroid() - from;
        return glm::dot(d, d) <= reach * reach && !GameSceneController::CheckBlockBetween(from, c->centroid()) &&
               glm::dot(d, forward) > 0;
    });
    // The victims are kept as handles and looked up again one by one, because an earlier hit may
    // have removed a later victim.
    for (const auto& v : victims)
        if (ObjectController* o = v.Get())
            o->OnHit(thrower.enemy_data.damage_val, nullptr, &thrower, o->centroid(), engine::Vector3(0, 1, 0));
}

// The target is checked before its centre is read, so having no target simply gives false. The
// range itself still counts: 10 allows a squared distance of 100.
bool CouldEnterWindSword(const EnemyController& thrower, bool enabled, float range) {
    const ObjectController* target = thrower.target_player.Get();
    return enabled && target && thrower.SqrDistanceFromPlayer() <= range * range &&
           !GameSceneController::CheckBlockBetween(thrower.centroid(), target->centroid());
}

} // namespace halloween
