/*
 * Flies an enemy by adding direction times speed to its position each frame, and lets it rush at
 * its target and bite. DoSpecialCatching loads the rush, and FindPath flies straight at a visible
 * target or along waypoints to a hidden one. With a clear view and a loaded rush it enters
 * RUSH_STATE, where CrowRushState calls DoRush until the crow attacks or goes back to catching.
 * Both kinds of flight share move_dir and lastTarget. Init must come first, as it adds RUSH_STATE
 * and sets up the waypoints.
 */
#include "enemies/CrowController.h"

#include "audio/AnimationUtil.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"

ENGINE_DEFINE_COMPONENT(CrowController) {
    b.Field("rush_speed", &CrowController::rush_speed);
}

namespace {

constexpr const char* kBeak = "Root/Dummy_Head/Bone_Mouth01";
// What blocks the crow's view: walls, transparent ones included, and floors. Actors are not in the
// mask, so they do not hide the target.
constexpr int kBlockMask = PhysicsLayer::Mask(PhysicsLayer::TRANSPARENT_WALL, PhysicsLayer::WALL, PhysicsLayer::FLOOR,
                                              PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);

float Now() { return static_cast<float>(engine::Time::ScaledTime()); }

bool Touches(const engine::Bounds& beak, ObjectController* candidate) {
    if (!candidate) return false;
    auto* collider = candidate->GetComponent<engine::Collider>();
    return collider && collider->IsActiveAndEnabled() && beak.Intersects(collider->GetBounds());
}

} // namespace

void CrowRushState::OnEnterState() {
    // The cast is unchecked, so this state may only belong to a CrowController.
    if (!crow) crow = static_cast<CrowController*>(m_enemy);
}

void CrowRushState::DoStateLogic(float deltaTime) {
    if (!crow) crow = static_cast<CrowController*>(m_enemy);
    // Started only when it is not playing yet; a cross-fade every frame would keep restarting the
    // clip.
    if (!AnimationUtil::IsPlayingAnimation(crow->game_object, crow->ANI_RUSH))
        AnimationUtil::CrossAnimate(crow->game_object, crow->ANI_RUSH, engine::WrapMode::Loop);
    crow->DoRush(deltaTime);
}

void CrowController::SetEnemyData(const EnemyData& data) {
    // Comes first, so that the extra value is read from the new data.
    EnemyController::SetEnemyData(data);
    ReadExValue("CrowController", "rushSpeed", rush_speed);
}

void CrowController::Init() {
    ANI_IDLE = "Fly01";
    ANI_ATTACK = "Attack02";
    ANI_CUR_ATTACK = "Attack02";
    ANI_INJURED = "Damage01";
    ANI_DEAD = "Death01";
    ANI_RUN = "Fly01";
    EnemyController::Init();
    RUSH_STATE = AddState(EnemyStateType::Crow_Rush);

    GameSceneController* scene = GameSceneController::Instance();
    if (scene) path_find.InitPath(scene->way_points);
    engine::GameObject* first = scene && !scene->way_points.empty() ? scene->way_points[0].Get() : nullptr;
    if (first) {
        // The first waypoint sets the flying height for the whole scene; DoSpecialCatching loads
        // the rush only close to it.
        catching_height = first->transform->Position().y;
    } else {
        catching_height = transform->Position().y;
        engine::Log::Error("CrowController: no crow waypoint in the scene, flying at its own height ", catching_height);
    }

    engine::GameObject* beak = Find(kBeak);
    attackCollider = beak ? beak->GetComponent<engine::Collider>() : nullptr;
    if (!attackCollider) engine::Log::Error("attack collider not founded!");
}

void CrowController::CheckTargetPlayer() {
    if (!target_player) {
        const float now = Now();
        // Limits the search to one per check_target_rate seconds. A check_target_time of 0 means
        // no search so far and lets the first one through at once.
        if (now - check_target_time >= check_target_rate || check_target_time == 0) {
            check_target_time = now;
            FindTargetPlayer();
        }
    }
    // Without a target move_target keeps its old value, which is why the path methods test both.
    if (ObjectController* target = target_player.Get()) move_target = target->transform;
}

engine::Vector3 CrowController::AimAbove() const {
    ObjectController* target = target_player.Get();
    // With no target this is the crow's own position, and AimAt then leaves the direction alone.
    return target ? target->transform->Position() + engine::Vector3(0, 1, 0) : transform->Position();
}

bool CrowController::SightBlocked(const engine::Vector3& point) const {
    const engine::Vector3 from = transform->Position();
    const float d = glm::distance(from, point);
    // The ray ends at the point, so a wall behind it does not count. At zero distance there is no
    // direction to cast along and the view is clear.
    return d > 0 && engine::Physics::Raycast(from, point - from, d, kBlockMask);
}

void CrowController::AimAt(const engine::Vector3& point) {
    lastTarget = point;
    const engine::Vector3 d = point - transform->Position();
    // Already at the point: the old move_dir stays, since normalizing a zero vector gives no
    // usable direction.
    if (glm::dot(d, d) <= 1e-12f) return;
    transform->LookAt(point);
    move_dir = glm::normalize(d);
}

void CrowController::DoSpecialCatching(float deltaTime) {
    // Time adds up only near the flying height. Leaving the band pauses the count without clearing
    // it, and a loaded rush stays ready until FindPath spends it.
    if (!could_rush && std::abs(transform->Position().y - catching_height) < kRushHeightBand) {
        rush_cd += deltaTime;
        if (rush_cd >= kRushCoolDown) {
            could_rush = true;
            rush_cd = 0;
        }
    }
    FindPath();
    // Moves every frame along the last direction found, although FindPath takes a new aim only
    // once per kAimInterval.
    transform->SetPosition(transform->Position() + move_dir * enemy_data.move_speed * deltaTime);
}

