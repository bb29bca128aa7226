/*
 * Runs teammates' skills and carries out what their skill states ask for. A cast goes from
 * ConjureSkill to OnSkillConjure, which looks up the owner's state by the skill's Name and sets it
 * as the fire state. The functions in coop_skill summon guardians and throw grenades, and they
 * share the owner's cur_guardian_obj, which holds one guardian at a time. Skills and guardians
 * refer to each other, so the skill's destructor clears the link in those guardians that still
 * point to it. RegisterSkillCoopControllers has to run before replicas can be made by name.
 */
#include "player/avatars/SkillCoopControllers.h"

#include <memory>

#include "data/SkillData.h"
#include "enemies/WoodBoxController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "player/EnemyActor.h"
#include "player/avatars/GuardianForceController.h"
#include "player/avatars/PlayerCoopController.h"
#include "scene/GameSceneController.h"
#include "weapons/ProjectileController.h"

using engine::Vector3;

namespace {
// The type test must come before the cast, since static_cast checks nothing at run time. A null
// owner or one of another class gives null.
PlayerCoopController* TeammateOf(ObjectController* owner) {
    return owner && owner->GetType().IsA(PlayerCoopController::StaticType()) ? static_cast<PlayerCoopController*>(owner)
                                                                              : nullptr;
}

// Squared length, which saves the square root when it is compared with a squared range.
float Sqr(const Vector3& v) { return glm::dot(v, v); }
} // namespace

// Base ---------------------------------------------------------------------------------------

SkillCoopController::~SkillCoopController() {
    // A guardian standing on its own outlives its teammate's skills: it keeps the record only.
    for (const auto& h : guardians_)
        if (GuardianForceController* g = h.Get(); g && g->m_skill == this) g->m_skill = nullptr;
}

void SkillCoopController::Init(SkillData* data, ObjectController* owner) {
    // The base stores the record first. An owner of the wrong class leaves owner_ empty, and later
    // casts then change no state.
    SkillController::Init(data, owner);
    owner_ = TeammateOf(owner);
}

bool SkillCoopController::ConjureSkill() {
    // A virtual call, so a kind's own override runs. The result is true even when there is no
    // owner and nothing happened.
    OnSkillConjure();
    return true;
}

void SkillCoopController::OnSkillConjure() {
    PlayerCoopController* owner = Owner();
    if (!owner) return;
    // An owner without a state for this name keeps its current fire state.
    if (PlayerState* state = owner->CoopSkillState(Name())) owner->SetFireState(state);
}

void SkillCoopController::AddGuardian(GuardianForceController* guardian) {
    // Handles of guardians that are gone are dropped first, so the list does not grow with
    // repeated casts. Adding a guardian twice does no harm: the destructor finds its link already
    // cleared the second time.
    std::erase_if(guardians_, [](const auto& h) { return !h; });
    guardians_.push_back(guardian);
}

// Kinds --------------------------------------------------------------------------------------

void SkillWhirlwinCoopController::Init(SkillData* data, ObjectController* owner) {
    SkillCoopController::Init(data, owner);
    // A wrong owner is only logged; CheckSkillHit later returns early for it.
    if (!Owner()) engine::Log::Error("SkillWhirlwinCoopController owner error.");
    damage_val = 0;
    engine::Log::Info("SkillWhirlwinCoopController damage_val:", damage_val);
}

void SkillWhirlwinCoopController::OnSkilllogic(float deltaTime) {
    cur_whirlwind_time += deltaTime;
    // Setting the timer to 0 drops the overshoot. With frequency_val 0.5 and steps of 0.2, the
    // tick comes on the third step at 0.6, and the extra 0.1 is lost. One call gives at most one
    // tick, however long the step.
    if (skill_data && cur_whirlwind_time >= skill_data->frequency_val) {
        cur_whirlwind_time = 0;
        CheckSkillHit();
    }
}

