/*
 * Adds a countdown to the burst sequence. Dologic adds up frame time ahead of the base logic and
 * enters the shoot state when the count is full; from there Fire, FireUpdate and CheckHit play the
 * clip and set off the burst. The flag is_bombed says that counting is over, exploded_ that the
 * burst has happened; both are needed because a burst can be due and still be held up.
 */
#include "enemies/BoomerTimerController.h"

#include "audio/AnimationUtil.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

ENGINE_DEFINE_COMPONENT(BoomerTimerController) {
    b.Field("life_time", &BoomerTimerController::life_time);
    b.Field("explodeRange", &BoomerTimerController::explodeRange);
}

void BoomerTimerController::Init() {
    life_time = boomer::ExValue(*this, "BoomerTimerController", "LifeTime", life_time);
    ANI_SHOW = "Show01";
    ANI_IDLE = "Forward01";
    ANI_ATTACK = "Explode01";
    ANI_INJURED = "Damage01";
    ANI_DEAD = "Death01";
    ANI_RUN = "Forward01";
    EnemyController::Init();
    explodeRange = boomer::ExValue(*this, "BoomerTimerController", "explodeRange", explodeRange);

    head_ori = boomer::Part(*this, "Zombie_Little_Cook_Head", "head_ori not found!");
    body_ori = boomer::Part(*this, "Zombie_Little_Cook_Body", "body_ori not founded!");
    head_broken = boomer::Part(*this, "Zombie_Little_Cook_Head_Break", "head_broken not founded!");
    if (head_broken) head_broken->SetActive(false);
    platter = boomer::Part(*this, "Serving_platter", "Serving_platter not founded!");
    const std::vector<std::string>& accessory = Accessory();
    if (accessory.size() > 0) body_eff_template = accessory[0];

    SetState(SHOW_STATE);
}

void BoomerTimerController::Dologic(float deltaTime) {
    // Two phases: until is_bombed is set the time adds up, afterwards the other branch asks for
    // the shoot state again whenever a living boomer has dropped out of it.
    if (!is_bombed) {
        // On through freezes and cut-scenes: the burst waits only for the attack logic to run.
        cur_time += deltaTime;
        // With life_time 5 and frames of 0.5 s the tenth frame gets here. The return keeps the
        // base logic from choosing another state in that same frame.
        if (cur_time >= life_time) {
            is_bombed = true;
            SetState(SHOOT_STATE);
            return;
        }
    } else if (!IsDead() && CurrentStateType() != EnemyStateType::Shoot && CurrentStateType() != EnemyStateType::Frozen) {
        // A freeze (or a rail) stopped the burst after the time ran out: let go, it goes straight
        // back to it instead of walking on with no count left.
        SetState(SHOOT_STATE);
        return;
    }
    // Still runs while counting, during the explosion clip, when frozen and after death.
    EnemyController::Dologic(deltaTime);
}

void BoomerTimerController::Fire() {
    ANI_CUR_ATTACK = ANI_ATTACK = "Explode01";
    AnimationUtil::CrossAnimate(game_object, ANI_CUR_ATTACK, engine::WrapMode::ClampForever);
}

void BoomerTimerController::FireUpdate(float) {
    AlwaysLookAtTarget();
    if (AnimationUtil::IsAnimationPlayedPercentage(game_object, ANI_CUR_ATTACK, BoomerController::kBurstAt)) CheckHit();
}

void BoomerTimerController::CheckHit() {
    if (exploded_ || EnemyController::IsDead()) return;
    exploded_ = true;
    // Covers a burst that began before the count was full: Dologic stops counting, and its other
    // branch stays shut because IsDead() is true through exploded_.
    is_bombed = true;
    boomer::HurtAround(*this, explodeRange);
    OnBoom();
    SetState(DEAD_STATE);
    boomer::ShowBlast(*this);
}

void BoomerTimerController::OnBoom() {
    DropColliders();
    StartCoroutine(RemoveOnTime(BoomerController::kBoomRemoveDelay));
}

void BoomerTimerController::OnDead(float damage, WeaponController* weapon, ObjectController* controller,
                                   const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    if (EnemyController::IsDead() || exploded_) return;
    ANI_DEAD = "Death01";
    EnemyController::OnDead(damage, weapon, controller, hit_point, hit_normal);
    // Only a frozen body shatters; there is no head break for this kind.
    if (is_ice_dead) OnIceBodyCrash();
    DropColliders();
    StartCoroutine(RemoveOnTime(BoomerController::kRemoveDelay));
    if (engine::GameObject* g = platter.Get()) g->SetActive(false);
    // Ends the count, so that a boomer killed early does not enter the attack when its time would
    // have run out.
    is_bombed = true;
}

bool BoomerTimerController::OnChaisawSpecialHit(float, WeaponController*, ObjectController*, const engine::Vector3&,
                                                const engine::Vector3&) {
    return false;
}
