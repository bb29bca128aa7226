/*
 * Adapts the guardians to a teammate's side: they run the shared guardian logic with the coop
 * state classes, and their balls and blasts carry no damage. Init raises make_coop_states before
 * the states are made, and SetSkillController hands the guardian to the skill replica through
 * Follow. The robot keeps the base behaviour with its damage zeroed, while the scarecrow has its
 * own path: a hit or the owner's trigger leads to Break, which schedules OnScarecrowTriger.
 * RegisterGuardianCoopTypes must run before the first Init, or Create falls back to the local
 * state classes.
 */
#include "player/avatars/GuardianCoopControllers.h"

#include <memory>
#include <vector>

#include "data/SkillData.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "player/EnemyActor.h"
#include "player/avatars/SkillCoopControllers.h"
#include "scene/GameSceneController.h"

using engine::Vector3;

ENGINE_DEFINE_COMPONENT(GuardianForceCoopController) {}
ENGINE_DEFINE_COMPONENT(BaseballRobotCoopController) {}
ENGINE_DEFINE_COMPONENT(ScarecrowCoopController) {}

namespace {
float Sqr(const Vector3& v) { return glm::dot(v, v); }

// Lets a teammate's skill replica clear itself from the guardian when it goes first.
void Follow(SkillController* skill, GuardianForceController* guardian) {
    // The cast gives null for a skill that is not a replica, and for no skill at all; the guardian
    // is then linked to nothing.
    if (auto* coop = dynamic_cast<SkillCoopController*>(skill)) coop->AddGuardian(guardian);
}
} // namespace

void GuardianForceCoopController::Init() {
    // MakeState reads this flag, so it must be set before the base Init makes the states.
    make_coop_states = true;
    GuardianForceController::Init();
}

void GuardianForceCoopController::SetSkillController(SkillController* skill, PlayerController* owner) {
    GuardianForceController::SetSkillController(skill, owner);
    Follow(skill, this);
}

// Robot --------------------------------------------------------------------------------------

void BaseballRobotCoopController::Init() {
    make_coop_states = true;
    BaseballRobotController::Init();
}

void BaseballRobotCoopController::OnGuardianBirth() {
    engine::Log::Info("BaseballRobotCoopController OnGuardianBirth...");
}

void BaseballRobotCoopController::SetSkillController(SkillController* skill, PlayerController* owner) {
    BaseballRobotController::SetSkillController(skill, owner);
    // Has to follow the base call, which works out a damage per ball from the record.
    damage_val = 0;
    Follow(skill, this);
}

// Scarecrow ----------------------------------------------------------------------------------

void ScarecrowCoopController::Init() {
    // The names are repeated here because ScarecrowController::Init is passed over; they must be
    // set before the base Init, which enters Show and plays ANI_SHOW at once.
    ANI_IDLE = "Idle01";
    ANI_INJURED = "Damage01";
    ANI_DEAD = "Attack01";
    ANI_SHOW = "Place01";
    make_coop_states = true;
    // Never the local one's connection: a replica sends nothing.
    GuardianForceController::Init();
}

void ScarecrowCoopController::SetSkillController(SkillController* skill, PlayerController* owner) {
    ScarecrowController::SetSkillController(skill, owner);
    Follow(skill, this);
}

void ScarecrowCoopController::OnHit(float, WeaponController* weapon, ObjectController* controller,
                                    const Vector3& hit_point, const Vector3& hit_normal) {
    const GuardianStateType s = StateType();
    if (s == GuardianStateType::Show || s == GuardianStateType::Dead || s == GuardianStateType::None) return;
    // hp is not lowered here, so with 100 points any number of hits leaves 100 and only the
    // owner's trigger breaks it.
    if (hp > 0) {
        SetState(INJURED_STATE);
        return;
    }
    Break(weapon, controller, hit_point, hit_normal);
}

void ScarecrowCoopController::OnRemoteScarecrowTriger() {
    // A second trigger would blast twice.
    if (StateType() == GuardianStateType::Dead) return;
    Break(nullptr, nullptr, transform->Position(), Vector3(0, 1, 0));
}

void ScarecrowCoopController::Break(WeaponController* weapon, ObjectController* controller, const Vector3& hit_point,
                                    const Vector3& hit_normal) {
    OnDead(0, weapon, controller, hit_point, hit_normal);
    // From here on OnHit and OnRemoteScarecrowTriger return early, so the blast below is set off
    // once.
    SetState(DEAD_STATE);
    StartCoroutine(RemoveOnTime(3));
    Invoke("OnScarecrowTriger", 0.03f);
    if (!broken_eff_ref.empty())
        if (!game_object->GetWorld()->Instantiate(broken_eff_ref, transform->Position(), transform->Rotation()))
            engine::Log::Error("ScarecrowCoopController: cannot create ", broken_eff_ref);
}

void ScarecrowCoopController::OnScarecrowTriger() {
    Unregister();
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || !skill_record) return;
    const float range = skill_record->range_val;
    const Vector3 me = centroid();
    std::vector<EnemyActor*> enemies;
    for (const auto& [id, e] : scene->Enemy_Set)
        if (e) enemies.push_back(e);
    // Walks the copied pointers, since a hit may change Enemy_Set while the loop is still running.
    for (EnemyActor* e : enemies) {
        const Vector3 c = e->centroid();
        // With a range of 6 an enemy at 5.9 is reached (34.81 < 36) and one at exactly 6 is not;
        // comparing squares avoids a square root.
        if (Sqr(c - me) < range * range && !GameSceneController::CheckBlockBetween(me, c))
            e->OnHit(0, nullptr, this, c, me - c);
    }
    std::vector<engine::Handle<engine::GameObject>> boxes = scene->wood_box_list;
    for (const auto& h : boxes) {
        auto* box = h ? h->GetComponent<WoodBoxController>() : nullptr;
        if (!box) continue;
        const Vector3 c = box->centroid();
        if (Sqr(c - me) < range * range && !GameSceneController::CheckBlockBetween(me, c))
            box->OnHit(0, nullptr, this, c, me - c);
    }
}

// Types --------------------------------------------------------------------------------------

void RegisterGuardianCoopTypes() {
    (void)GuardianForceCoopController::StaticType();
    (void)BaseballRobotCoopController::StaticType();
    (void)ScarecrowCoopController::StaticType();
    GuardianState::SetCoopFactory([](GuardianStateType type) -> std::unique_ptr<GuardianState> {
        switch (type) {
        case GuardianStateType::Idle: return std::make_unique<GuardianIdleCoopState>();
        case GuardianStateType::Injured: return std::make_unique<GuardianInjuredCoopState>();
        case GuardianStateType::Dead: return std::make_unique<GuardianDeadCoopState>();
        case GuardianStateType::Show: return std::make_unique<GuardianShowCoopState>();
        case GuardianStateType::Fire: return std::make_unique<GuardianFireCoopState>();
        // Null makes GuardianState::Create fall back to the local class.
        default: return nullptr;
        }
    });
}