void SkillWhirlwinCoopController::CheckSkillHit() {
    GameSceneController* scene = GameSceneController::Instance();
    PlayerCoopController* human = Owner();
    // Without scene, teammate or record there is no range or centre to test, so the tick does
    // nothing.
    if (!scene || !human || !skill_data) return;
    const float range = skill_data->range_val;
    const Vector3 me = human->centroid();
    // A copy: a hit may change the registry.
    std::vector<EnemyActor*> enemies;
    for (const auto& [id, e] : scene->Enemy_Set)
        if (e) enemies.push_back(e);
    for (EnemyActor* e : enemies) {
        const Vector3 c = e->centroid();
        // The distance runs from centroid to centroid and must be less than the range; an enemy
        // exactly at the range is missed. Walls do not protect enemies, unlike the boxes below.
        if (glm::length(c - me) < range) e->OnHit(damage_val, nullptr, human, c, Vector3(0, -1, 0));
    }
    // The list is copied because a hit may remove a box from it. The copies are handles, so a box
    // that is gone by its turn reads as null and is skipped.
    std::vector<engine::Handle<engine::GameObject>> boxes = scene->wood_box_list;
    for (const auto& h : boxes) {
        auto* box = h ? h->GetComponent<WoodBoxController>() : nullptr;
        if (!box) continue;
        const Vector3 c = box->centroid();
        // The cheap distance test comes first, so the block check is made just for boxes in range.
        // With a range of 3, the squared distance must be below 9.
        if (Sqr(c - me) < range * range && !GameSceneController::CheckBlockBetween(me, c))
            box->OnHit(0, nullptr, human, c, me - c);
    }
}

void SkillScarecrowCoopController::Init(SkillData* data, ObjectController* owner) {
    SkillCoopController::Init(data, owner);
}

void SkillGrenadeCoopController::Init(SkillData* data, ObjectController* owner) {
    SkillCoopController::Init(data, owner);
    if (!Owner()) engine::Log::Error("SkillGrenadeCoopController owner error.");
}

void SkillGrenadeCoopController::OnSkillConjure() {
    SkillCoopController::OnSkillConjure();
    engine::Log::Info("swat OnSkillConjure");
}

void SkillEnchantCoopController::Init(SkillData* data, ObjectController* owner) {
    SkillCoopController::Init(data, owner);
    if (!Owner()) engine::Log::Error("SkillEnchantCoopController owner error.");
}

// The keys equal the Name() of the class they make, and the same name finds the owner's skill
// state on a cast. A name changed in one place must be changed in the other.
void RegisterSkillCoopControllers() {
    SkillController::RegisterCoop("Whirlwind", [] { return std::make_unique<SkillWhirlwinCoopController>(); });
    SkillController::RegisterCoop("Scarecrow", [] { return std::make_unique<SkillScarecrowCoopController>(); });
    SkillController::RegisterCoop("Grenade", [] { return std::make_unique<SkillGrenadeCoopController>(); });
    SkillController::RegisterCoop("BaseballRobot", [] { return std::make_unique<SkillBaseballRobotCoopController>(); });
    SkillController::RegisterCoop("Enchant", [] { return std::make_unique<SkillEnchantCoopController>(); });
}

// The states' side ---------------------------------------------------------------------------

