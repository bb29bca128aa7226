/*
 * Drives an enemy with two attacks, and the object it throws. DetermineNormalState picks the
 * attack and its clip by distance, Fire starts that clip and fixes the aim point, CheckHit tells
 * the attacks apart by the clip playing, and FireUpdate ends the attack. Throw hands velocity and
 * damage to a new ClownProjectile, which then moves and hits on its own and keeps a reference to
 * its thrower. The flag is_enter_special_attack lasts from one decision to the next, while
 * fire_target and is_firing are set anew by each Fire.
 */
#include "enemies/ClownController.h"

#include <cmath>

#include "audio/AnimationUtil.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "player/PhysicsLayer.h"
#include "scene/GameSceneController.h"

ENGINE_DEFINE_COMPONENT(ClownController) {
    b.Field("special_attack_range", &ClownController::special_attack_range);
    b.Field("damageRatio", &ClownController::damageRatio);
}
ENGINE_DEFINE_COMPONENT(ClownProjectile) {}

namespace {

constexpr const char* kHead = "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 Head";
constexpr const char* kForearm =
    "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Bip01 R Clavicle/Bip01 R UpperArm/Bip01 R Forearm";

// Compares bounding boxes, not exact shapes. A null candidate or one without an active collider
// never counts as touched.
bool Touches(const engine::Bounds& head, ObjectController* candidate) {
    if (!candidate) return false;
    auto* collider = candidate->GetComponent<engine::Collider>();
    return collider && collider->IsActiveAndEnabled() && head.Intersects(collider->GetBounds());
}

} // namespace

int ClownController::ClipDraw() const { return engine::Random::Range(0, 100); }

void ClownController::Init() {
    ANI_IDLE = "Walk01";
    ANI_ATTACK = ani_attack01;
    ANI_CUR_ATTACK = ani_attack01;
    ANI_INJURED = ani_injure01;
    ANI_DEAD = "Death01";
    ANI_RUN = "Forward01";
    ANI_CHAISAW_INJURED = "damage_OT01";
    EnemyController::Init();

    // Looks up a model part; a null `missing` keeps the lookup silent, for parts that are optional
    // or whose absence is reported separately.
    auto part = [this](const char* path, const char* missing) {
        engine::GameObject* g = Find(path);
        if (!g && missing) engine::Log::Error(missing);
        return g;
    };
    engine::GameObject* head_bone = part(kHead, nullptr);
    // A missing bone and a bone without a collider end in the same error; HeadButt then does
    // nothing.
    attackCollider = head_bone ? head_bone->GetComponent<engine::Collider>() : nullptr;
    if (!attackCollider) engine::Log::Error("attack collider not founded!");
    engine::GameObject* forearm = part(kForearm, "mouth_trans not found!");
    mouth_trans = forearm ? forearm->transform : nullptr;
    head_ori = part("Zombie_Clown_H_Head", "head_ori not found!");
    neck_ori = part("Zombie_Clown_H_Neck", "neck_ori not founded!");
    if (neck_ori) neck_ori->SetActive(false);
    body_ori = part("Zombie_Clown_H_Body", "body_ori not founded!");
    head_broken = part("Zombie_Broken_Clown_Head01", "head_broken not founded!");
    if (head_broken) head_broken->SetActive(false);
    // The joined path is a temporary that lives until the call has returned, so its c_str() stays
    // valid during the lookup.
    if (engine::GameObject* blood = part((std::string(kHead) + "/blood_baotou").c_str(), nullptr)) neck_blood_obj = blood;

    const std::vector<std::string>& accessory = Accessory();
    // Entry 0 is not an effect: Throw spawns it as the projectile. The effects therefore start at
    // entry 1.
    if (accessory.size() > 1) body_eff_template = accessory[1];
    if (accessory.size() > 2) head_broken_eff_template = accessory[2];

    ReadExValue("ClownController", "specailAttackRange", special_attack_range);
    ReadExValue("ClownController", "damageRatio", damageRatio);

    SetState(SHOW_STATE);
}

bool ClownController::CouldEnterSpecialAttackState() const {
    // Strictly inside: with a range of 5 a squared distance of 24 passes and 25 does not.
    return SqrDistanceFromPlayer() < special_attack_range * special_attack_range;
}