void CrowController::FindPath() {
    if (!target_player || !move_target) {
        engine::Log::Warning("find path warning.");
        return;
    }
    const float now = Now();
    if (now - lastPathFindingTime <= kAimInterval) return;
    lastPathFindingTime = now;
    const engine::Vector3 above = AimAbove();
    // A zero lastTarget stands for no aim chosen yet.
    engine::Vector3 aim = lastTarget == engine::Vector3(0) ? above : lastTarget;
    // With the target hidden, the crow keeps its present aim while that can be seen and otherwise
    // turns to the next waypoint. If no waypoint is returned, the aim stays as it was.
    if (SightBlocked(above)) {
        const engine::Vector3 here = transform->Position();
        const engine::Vector3 goal = target_player->transform->Position();
        if (SightBlocked(aim))
            if (engine::Transform* next = path_find.GetNextWayPoint(here, goal)) aim = next->Position();
        const engine::Vector3 d = aim - here;
        // Closer than one unit counts as reached: the node is dropped and the next one taken, or
        // the crow would hover at this one.
        if (glm::dot(d, d) < 1) {
            path_find.PopNode();
            if (engine::Transform* next = path_find.GetNextWayPoint(here, goal)) aim = next->Position();
        }
    } else {
        aim = above;
        // The speed test also protects the division below.
        if (could_rush && rush_speed > 0) {
            SetState(RUSH_STATE);
            // Time to cover the present distance, for example 12 units at speed 8 give 1.5 s. It
            // is not renewed when the target moves away, so a rush cannot go on forever.
            rush_time = glm::distance(transform->Position(), target_player->transform->Position()) / rush_speed;
            rush_cur_time = 0;
            could_rush = false;
        }
    }
    AimAt(aim);
}

void CrowController::DoRush(float deltaTime) {
    rush_cur_time += deltaTime;
    // FindRushPath runs afterwards and may change the state once more; the step at the end is
    // still made at rush speed.
    if (rush_cur_time >= rush_time) SetState(CouldEnterAttackState() ? SHOOT_STATE : CATCHING_STATE);
    FindRushPath();
    transform->SetPosition(transform->Position() + move_dir * rush_speed * deltaTime);
}

void CrowController::FindRushPath() {
    if (!target_player || !move_target) {
        engine::Log::Warning("find path warning.");
        return;
    }
    const float now = Now();
    // View and attack range are tested once per interval, but the aim below is renewed every frame
    // so that the rush follows a moving target.
    if (now - lastRushPathTime > kAimInterval) {
        lastRushPathTime = now;
        if (SightBlocked(AimAbove())) SetState(CATCHING_STATE);
        else if (CouldEnterAttackState()) SetState(SHOOT_STATE);
    }
    AimAt(AimAbove());
}

// FireUpdate compares this with seconds, so it works as the time between bites: 2 means one bite
// every 2 s. Without a row it is 0 and every frame bites.
float CrowController::Frequency() const {
    const EnemyConfig* row = enemy_data.config.get();
    return row ? row->attack_frequency : 0;
}

void CrowController::Fire() {
    // Stopped first so that a clip held on its last pose by ClampForever starts over.
    AnimationUtil::Stop(game_object);
    AnimationUtil::PlayAnimate(game_object, ANI_ATTACK, engine::WrapMode::ClampForever);
    // The bite is tested as the clip starts, without waiting for a clip event.
    CheckHit();
}

void CrowController::FireUpdate(float deltaTime) {
    if (target_player) transform->LookAt(AimAbove());
    fire_interval += deltaTime;
    if (fire_interval < Frequency()) {
        OnAttackInterval();
    } else {
        fire_interval = 0;
        Fire();
    }
}

void CrowController::OnAttackInterval() {
    // Between bites the crow leaves the attack as soon as the clip has ended, even if the interval
    // is still running.
    if (AnimationUtil::AnimationEnds(game_object, ANI_ATTACK)) SetState(IDLE_STATE);
}

void CrowController::CheckHit() {
    GameSceneController* scene = GameSceneController::Instance();
    engine::Collider* beak = attackCollider.Get();
    if (!scene || !beak || !beak->IsActiveAndEnabled()) return;
    const engine::Bounds bounds = beak->GetBounds();
    // Gathered first: a bite may end a victim and change the tables.
    std::vector<engine::Handle<ObjectController>> bitten;
    for (auto& [user, player] : scene->Player_Set)
        if (Touches(bounds, player)) bitten.emplace_back(player);
    for (auto& [id, npc] : scene->NPC_Set)
        if (Touches(bounds, npc)) bitten.emplace_back(npc);
    for (auto& h : bitten)
        if (ObjectController* v = h.Get()) v->OnHit(enemy_data.damage_val, nullptr, this, v->centroid(), engine::Vector3(0));
}

void CrowController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                           const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    EnemyController::OnHit(damage, weapon, controller, hit_point, hit_normal);
    // Done for every hit that arrives, a killing one included.
    CreateInjuredBloodEff(hit_point, hit_normal);
}

void CrowController::OnDead(float damage, WeaponController* weapon, ObjectController* controller,
                            const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    if (dead_) return;
    EnemyController::OnDead(damage, weapon, controller, hit_point, hit_normal);
    // Shot down: the body falls and lands instead of floating.
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
    }
    // A trigger would let the body drop through the floor; as solid colliders they make it land.
    for (auto* collider : game_object->GetComponents<engine::Collider>()) collider->SetTrigger(false);
    StartCoroutine(RemoveOnTime(kRemoveDelay));
}
