/*
 * Runs the guardians that a skill places in the world as small state machines. Init makes the
 * states, enters Show and registers the guardian in the scene; Update drives Dologic, which runs
 * the current state's logic and then DetermineState, while SetState makes the exit and entry
 * calls. The robot picks an enemy in sight and throws balls at it until its life time ends; the
 * scarecrow draws hatred until hits break it, then blasts. Their numbers come from skill_record,
 * which SetSkillController fills. Both end through RemoveOnTime, and Unregister clears the scene
 * table and the enemies' hatred.
 */
#include "player/avatars/GuardianForceController.h"

#include <vector>

#include "audio/AnimationUtil.h"
#include "coop/ZNetConnection.h"
#include "data/GameData.h"
#include "data/SkillData.h"
#include "enemies/WoodBoxController.h"
#include "engine/anim/Animation.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "net/ZNetObject.h"
#include "player/EnemyActor.h"
#include "player/PhysicsLayer.h"
#include "player/PlayerController.h"
#include "player/SkillController.h"
#include "scene/GameSceneController.h"
#include "weapons/BaseballProjectile.h"

using engine::Vector3;
using engine::WrapMode;

ENGINE_DEFINE_COMPONENT(GuardianForceController) {}
ENGINE_DEFINE_COMPONENT(BaseballRobotController) { b.Field("baseball_ref", &BaseballRobotController::baseball_ref); }
ENGINE_DEFINE_COMPONENT(ScarecrowController) {
    b.Field("broken_eff_ref", &ScarecrowController::broken_eff_ref);
    // Invoke finds the blast by this text name. The pointer is to a virtual method, so on a
    // ScarecrowCoopController it runs that class's override.
    b.Method("OnScarecrowTriger", &ScarecrowController::OnScarecrowTriger);
}

namespace {
// Empty until SetCoopFactory fills it. Being a local static, it is built on first use and does not
// depend on the start-up order of other globals.
GuardianState::CoopFactory& CoopMaker() {
    static GuardianState::CoopFactory factory;
    return factory;
}

std::unique_ptr<GuardianState> MakeLocal(GuardianStateType type) {
    switch (type) {
    case GuardianStateType::Idle: return std::make_unique<GuardianIdleState>();
    case GuardianStateType::Injured: return std::make_unique<GuardianInjuredState>();
    case GuardianStateType::Dead: return std::make_unique<GuardianDeadState>();
    case GuardianStateType::Show: return std::make_unique<GuardianShowState>();
    case GuardianStateType::Fire: return std::make_unique<GuardianFireState>();
    default: return nullptr;
    }
}

float Sqr(const Vector3& v) { return glm::dot(v, v); }

// A copy, since a hit may take an enemy out of the registry.
std::vector<EnemyActor*> Enemies() {
    std::vector<EnemyActor*> out;
    if (GameSceneController* scene = GameSceneController::Instance())
        for (const auto& [id, e] : scene->Enemy_Set)
            if (e) out.push_back(e);
    return out;
}


engine::GameObject* Body(const GuardianState& s) { return s.m_guardian ? s.m_guardian->game_object : nullptr; }
} // namespace

std::string GuardianStateTypeName(GuardianStateType type) {
    // The order has to match the enum's values. A number outside the table is printed as itself,
    // so 9 gives "9".
    static const char* const names[] = {"None", "Idle", "Run", "Injured", "Dead", "Show", "Fire"};
    const int n = static_cast<int>(type);
    return n >= 0 && n < 7 ? names[n] : std::to_string(n);
}

// States -------------------------------------------------------------------------------------

void GuardianState::SetCoopFactory(CoopFactory factory) { CoopMaker() = std::move(factory); }

std::unique_ptr<GuardianState> GuardianState::Create(GuardianStateType type, GuardianForceController* guardian,
                                                     bool is_coop) {
    std::unique_ptr<GuardianState> state;
    // An unknown type still gives a working state: Run has no class, so it is logged and an Idle
    // object is built, yet state_type below keeps Run.
    const bool known = MakeLocal(type) != nullptr;
    if (!known) engine::Log::Error("Guardian state Create Error! Type:", GuardianStateTypeName(type));
    const GuardianStateType make = known ? type : GuardianStateType::Idle;
    if (is_coop && CoopMaker()) state = CoopMaker()(make);
    // Covers local guardians, a factory not yet installed and a factory that returns null.
    if (!state) state = MakeLocal(make);
    state->state_type = type;
    state->m_guardian = guardian;
    return state;
}

