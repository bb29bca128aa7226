/*
 * Chooses the zombie's clips and carries out its bite and its death. Init fixes the run and fence
 * clips, looks up the body parts by path and enters the first state. From then on Fire, OnHit and
 * OnDead each draw a clip into the matching ANI_ field before the code that plays it runs.
 * CheckHit is separate from Fire and tests the head's bounds at the moment it is called.
 */
#include "enemies/ZombieController.h"

#include "audio/AnimationUtil.h"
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
#include "scene/missions/MissionController.h"

ENGINE_DEFINE_COMPONENT(ZombieController) { b.Field("speed_up_ratio", &ZombieController::speed_up_ratio); }

namespace {

constexpr const char* kHeadBone = "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head/Bip01 Head";

// Either the day type or the current mission can mark a tutorial. Without a scene the answer is
// false, so Init picks SHOW_STATE.
bool InTutorial(const GameSceneController* scene) {
    if (!scene) return false;
    if (scene->mission_day_type == MissionDayType::Tutorial) return true;
    return scene->mission_controller && scene->mission_controller->mission_type == MissionType::Tutorial;
}

// Compares bounding volumes, not exact shapes, so a near miss can count as a touch. A candidate
// without an active, enabled collider cannot be bitten.
bool Touches(const engine::Bounds& bite, ObjectController* candidate) {
    if (!candidate || !engine::Handle<ObjectController>(candidate)) return false;
    auto* collider = candidate->GetComponent<engine::Collider>();
    return collider && collider->IsActiveAndEnabled() && bite.Intersects(collider->GetBounds());
}

} // namespace

// Virtual, so a subclass can replace the draw and with it every clip choice below.
int ZombieController::ClipDraw() const { return engine::Random::Range(0, 100); }

void ZombieController::Init() {
    ANI_IDLE = "Idle01";
    ANI_ATTACK = "Attack01";
    ANI_INJURED = "Damage01";
    ANI_DEAD = "Death01";
    ANI_RAIL = "weilan01";
    ANI_PERCEIVE = "TurnRound01";
    EnemyController::Init();

    ReadExValue("ZombieController", "speedUpRatio", speed_up_ratio);

    // Has to follow both the base Init and the ratio read: a fast pick multiplies
    // enemy_data.move_speed by speed_up_ratio and hands the result to nav_pather.
    RandomRunAnimation();
    RandomRailAnimation();
    is_rail_enable = true;

    // A missing part is logged and left null, and Init goes on; later users must test the handle,
    // as CheckHit does for the head.
    auto part = [this](const char* path, const char* missing) {
        engine::GameObject* g = Find(path);
        if (!g) engine::Log::Error(missing);
        return g;
    };
    engine::GameObject* head_bone = part(kHeadBone, "attack collider not founded!");
    attackCollider = head_bone ? head_bone->GetComponent<engine::Collider>() : nullptr;
    if (head_bone && !attackCollider) engine::Log::Error("attack collider not founded!");
    head_ori = part("Zombie_Normal_H_Head", "head_ori not founded!");
    neck_ori = part("Zombie_Normal_H_Neck", "neck_ori not founded!");
    // Neck and broken head start hidden, while the intact head and the body are left as they are.
    if (neck_ori) neck_ori->SetActive(false);
    body_ori = part("Zombie_Normal_H_Body", "body_ori not founded!");
    head_broken = part("Zombie_Broken_Normal_Head01", "head_broken not founded!");
    if (head_broken) head_broken->SetActive(false);

    const std::vector<std::string>& accessory = Accessory();
    // The order of the accessories matters: first the body effect, then the broken head's. A short
    // list leaves the remaining template unchanged.
    if (accessory.size() > 0) body_eff_template = accessory[0];
    if (accessory.size() > 1) head_broken_eff_template = accessory[1];

    SetState(InTutorial(GameSceneController::Instance()) ? IDLE_STATE : SHOW_STATE);
}

// The draw modulo 5 gives each run 20 chances in 100. A draw of 73 gives 3, so ani_run04 and the
// raised speed: move speed 2 with ratio 1.5 becomes 3. Picks 0 to 2 leave the agent's speed alone.
void ZombieController::RandomRunAnimation() {
    const std::string* runs[] = {&ani_run01, &ani_run02, &ani_run03, &ani_run04, &ani_run05};
    const int pick = ClipDraw() % 5;
    ANI_RUN = *runs[pick];
    if (pick >= 3 && nav_pather) nav_pather->SetSpeed(enemy_data.move_speed * speed_up_ratio);
}

void ZombieController::RandomRailAnimation() { ANI_RAIL = ClipDraw() % 2 == 0 ? ani_rail01 : ani_rail02; }

// Of the draws 0 to 99, 34 leave remainder 0 and 33 each leave 1 and 2, so the first clip is very
// slightly favoured.
void ZombieController::RandomAttackAnimation() {
    const std::string* attacks[] = {&ani_attack01, &ani_attack02, &ani_attack03};
    // The attack state waits on ANI_ATTACK and the after-attack state on the current clip:
    // both follow the choice.
    ANI_CUR_ATTACK = ANI_ATTACK = *attacks[ClipDraw() % 3];
}

void ZombieController::ResetInjureAni() {
    // The table starts with ani_injure02, so that is the clip for remainder 0, for example a draw
    // of 42.
    const std::string* injuries[] = {&ani_injure02, &ani_injure01, &ani_injure03};
    ANI_INJURED = *injuries[ClipDraw() % 3];
}

void ZombieController::Fire() {
    RandomAttackAnimation();
    // ClampForever holds the last pose when the clip ends, until another clip takes over.
    AnimationUtil::CrossAnimate(game_object, ANI_CUR_ATTACK, engine::WrapMode::ClampForever);
}

void ZombieController::CheckHit() {
    GameSceneController* scene = GameSceneController::Instance();
    engine::Collider* head = attackCollider.Get();
    if (!scene || !head || !head->IsActiveAndEnabled()) return;
    // Read once, so every candidate is tested against the same head position.
    const engine::Bounds bite = head->GetBounds();
    // Each handle is resolved again at its turn, so a victim that an earlier hit removed is
    // skipped. The bite carries no weapon, so OnHit must accept null there.
    for (auto& victim : Opponents([&](ObjectController* c) { return Touches(bite, c); }))
        if (ObjectController* v = victim.Get())
            v->OnHit(enemy_data.damage_val, nullptr, this, v->centroid(), engine::Vector3(0, 1, 0));
}

void ZombieController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                             const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    // Drawn before the base call, so that a hurt reaction started there uses the new clip.
    ResetInjureAni();
    EnemyController::OnHit(damage, weapon, controller, hit_point, hit_normal);
}

void ZombieController::OnDead(float damage, WeaponController* weapon, ObjectController* controller,
                              const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    // A second call would draw another death clip and start the break-up again.
    if (dead_) return;
    // Chosen before the base work, which enters the Dead state and starts the clip.
    const std::string* deaths[] = {&ani_dead01, &ani_dead02, &ani_dead03, &ani_dead04};
    // Four clips divide 100 evenly, 25 draws each; a draw of 42 gives 2, so ani_dead03.
    ANI_DEAD = *deaths[ClipDraw() % 4];
    EnemyController::OnDead(damage, weapon, controller, hit_point, hit_normal);

    BreakApartAndRemove(hit_point, hit_normal, kRemoveDelay);
}