namespace coop_skill {

engine::GameObject* SummonGuardian(PlayerController& owner, const std::string& guardian_template, SkillController* skill,
                                   const Vector3& local_position, float yaw_degrees, bool keep_parented) {
    // The old guardian is let go before the new one is made, so a failed creation leaves the owner
    // with none. The reference is cleared at once, while the object takes its leave in its own
    // coroutine.
    if (engine::GameObject* old = owner.cur_guardian_obj.Get()) {
        owner.cur_guardian_obj = nullptr;
        if (auto* g = old->GetComponent<GuardianForceController>()) g->StartCoroutine(g->RemoveOnTime(0.1f));
    }
    engine::World* world = owner.game_object->GetWorld();
    engine::GameObject* obj =
        guardian_template.empty() ? nullptr
                                  : world->Instantiate(guardian_template, owner.transform->Position(), owner.transform->Rotation());
    // Reached for an empty template name as well as for one the world cannot create.
    if (!obj) {
        engine::Log::Error("cannot create ", guardian_template);
        return nullptr;
    }
    // Parenting comes first so that position and angle count in the owner's frame. An upright
    // owner facing 90 degrees with a yaw of 30 gives a guardian facing 120 in the world.
    obj->transform->SetParent(owner.transform, true);
    obj->transform->SetLocalPosition(local_position);
    obj->transform->SetLocalEulerAngles(Vector3(0, yaw_degrees, 0));
    // Has to follow the placement: the true argument keeps the world pose, so the guardian stays
    // where it was put when the owner walks on.
    if (!keep_parented) obj->transform->SetParent(nullptr, true);
    owner.cur_guardian_obj = obj;
    // An object without this component is still placed, recorded and returned, but gets no skill.
    if (auto* g = obj->GetComponent<GuardianForceController>()) g->SetSkillController(skill, &owner);
    return obj;
}

engine::GameObject* SummonRobot(PlayerController& owner, const std::string& robot_template, SkillController* skill) {
    return SummonGuardian(owner, robot_template, skill, Vector3(0.2f, 0, 0.5f), 30, false);
}

engine::GameObject* SummonScarecrow(PlayerController& owner, const std::string& scarecrow_template,
                                    SkillController* skill) {
    return SummonGuardian(owner, scarecrow_template, skill, Vector3(0), 180, true);
}

void ActivateRobot(PlayerController& owner) {
    // Does nothing when the guardian has gone or is of another kind, so a late clip end is
    // harmless.
    if (engine::GameObject* obj = owner.cur_guardian_obj.Get())
        if (auto* robot = obj->GetComponent<BaseballRobotController>()) robot->ActiveRobot();
}

void ReleaseGuardian(PlayerController& owner) {
    engine::GameObject* obj = owner.cur_guardian_obj.Get();
    // The parent test limits this to a guardian still carried by this owner; one already standing
    // free is left alone.
    if (obj && obj->transform->Parent() == owner.transform) obj->transform->SetParent(nullptr, true);
}

Vector3 GrenadeVelocity(float gravity_y, const Vector3& forward) {
    // Five sixths of a second back to the hand's height.
    constexpr float t = 0.8333333f;
    // Solves v * t + gravity_y * t * t / 2 = 0 for v, the 0 being the height difference. With
    // gravity_y -12, v is 6 * 0.8333 = 5, so forward (0, 0, 1) gives (0, 5, 12), and the grenade
    // covers about 10 units before it is back at its start height. gravity_y must be negative for
    // an upward throw.
    const float v = (gravity_y * -0.5f * t * t + 0) / t;
    return Vector3(0, 1, 0) * v + forward * 12.0f;
}

engine::GameObject* ThrowGrenade(PlayerController& owner, engine::Transform* right_hand,
                                 const std::string& grenade_template, const SkillController* skill) {
    // Tested before anything is created, because the explosion radius comes from the record.
    if (!skill || !skill->skill_data) {
        engine::Log::Error("SpawnGrenade: no grenade skill");
        return nullptr;
    }
    const Vector3 velocity = GrenadeVelocity(engine::Physics::Gravity().y, owner.transform->Forward());
    // Without a hand transform the throw starts at the body's centroid.
    const Vector3 at = right_hand ? right_hand->Position() : owner.centroid();
    engine::World* world = owner.game_object->GetWorld();
    engine::GameObject* grenade =
        grenade_template.empty() ? nullptr
                                 : world->Instantiate(grenade_template, at, engine::Quat::LookRotation(glm::normalize(velocity)));
    auto* projectile = grenade ? grenade->GetComponent<ProjectileController>() : nullptr;
    if (!projectile) {
        engine::Log::Error("SpawnGrenade: no grenade in ", grenade_template);
        // A template without a projectile returns its object with no launch values set, so a
        // result that is not null does not prove a working throw.
        return grenade;
    }
    // Both fields take the full velocity, so launch_dir is not of unit length here.
    projectile->launch_dir = velocity;
    projectile->launch_speed = velocity;
    projectile->explode_radius = skill->skill_data->range_val;
    projectile->damage = 0;
    projectile->object_controller = &owner;
    return grenade;
}

} // namespace coop_skill
