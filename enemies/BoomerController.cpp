/*
 * Runs a walking enemy that ends either in its own burst or in an ordinary death, whichever comes
 * first. Fire starts the explosion clip, FireUpdate watches its progress and hands over to
 * CheckHit, which hurts the surroundings, removes the body and shows the effect. The flag
 * exploded_ keeps the two ends apart: CheckHit sets it before dealing damage, and both CheckHit
 * and OnDead return early once it is set. The functions in namespace boomer get the enemy as an
 * argument and keep no state.
 */
#include "enemies/BoomerController.h"

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "player/PlayerController.h"
#include "player/avatars/GuardianForceController.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"

ENGINE_DEFINE_COMPONENT(BoomerController) {
    b.Field("speed_up_ratio", &BoomerController::speed_up_ratio);
    b.Field("explodeRange", &BoomerController::explodeRange);
}

namespace boomer {

float ExValue(const EnemyController& enemy, const char* kind, const char* key, float fallback) {
    enemy.ReadExValue(kind, key, fallback);
    return fallback;
}

engine::GameObject* Part(const EnemyController& enemy, const char* path, const char* missing) {
    engine::Transform* t = enemy.transform->Find(path);
    if (!t) engine::Log::Error(missing);
    return t ? t->game_object : nullptr;
}

int HurtAround(EnemyController& boomer, float range) {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return 0;
    const engine::Vector3 middle = boomer.centroid();
    // Squares are compared to save the root: with range 3, a victim 2 aside and 2 ahead gives 8 <
    // 9 and is hurt, one at exactly 3 is not. A range of 0 hurts nobody.
    const float range2 = range * range;
    const auto victims = boomer.Opponents([&](ObjectController* c) {
        if (!engine::Handle<ObjectController>(c)) return false;
        const engine::Vector3 d = c->centroid() - middle;
        return glm::dot(d, d) < range2 && !GameSceneController::CheckBlockBetween(middle, c->centroid());
    });
    int hurt = 0;
    for (auto& victim : victims) {
        // Each handle is resolved again here, because an earlier victim's OnHit may have removed a
        // later one; such a victim is not counted.
        if (ObjectController* v = victim.Get()) {
            v->OnHit(boomer.enemy_data.damage_val, nullptr, &boomer, v->centroid(), engine::Vector3(0));
            ++hurt;
        }
    }
    return hurt;
}

void ShowBlast(const EnemyController& boomer) {
    GameSceneController* scene = GameSceneController::Instance();
    engine::GameObject* pool_obj = scene ? scene->boom_m_pool.Get() : nullptr;
    if (auto* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr)
        pool->CreateObject(boomer.centroid(), engine::Quaternion(1, 0, 0, 0));
}

} // namespace boomer

int BoomerController::ClipDraw() const { return engine::Random::Range(0, 100); }

void BoomerController::Init() {
    ANI_SHOW = "Show01";
    ANI_IDLE = "Forward01";  // it never stands: the walk is its idle
    ANI_ATTACK = "Explode01";
    ANI_INJURED = "Damage01";
    ANI_DEAD = "Death01";
    ANI_RUN = "Forward01";
    EnemyController::Init();
    speed_up_ratio = boomer::ExValue(*this, "BoomerController", "speedUpRatio", speed_up_ratio);
    explodeRange = boomer::ExValue(*this, "BoomerController", "explodeRange", explodeRange);
    // Needs speed_up_ratio, so it has to follow the read above.
    RandomRunAnimation();

    head_ori = boomer::Part(*this, "Zombie_Self_H_Head", "head_ori not found!");
    body_ori = boomer::Part(*this, "Zombie_Self_H_Body", "body_ori not founded!");
    neck_ori = boomer::Part(*this, "Zombie_Self_H_Neck", "neck_ori not founded!");
    if (neck_ori) neck_ori->SetActive(false);
    head_broken = boomer::Part(*this, "Zombie_Broken_Self_Head01", "head_broken not founded!");
    if (head_broken) head_broken->SetActive(false);
    const std::vector<std::string>& accessory = Accessory();
    if (accessory.size() > 0) body_eff_template = accessory[0];
    if (accessory.size() > 1) head_broken_eff_template = accessory[1];

    SetState(SHOW_STATE);
}

void BoomerController::RandomRunAnimation() {
    // Half of the draws 0..99 are odd, so both walks are equally likely. With move_speed 2 and
    // speed_up_ratio 1.5 the fast one moves at 3, the slow one at 2.
    const bool fast = ClipDraw() % 2 == 1;
    ANI_RUN = fast ? ani_run02 : ani_run01;
    if (nav_pather) nav_pather->SetSpeed(enemy_data.move_speed * (fast ? speed_up_ratio : 1.0f));
}

void BoomerController::Fire() {
    ANI_CUR_ATTACK = ANI_ATTACK = "Explode01";
    AnimationUtil::CrossAnimate(game_object, ANI_CUR_ATTACK, engine::WrapMode::ClampForever);
}

void BoomerController::FireUpdate(float) {
    AlwaysLookAtTarget();
    if (AnimationUtil::IsAnimationPlayedPercentage(game_object, ANI_CUR_ATTACK, kBurstAt)) CheckHit();
}

void BoomerController::CheckHit() {
    if (exploded_ || EnemyController::IsDead()) return;
    // Set before any damage goes out: whatever the hits or the state change call back into,
    // CheckHit and OnDead now return at once and IsDead() is true.
    exploded_ = true;
    boomer::HurtAround(*this, explodeRange);
    OnBoom();
    SetState(DEAD_STATE);
    // The object outlives OnBoom by kBoomRemoveDelay, so its centroid can still be read here.
    boomer::ShowBlast(*this);
}

void BoomerController::OnBoom() {
    DropColliders();
    StartCoroutine(RemoveOnTime(kBoomRemoveDelay));
}

void BoomerController::OnDead(float damage, WeaponController* weapon, ObjectController* controller,
                              const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    // A hit on a boomer that is already dead or burst stops here, so the head break and the
    // removal are not started twice.
    if (EnemyController::IsDead() || exploded_) return;
    ANI_DEAD = "Death01";
    EnemyController::OnDead(damage, weapon, controller, hit_point, hit_normal);
    // The head may fly or burst; the swollen body never breaks and the neck does not bleed.
    if (is_ice_dead) OnIceBodyCrash();
    else RandomHeadBrokenFall(hit_point, hit_normal);
    DropColliders();
    StartCoroutine(RemoveOnTime(kRemoveDelay));
}