void GuardianIdleState::DoStateLogic(float) {
    engine::GameObject* body = Body(*this);
    if (!body || !body->GetComponent<engine::Animation>()) return;
    // Checked each time the logic runs, so the idle clip comes back after another state has
    // stopped all clips, and is not restarted while it plays.
    if (!AnimationUtil::IsPlayingAnimation(body, m_guardian->ANI_IDLE))
        AnimationUtil::CrossAnimate(body, m_guardian->ANI_IDLE, WrapMode::Loop);
}

void GuardianShowState::OnEnterState() {
    AnimationUtil::Stop(Body(*this));
    AnimationUtil::PlayAnimate(Body(*this), m_guardian->ANI_SHOW, WrapMode::ClampForever);
}

void GuardianShowState::DoStateLogic(float) {
    // The clip is clamped, so it stays on its last frame until this sees the end; leaving for Idle
    // then runs OnExitState and with it OnGuardianBirth.
    if (!AnimationUtil::AnimationEnds(Body(*this), m_guardian->ANI_SHOW)) return;
    AnimationUtil::Stop(Body(*this));
    m_guardian->SetState(m_guardian->IDLE_STATE);
}

void GuardianShowState::OnExitState() { m_guardian->OnGuardianBirth(); }

void GuardianInjuredState::OnEnterState() {
    AnimationUtil::Stop(Body(*this));
    AnimationUtil::PlayAnimate(Body(*this), m_guardian->ANI_INJURED, WrapMode::ClampForever);
}

void GuardianInjuredState::DoStateLogic(float) {
    if (!AnimationUtil::AnimationEnds(Body(*this), m_guardian->ANI_INJURED)) return;
    AnimationUtil::Stop(Body(*this));
    m_guardian->SetState(m_guardian->IDLE_STATE);
}

void GuardianDeadState::OnEnterState() {
    AnimationUtil::Stop(Body(*this));
    AnimationUtil::PlayAnimate(Body(*this), m_guardian->ANI_DEAD, WrapMode::ClampForever);
}

void GuardianFireState::DoStateLogic(float deltaTime) { m_guardian->FireUpdate(deltaTime); }

// Base ---------------------------------------------------------------------------------------

GuardianState* GuardianForceController::MakeState(GuardianStateType type) {
    // owned_states_ owns the states, and the pointers kept in members such as IDLE_STATE only
    // borrow them.
    owned_states_.push_back(GuardianState::Create(type, this, make_coop_states));
    return owned_states_.back().get();
}

void GuardianForceController::Register() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    guardian_id = scene->GuardianIndex();
    scene->GuardianForce_Set[guardian_id] = this;
    registered_ = true;
}

void GuardianForceController::Unregister() {
    // Runs even when the guardian is not registered, since an enemy may have entered it in its
    // hatred again after an earlier call.
    for (EnemyActor* e : Enemies()) e->RemoveTargetFromHateSet(this);
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && registered_) {
        auto it = scene->GuardianForce_Set.find(guardian_id);
        // Erases the entry only while it still points at this guardian, so another one under the
        // same id is left in place. RemoveOnTime, the scarecrow's blast and OnDestroy can all come
        // here; later calls find registered_ false and skip this part.
        if (it != scene->GuardianForce_Set.end() && it->second == this) scene->GuardianForce_Set.erase(it);
    }
    registered_ = false;
}

// The order counts: the states must exist before SetState, and a subclass must fill in its ANI_
// names beforehand, because entering Show plays its clip at once.
void GuardianForceController::Init() {
    IDLE_STATE = MakeState(GuardianStateType::Idle);
    INJURED_STATE = MakeState(GuardianStateType::Injured);
    SHOW_STATE = MakeState(GuardianStateType::Show);
    DEAD_STATE = MakeState(GuardianStateType::Dead);
    controller_type = ControllerType::GuardianForce;
    SetState(SHOW_STATE);
    Register();
}

void GuardianForceController::Update() { Dologic(engine::Time::DeltaTime()); }