// A throw has to be earned by a head-butt. Say the throw range is 5 and the target stands at 4,
// out of butt range: a fresh clown walks on, but one that has butted before throws. If the target
// gets to 6, the clown gives chase, the flag is cleared and it must come close again.
void ClownController::DetermineNormalState() {
    CheckTargetPlayer();
    if (!target_player) {
        // The flag is_enter_special_attack is left as it is, so a clown that had earned the throw
        // may use it on its next target.
        SetState(IDLE_STATE);
        return;
    }
    const bool butt = CouldEnterAttackState();
    if (is_enter_special_attack) {
        // The head-butt wins when the target is inside both ranges.
        if (butt) {
            ANI_ATTACK = ani_attack01;
            SetState(SHOOT_STATE);
        } else if (CouldEnterSpecialAttackState()) {
            ANI_ATTACK = ani_attack02;
            SetState(SHOOT_STATE);
        } else {
            SetState(CATCHING_STATE);
            is_enter_special_attack = false;
        }
    } else if (butt) {
        ANI_ATTACK = ani_attack01;
        SetState(SHOOT_STATE);
        is_enter_special_attack = true;
    } else {
        SetState(CATCHING_STATE);
    }
}

void ClownController::Fire() {
    ANI_CUR_ATTACK = ANI_ATTACK;
    AnimationUtil::CrossAnimate(game_object, ANI_CUR_ATTACK, engine::WrapMode::ClampForever);
    is_firing = true;
    ObjectController* target = target_player.Get();
    if (target) transform->LookAt(target->transform->Position());
    // The aim point is taken once, as the clip starts, so the throw goes to where the target was
    // then and a moving target can escape it. Without a target the clown's own middle stands in.
    fire_target = target ? target->centroid() : centroid();
}

void ClownController::FireUpdate(float deltaTime) {
    ObjectController* target = target_player.Get();
    if (target && AnimationUtil::IsPlayingAnimation(game_object, ani_attack01)) {
        // The head-butt follows the target without any turning limit. During the throw clip the
        // clown holds its facing until CheckHitAfter clears is_firing, and then turns by at most
        // kTurnSpeed: 7.2 degrees in a frame of 0.02 s.
        transform->LookAt(target->transform->Position());
    } else if (target && !is_firing && AnimationUtil::IsPlayingAnimation(game_object, ani_attack02)) {
        const engine::Vector3 d = target->transform->Position() - transform->Position();
        // A zero vector has no direction to look along, so the facing is kept when both stand on
        // the same spot.
        if (glm::dot(d, d) > 1e-12f) {
            const engine::Quaternion want = engine::Quat::LookRotation(d, engine::Vector3(0, 1, 0));
            transform->SetRotation(engine::Quat::RotateTowards(transform->Rotation(), want, kTurnSpeed * deltaTime));
        }
    }
    if (AnimationUtil::IsAnimationPlayedPercentage(game_object, ANI_CUR_ATTACK, 1.0f)) SetState(AFTER_SHOOT_STATE);
}

void ClownController::CheckHit() {
    // If another clip has taken over by now, neither branch matches and the event does nothing.
    if (AnimationUtil::IsPlayingAnimation(game_object, ani_attack01)) HeadButt();
    else if (AnimationUtil::IsPlayingAnimation(game_object, ani_attack02)) Throw();
}

void ClownController::HeadButt() {
    engine::Collider* head = attackCollider.Get();
    if (!GameSceneController::Instance() || !head || !head->IsActiveAndEnabled()) return;
    const engine::Bounds bounds = head->GetBounds();
    for (auto& victim : Opponents([&](ObjectController* c) { return Touches(bounds, c); }))
        if (ObjectController* v = victim.Get())
            v->OnHit(enemy_data.damage_val, nullptr, this, v->centroid(), engine::Vector3(0));
}

// Flies the straight line at kThrowSpeed and adds just enough lift to cancel the fall on the way.
// For a level target 12 units off with gravity_y -10, t is 1 s and the lift 5; after that second
// the rise of 5 and the fall of 5 cancel out.
engine::Vector3 ClownController::ThrowVelocity(const engine::Vector3& from, const engine::Vector3& to, float gravity_y) {
    const engine::Vector3 d = to - from;
    const float length = glm::length(d);
    // Guards the division by length below.
    if (length <= 1e-6f) return engine::Vector3(0);
    const float t = length / kThrowSpeed;
    return d / length * kThrowSpeed + engine::Vector3(0, -0.5f * gravity_y * t, 0);
}