// The registry and the hatred tables never keep a guardian that is gone, even one a late hit
// (the scarecrow's own blast) entered again after it left them.
void GuardianForceController::OnDestroy() { Unregister(); }

void GuardianForceController::Dologic(float deltaTime) {
    if (guardianState) guardianState->DoStateLogic(deltaTime);
    DetermineState();
}

void GuardianForceController::SetState(GuardianState* state) {
    if (!state) return;
    // Compared by type, not by pointer: asking for the current type again neither restarts the
    // clip nor repeats the entry and exit calls, which lets the robot's DetermineState ask on
    // every active frame.
    if (guardianState && guardianState->GetStateType() == state->GetStateType()) return;
    if (guardianState) guardianState->OnExitState();
    guardianState = state;
    guardianState->OnEnterState();
}

void GuardianForceController::OnGuardianRemove() { Unregister(); }

void GuardianForceController::SetSkillController(SkillController* skill, PlayerController* owner) {
    m_skill = skill;
    skill_record = skill ? skill->skill_data : nullptr;
    owner_controller = owner;
}

engine::Task GuardianForceController::RemoveOnTime(float time) {
    // The guardian leaves the tables on the next frame, but its object stays for time seconds
    // more: with 3, the broken scarecrow can still be seen for about 3 s after it stops being a
    // target.
    co_await engine::NextFrame();
    OnGuardianRemove();
    co_await engine::WaitSeconds(time);
    if (engine::World* world = game_object->GetWorld()) world->Destroy(game_object);
}

// Baseball robot -----------------------------------------------------------------------------

void BaseballRobotController::SetSkillController(SkillController* skill, PlayerController* owner) {
    // The base call fills skill_record, which the lines below read. The record's damage is spread
    // over the whole life: with damage 300, life 10 s and frequency 0.5 s a ball carries 300 / 10
    // * 0.5 = 15, so about 20 balls add up to 300.
    GuardianForceController::SetSkillController(skill, owner);
    const SkillData* r = skill_record;
    hp = r ? r->hp_capcity : 0;
    // A table with no life time throws nothing rather than dividing by zero.
    damage_val = r && r->life_time > 0 ? r->damage_val / r->life_time * r->frequency_val : 0;
    engine::Log::Info("BaseballRobotController damage_val:", damage_val);
}

void BaseballRobotController::Init() {
    ANI_IDLE = "Idle01";
    ANI_FIRE = "Skill_Mike_01_01_Attack01";
    ANI_SHOW = "Skill_Mike_01_01_Place01";
    // The shared Init is not used: the robot needs a Fire state and makes no Injured or Dead one.
    IDLE_STATE = MakeState(GuardianStateType::Idle);
    SHOOT_STATE = MakeState(GuardianStateType::Fire);
    SHOW_STATE = MakeState(GuardianStateType::Show);
    controller_type = ControllerType::GuardianForce;
    SetState(SHOW_STATE);
    Register();
    fire_ori = transform->Find("fire_ori");
}

void BaseballRobotController::Update() {
    // Before activation the placing clip plays on but nothing else runs.
    if (is_life_over || !skill_record || !is_active) return;
    const float dt = engine::Time::DeltaTime();
    const SkillData* r = skill_record;
    Dologic(dt);
    // 1 means a throw was made and the wait is running; after frequency_val seconds it returns to
    // 0 and FireUpdate may throw again. The wait goes on even while the robot is Idle.
    if (skill_use_state == 1) {
        cur_cd_time += dt;
        if (r && cur_cd_time >= r->frequency_val) {
            skill_use_state = 0;
            cur_cd_time = 0;
        }
    }
    cur_life_time += dt;
    if (r && cur_life_time >= r->life_time) {
        // Set before the removal starts, so Update returns at its top from now on and RemoveOnTime
        // is started once.
        is_life_over = true;
        engine::Log::Warning("life over.");
        StartCoroutine(RemoveOnTime(0.1f));
    }
}

void BaseballRobotController::DetermineState() {
    if (!is_active) return;
    // Also reached while Show is current, so the first active frame leaves Show for Idle or Fire
    // without waiting for the placing clip's end.
    CheckTargetPlayer();
    if (!target_player) {
        SetState(IDLE_STATE);
        return;
    }
    SetState(CouldEnterAttackState() ? SHOOT_STATE : IDLE_STATE);
}