void ClownController::Throw() {
    engine::Transform* hand = mouth_trans.Get();
    engine::World* world = game_object->GetWorld();
    const std::vector<std::string>& accessory = Accessory();
    if (!hand || !world || accessory.empty() || accessory[0].empty()) {
        engine::Log::Error("ClownController: nothing to throw");
        return;
    }
    const engine::Vector3 from = hand->Position();
    const engine::Vector3 velocity = ThrowVelocity(from, fire_target, engine::Physics::Gravity().y);
    engine::GameObject* copy = world->Instantiate(accessory[0], from, transform->Rotation());
    auto* projectile = copy ? copy->GetComponent<ClownProjectile>() : nullptr;
    if (!projectile) {
        engine::Log::Error("ClownController: ", accessory[0], " is no clown projectile");
        // The wrong object is already in the world, so it has to be taken out again.
        if (copy) world->Destroy(copy);
        return;
    }
    // ClownProjectile ignores objects on the ENEMY_PROJECTILE layer only, so on this layer the
    // object no longer passes through enemy clowns' throws.
    if (IsEnchant()) copy->SetLayer(PhysicsLayer::PLAYER_PROJECTILE);
    // Both fields get the full velocity; launch_dir is not a unit vector here.
    projectile->launch_dir = velocity;
    projectile->launch_speed = velocity;
    projectile->damage = enemy_data.damage_val * damageRatio;
    projectile->object_controller = this;
}

void ClownController::ResetInjureAni() {
    // The remainder picks the clip: a draw of 7 gives 1 and so ani_injure01. Remainder 0 comes up
    // 34 times in 100, the others 33 times each.
    const std::string* injuries[] = {&ani_injure02, &ani_injure01, &ani_injure03};
    ANI_INJURED = *injuries[ClipDraw() % 3];
}

void ClownController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                            const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    // Chosen ahead of the base call, so that a flinch started there already uses the new clip.
    ResetInjureAni();
    EnemyController::OnHit(damage, weapon, controller, hit_point, hit_normal);
}

void ClownController::OnDead(float damage, WeaponController* weapon, ObjectController* controller,
                             const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    if (dead_) return;
    const std::string* deaths[] = {&ani_dead01, &ani_dead02, &ani_dead03, &ani_dead04};
    // 100 draws split evenly over four clips, 25 each.
    ANI_DEAD = *deaths[ClipDraw() % 4];
    EnemyController::OnDead(damage, weapon, controller, hit_point, hit_normal);
    BreakApartAndRemove(hit_point, hit_normal, kRemoveDelay);
}

void ClownProjectile::UpdateTransform(float dt) {
    // Must use the same gravity that Throw passed to ThrowVelocity, or the arc misses the aim
    // point.
    MoveBallistic(dt, engine::Vector3(0, engine::Physics::Gravity().y, 0));
    // Turning about its own right axis leaves that axis in place, so the tumble stays steady: 20
    // degrees in a step of 0.02 s.
    transform->Rotate(transform->Right(), kTumble * dt, engine::Space::World);
}

void ClownProjectile::OnProjectileCollideEnter(engine::GameObject* obj) {
    if (!obj) return;
    ObjectController* thrower = object_controller.Get();
    // The object starts at the thrower's forearm, so touching the thrower or any of its child
    // objects must not end the flight.
    if (thrower && (obj == thrower->game_object || obj->transform->IsChildOf(*thrower->transform))) return;
    if (obj->Layer() == PhysicsLayer::ENEMY_PROJECTILE) return;
    const int layer = obj->Layer();
    // Anything on other layers, such as a wall, only ends the flight. If the thrower is gone by
    // now, the hit still lands, with a null attacker.
    if (layer == PhysicsLayer::PLAYER || layer == PhysicsLayer::NPC || layer == PhysicsLayer::ENEMY)
        if (auto* victim = obj->GetComponent<ObjectController>())
            victim->OnHit(damage, nullptr, thrower, victim->centroid(), engine::Vector3(0));
    Spend();
}