void BaseballRobotController::OnGuardianBirth() { engine::Log::Info("BaseballRobotController OnGuardianBirth..."); }

void BaseballRobotController::CheckTargetPlayer() {
    const float now = static_cast<float>(engine::Time::ScaledTime());
    if (now - check_target_time < check_target_rate) return;
    check_target_time = now;
    if (ObjectController* t = target_player.Get()) {
        EnemyActor* enemy = EnemyActor::Of(t);
        // A living enemy that is not enchanted stays the target even when another comes closer; a
        // dead or enchanted one is dropped for a new search.
        if (!enemy || (!enemy->IsEnchant() && !enemy->IsDead())) return;
        target_player = nullptr;
    }
    FindTargetPlayerWithoutBlock();
}

void BaseballRobotController::FindTargetPlayerWithoutBlock() {
    float best = 9999;
    const Vector3 me = transform->Position();
    for (EnemyActor* e : Enemies()) {
        const float d = glm::length(e->transform->Position() - me);
        // The distance is tested first, so a ray is cast only for a possible new best. With a
        // clear enemy at 12, a blocked one at 5 and a clear one at 8, the choice goes to 12, then
        // 8.
        if (d < best && !IsBlocked(e->transform)) {
            target_player = e;
            best = d;
        }
    }
}

bool BaseballRobotController::IsBlocked(engine::Transform* target) const {
    // Both stand on the floor: a ray from foot to foot would lie in the floor's surface and
    // graze it, so it runs a little above.
    const Vector3 lift(0, kSightClearance, 0);
    const Vector3 from = transform->Position() + lift;
    const Vector3 to = target->Position() + lift;
    constexpr int mask =
        PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);
    const float d = glm::length(to - from);
    // The d > 0 test keeps a zero-length direction away from the ray; a target on the same spot
    // counts as in sight.
    return d > 0 && engine::Physics::Raycast(from, to - from, d, mask);
}

float BaseballRobotController::SqrDistanceFromPlayer() const {
    ObjectController* t = target_player.Get();
    return t ? Sqr(transform->Position() - t->transform->Position()) : 9999;
}

bool BaseballRobotController::CouldEnterAttackState() const {
    ObjectController* t = target_player.Get();
    const SkillData* r = skill_record;
    if (!t || !r) return false;
    // A target at exactly range_val can be attacked. The sight test here runs between the
    // centroids, not near the floor as in IsBlocked, so a chosen target can still leave the robot
    // Idle.
    return SqrDistanceFromPlayer() <= r->range_val * r->range_val &&
           !GameSceneController::CheckBlockBetween(centroid(), t->centroid());
}

void BaseballRobotController::FireUpdate(float) {
    ObjectController* t = target_player.Get();
    if (!t) return;
    // LookAt sets the facing anew each time, so the quarter turn after it does not add up.
    transform->LookAt(t->transform->Position());
    transform->Rotate(Vector3(0, 1, 0), 90, engine::Space::Self);
    if (skill_use_state == 0) {
        skill_use_state = 1;
        Fire();
    }
}

void BaseballRobotController::Fire() {
    ObjectController* t = target_player.Get();
    AnimationUtil::Stop(game_object);
    AnimationUtil::PlayAnimate(game_object, ANI_FIRE, WrapMode::Once);
    if (!t || baseball_ref.empty()) return;
    const Vector3 at = fire_ori ? fire_ori->Position() : centroid();
    engine::GameObject* ball = game_object->GetWorld()->Instantiate(baseball_ref, at, engine::Quaternion(1, 0, 0, 0));
    auto* projectile = ball ? ball->GetComponent<BaseballProjectile>() : nullptr;
    if (!projectile) {
        engine::Log::Error("BaseballRobotController: no baseball in ", baseball_ref);
        return;
    }
    const Vector3 dir = t->centroid() - at;
    // A target centred on the launch point gives no direction to normalize, so the ball is then
    // sent along +z.
    projectile->launch_dir = glm::length(dir) > 0 ? glm::normalize(dir) : Vector3(0, 0, 1);
    projectile->fly_speed = 30;
    projectile->life = 3;
    projectile->damage = damage_val;
    projectile->object_controller = this;
    projectile->weapon_controller = nullptr;
}

// Scarecrow ----------------------------------------------------------------------------------

void ScarecrowController::SetSkillController(SkillController* skill, PlayerController* owner) {
    GuardianForceController::SetSkillController(skill, owner);
    const SkillData* r = skill_record;
    hp = r ? r->hp_capcity : 0;
}

void ScarecrowController::Init() {
    ANI_IDLE = "Idle01";
    ANI_INJURED = "Damage01";
    ANI_DEAD = "Attack01";
    ANI_SHOW = "Place01";
    GuardianForceController::Init();
    if (GameData::Instance() && GameData::Instance()->cur_game_type == GamePlayType::Coop)
        znetObj = ZNetConnection::Connection();
}

void ScarecrowController::Update() {
    const float dt = engine::Time::DeltaTime();
    Dologic(dt);
    // Read after Dologic, so the frame on which Show ends already counts towards the next taunt.
    // The first taunt comes from OnGuardianBirth: with a frequency of 2 s they fall at about 0, 2
    // and 4 s.
    const GuardianStateType s = StateType();
    if (s == GuardianStateType::Show || s == GuardianStateType::Dead) return;
    cur_taunt_time += dt;
    const SkillData* r = skill_record;
    if (r && cur_taunt_time >= r->frequency_val) {
        cur_taunt_time = 0;
        TauntMonster();
    }
}

void ScarecrowController::OnGuardianBirth() {
    engine::Log::Info("ScarecrowController OnGuardianBirth...");
    TauntMonster();
}

void ScarecrowController::TauntMonster() {
    const SkillData* r = skill_record;
    if (!r) return;
    const Vector3 me = centroid();
    for (EnemyActor* e : Enemies())
        if (Sqr(e->centroid() - me) <= r->range_val * r->range_val) e->AddHateTarget(this, 1000);
}

void ScarecrowController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                                const Vector3& hit_point, const Vector3& hit_normal) {
    const GuardianStateType s = StateType();
    if (s == GuardianStateType::Show || s == GuardianStateType::Dead || s == GuardianStateType::None) return;
    // Counted even while it flinches, when SetState(INJURED_STATE) changes nothing: 100 points and
    // hits of 40 leave 60, 20 and then -20, which breaks it.
    hp -= damage;
    if (hp > 0) {
        SetState(INJURED_STATE);
        return;
    }
    OnDead(damage, weapon, controller, hit_point, hit_normal);
    SetState(DEAD_STATE);
    StartCoroutine(RemoveOnTime(3));
    Invoke("OnScarecrowTriger", 0.03f);
    if (!broken_eff_ref.empty())
        if (!game_object->GetWorld()->Instantiate(broken_eff_ref, transform->Position(), transform->Rotation()))
            engine::Log::Error("ScarecrowController: cannot create ", broken_eff_ref);
    if (znetObj && GameData::Instance() && GameData::Instance()->cur_game_type == GamePlayType::Coop) {
        NetDataObject o;
        o.PutUtfString("skillEvent", "ScarecrowTriger");
        BroadcastMessageRequest request(std::move(o));
        znetObj->Send(&request);
    }
}

void ScarecrowController::OnScarecrowTriger() {
    // Leaves the hatred tables before the hits; if a hit enters it again, OnDestroy clears it.
    Unregister();
    const SkillData* r = skill_record;
    const float damage = r ? r->damage_val : 0;
    const Vector3 me = centroid();
    for (EnemyActor* e : Enemies()) {
        const Vector3 c = e->centroid();
        // Strictly inside dmg_range and with nothing between the centroids; the last argument
        // points from the enemy back to the scarecrow.
        if (Sqr(c - me) < dmg_range * dmg_range && !GameSceneController::CheckBlockBetween(me, c))
            e->OnHit(damage, nullptr, this, c, me - c);
    }
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    // A copy, so a hit that changes the scene's list does not disturb this loop.
    std::vector<engine::Handle<engine::GameObject>> boxes = scene->wood_box_list;
    for (const auto& h : boxes) {
        auto* box = h ? h->GetComponent<WoodBoxController>() : nullptr;
        if (!box) continue;
        const Vector3 c = box->centroid();
        if (Sqr(c - me) < dmg_range * dmg_range && !GameSceneController::CheckBlockBetween(me, c))
            box->OnHit(damage, nullptr, this, c, me - c);
    }
}
