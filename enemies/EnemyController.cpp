/*
 * Runs the common life of an enemy: each frame it fades hatred, lets the current state act and
 * picks the next state from the target and its distance. Hits raise the attacker's hatred, lower
 * the health in enemy_data and lead to the injured, frozen or dead state; hatred in turn decides
 * the target. hate_set holds the amounts and hate_order the same actors in order of arrival, so
 * both must change together. In coop the server chooses targets and converts enemies, and the
 * other peers follow its messages. Init builds the states, and SetState does nothing before that.
 */
#include "enemies/EnemyController.h"

#include <algorithm>
#include <cmath>

#include "audio/AnimationUtil.h"
#include "audio/ObjectPool.h"
#include "audio/ZAudioController.h"
#include "coop/ZNetConnection.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "enemies/navigation/EnemyRailController.h"
#include "engine/core/Random.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerController.h"
#include "player/PlayerState.h"
#include "player/ShooterGameCamera.h"
#include "player/avatars/GuardianForceController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "player/PhysicsLayer.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"
#include "ui/SceneZUIMeshSprite.h"
#include "ui/ZUIRect.h"
#include "weapons/IceGunController.h"

ENGINE_DEFINE_COMPONENT(EnemyController) {
    b.Field("is_boss", &EnemyController::is_boss);
    b.Field("check_target_rate", &EnemyController::check_target_rate);
    b.Field("head_broken_percent", &EnemyController::head_broken_percent);
    b.Field("body_broken_percent", &EnemyController::body_broken_percent);
    b.Field("hp_width", &EnemyController::hp_width);
    b.Field("hp_lerp_speed", &EnemyController::hp_lerp_speed);
    // The delayed calls further down pass CancelLimitMove, RepelOver and HideIceSkinBroken as
    // strings, so those names must stay equal to the ones bound here.
    b.Method("CancelLimitMove", &EnemyController::CancelLimitMove);
    b.Method("RepelOver", &EnemyController::RepelOver);
    b.Method("ShowNeckBloodEff", &EnemyController::ShowNeckBloodEff);
    b.Method("HideIceSkinBroken", &EnemyController::HideIceSkinBroken);
}

namespace {

// A squared distance that stands for having no target. Ranges have to stay at 99 or less for it to
// count as out of reach (99 * 99 = 9801).
constexpr float kNoTargetSqrDistance = 9999;
constexpr float kSearchReach = 9999;

const char* HitSound(const WeaponController* weapon) {
    if (!weapon) return nullptr;
    switch (weapon->GetWeaponType()) {
    case WeaponType::AssaultRifle:
    case WeaponType::ShotGun:
    case WeaponType::MachineGun:
    case WeaponType::Pistol: return "BulletHitBody01";
    case WeaponType::Baseball: return "BluntHitBody01";
    default: return nullptr;
    }
}

// Scaled time, so the target check, the injured wait and the health-bar slide slow down with the
// game, for instance while OnBossDead holds the scale at 0.3.
float Now() { return static_cast<float>(engine::Time::ScaledTime()); }

bool PlayerIsDead(const PlayerController* p) { return !p || p->FireStateType() == PlayerStateType::Dead; }

} // namespace

engine::Vector3 EnemyController::centroid() const { return transform->Position() + engine::Vector3(0, 1, 0); }

void EnemyController::Awake() { controller_type = ControllerType::Enemy; }

void EnemyController::Start() {
    controller_type = ControllerType::Enemy;
    // Fetched before Init, because the task Init starts goes straight to setting the speed when
    // the follower is already known.
    nav_pather = GetComponent<ControllerNavPath>();
    Init();
    if (GameData* profile = GameData::Instance(); profile && profile->cur_game_type == GamePlayType::Coop)
        znetObj = ZNetConnection::Connection();
    // An actor placed without the factory (a scene's dummy, a test's target) enters the table itself.
    GameSceneController* scene = GameSceneController::Instance();
    if (enemy_id < 0 && scene && !is_enchant) {
        enemy_id = scene->EnemyIndex();
        scene->Enemy_Set[enemy_id] = this;
    }
}

void EnemyController::Update() {
    const float dt = engine::Time::DeltaTime();
    if (dt != 0 && engine::Time::TimeScale() != 0) Dologic(dt);
}

void EnemyController::OnDestroy() {
    // The detached head and the burst body live outside the enemy's object.
    if (engine::World* world = game_object->GetWorld()) {
        if (engine::GameObject* g = body_eff.Get()) world->Destroy(g);
        if (engine::GameObject* g = head_broken.Get()) world->Destroy(g);
    }
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    // The entry goes only if it still points at this enemy; the id may have been given to another
    // one since, and that one must stay listed.
    for (auto* table : {&scene->Enemy_Set, &scene->Enemy_Enchant_Set}) {
        auto it = table->find(enemy_id);
        if (it != table->end() && it->second == this) table->erase(it);
    }
}

// owned_states_ keeps the state alive, and the returned pointer is a plain view of it. It stays
// valid while the list grows, because the list moves the owners and not the states.
EnemyState* EnemyController::AddState(EnemyStateType type) {
    owned_states_.push_back(EnemyState::Create(type, this));
    return owned_states_.back().get();
}

engine::GameObject* EnemyController::Find(const std::string& path) const {
    engine::Transform* t = transform->Find(path);
    return t ? t->game_object : nullptr;
}

// Builds the states first, then looks up the model parts. A kind whose model lacks a part gets an
// empty handle, which the methods using that part test for.
void EnemyController::Init() {
    SHOW_STATE = AddState(EnemyStateType::Show);
    IDLE_STATE = AddState(EnemyStateType::Idle);
    PATROL_STATE = AddState(EnemyStateType::Patrol);
    CATCHING_STATE = AddState(EnemyStateType::Catching);
    SHOOT_STATE = AddState(EnemyStateType::Shoot);
    PERCEIVE_STATE = AddState(EnemyStateType::Perceive);
    RAIL_STATE = AddState(EnemyStateType::Rail);
    INJURED_STATE = AddState(EnemyStateType::Injured);
    DEAD_STATE = AddState(EnemyStateType::Dead);
    AFTER_SHOOT_STATE = AddState(EnemyStateType::AfterShoot);
    CHAISAW_INJURED_STATE = AddState(EnemyStateType::ChaisawInjured);
    HALF_HP_STATE = AddState(EnemyStateType::HalfHp);
    FROZEN_STATE = AddState(EnemyStateType::Frozen);
    // SetState refuses to work without a current state, so the first one is assigned directly and
    // its OnEnterState does not run.
    enemyState = IDLE_STATE;
    check_with_block = false;

    auto hidden = [this](const char* path) {
        engine::GameObject* g = Find(path);
        if (g) g->SetActive(false);
        return engine::Handle<engine::GameObject>(g);
    };
    neck_blood_obj = Find("Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head/Bip01 Head/blood_baotou");
    enchant_buff_obj = Find("love_gun_buff");
    ice_skin_obj = hidden("Ice_Skin");
    ice_skin_broken_obj = hidden("Ice_Skin_Broken");
    ice_body_broken_obj = hidden("Ice_Body_Broken");
    autio_controller = GetComponent<ZAudioController>();
    StartCoroutine(WaitNavThenSetSpeed());
    ShowEnchantBuff(false);
}

engine::Task EnemyController::WaitNavThenSetSpeed() {
    if (!nav_pather) {
        // Looked for on the next frame, then whenever a component joins the object: the frame
        // the path follower is found is the one a search every frame would find it on.
        co_await engine::NextFrame();
        while (!(nav_pather = GetComponent<ControllerNavPath>())) co_await engine::WaitComponentAdded();
    }
    nav_pather->SetSpeed(enemy_data.move_speed);
}

// While is_play_cg is set, enemies other than bosses stand still. Otherwise hatred fades first,
// then the state acts, and after that the next state is chosen, so DetermineState already sees a
// switch made by the state itself.
void EnemyController::Dologic(float deltaTime) {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->is_play_cg && !IsBoss()) return;
    UpdataHateSet(deltaTime);
    if (enemyState) {
        enemyState->DoStateLogic(deltaTime);
        DetermineState();
    }
    if (is_hp_bar_inited) UpdateHpBar();
}

// A state that is not open is not replaced here; it ends through a direct SetState call. Railing
// wins over target and distance until the flag is cleared.
void EnemyController::DetermineState() {
    if (!enemyState || !enemyState->IsOpen()) return;
    if (is_railing) {
        SetState(RAIL_STATE);
        return;
    }
    DetermineNormalState();
}

// The target is refreshed first, since the attack test measures the distance to it. With
// attack_range 3 an enemy 2 away shoots, one 4 away goes on catching, and one without a target
// idles.
void EnemyController::DetermineNormalState() {
    CheckTargetPlayer();
    if (!target_player) SetState(IDLE_STATE);
    else if (CouldEnterAttackState()) SetState(SHOOT_STATE);
    else SetState(CATCHING_STATE);
}

// Compares kinds, not pointers: asking for the current kind does nothing, so DetermineState can
// ask every frame without restarting the state. The new state is in place before its OnEnterState
// runs, so code called from there sees it as current.
void EnemyController::SetState(EnemyState* state) {
    if (!enemyState || !state || enemyState->GetStateType() == state->GetStateType()) return;
    enemyState->OnExitState();
    enemyState = state;
    enemyState->OnEnterState();
}

void EnemyController::SetStateWithType(EnemyStateType type) {
    switch (type) {
    case EnemyStateType::Idle: SetState(IDLE_STATE); break;
    case EnemyStateType::Patrol: SetState(PATROL_STATE); break;
    case EnemyStateType::Catching: SetState(CATCHING_STATE); break;
    case EnemyStateType::Shoot: SetState(SHOOT_STATE); break;
    case EnemyStateType::Injured: SetState(INJURED_STATE); break;
    case EnemyStateType::Dead: SetState(DEAD_STATE); break;
    case EnemyStateType::Frozen: SetState(FROZEN_STATE); break;
    default: break;
    }
}

void EnemyController::SetEnemyData(const EnemyData& data) {
    enemy_data = data;
    if (GameData* profile = GameData::Instance(); profile && data.config)
        profile->CheckEnemyFirstShow(data.config->enemy_name);
}

// --- target and hatred --------------------------------------------------------------------------

bool EnemyController::HateAlive(ObjectController* key) const {
    // The key is a bare address, which a new actor may get after the old one is destroyed. The
    // handle taken when the entry was made tells them apart: it no longer yields the actor once
    // that one is gone.
    for (const HateEntry& e : hate_order)
        if (e.key == key) return e.actor.Get() == key;
    return false;
}

// Returns the actor's entry and creates it with start if there is none, so start has no effect on
// a known actor. Both containers get the entry together.
float& EnemyController::HateEntryOf(ObjectController* actor, float start) {
    auto it = hate_set.find(actor);
    if (it != hate_set.end()) {
        if (HateAlive(actor)) return it->second;
        // A new actor where a destroyed one lived: the old entry is not its own.
        hate_set.erase(it);
        hate_order.erase(std::remove_if(hate_order.begin(), hate_order.end(),
                                        [actor](const HateEntry& e) { return e.key == actor; }),
                         hate_order.end());
    }
    hate_order.push_back({actor, engine::Handle<ObjectController>(actor)});
    return hate_set.emplace(actor, start).first->second;
}

void EnemyController::AddHateTarget(ObjectController* actor, float hate) {
    if (!actor) return;
    HateEntryOf(actor, 0.0f) += hate;
}

// Clears the target too if it is this actor, so that the next CheckTargetPlayer searches afresh
// instead of keeping it.
void EnemyController::RemoveTargetFromHateSet(ObjectController* actor) {
    if (!actor) return;
    if (target_player.Get() == actor) target_player = nullptr;
    hate_set.erase(actor);
    hate_order.erase(std::remove_if(hate_order.begin(), hate_order.end(),
                                    [actor](const HateEntry& e) { return e.key == actor; }),
                     hate_order.end());
}

// Fades players' hatred by a share of the enemy's full health per second: with hp_capacity 200, a
// ratio of 0.1 and a step of 0.5 s, an entry loses 10 and stops at 0. Entries of other actors keep
// their value. Nothing fades while there is no target.
void EnemyController::UpdataHateSet(float deltaTime) {
    if (hate_set.empty() || !target_player) return;
    const GameConfig* config = GameConfig::Instance();
    const float ratio = config ? config->monster_hatred_ratio : 0.0f;
    if (ratio == 0) return;
    for (const HateEntry& e : hate_order) {
        ObjectController* actor = e.actor.Get();
        if (!actor || actor->GetControllerType() != ControllerType::Player) continue;
        float& hate = hate_set[e.key];
        hate = std::max(0.0f, hate - enemy_data.hp_capacity * deltaTime * ratio);
    }
}

bool EnemyController::CoopFollower() const {
    const GameData* profile = GameData::Instance();
    return profile && profile->cur_game_type == GamePlayType::Coop && !ZNetConnection::IsServer;
}

// Runs at most once per check_target_rate. Without a target, or without any hatred, it searches by
// distance; otherwise the actor with the most hatred wins.
void EnemyController::CheckTargetPlayer() {
    if (CoopFollower()) return;
    const float now = Now();
    // Game time starts with the world here, not with the application: the first check may not
    // wait for the rate to pass.
    if (target_checked_ && now - check_target_time < check_target_rate) return;
    target_checked_ = true;
    check_target_time = now;
    if (!target_player || hate_set.empty()) {
        FindTargetPlayer();
        return;
    }
    // The target is alive here. One without an entry of its own (applied while there was no
    // navigation) cannot be displaced by hatred.
    ObjectController* best = target_player.Get();
    auto hate_of = [this](ObjectController* actor) -> const float* {
        auto it = hate_set.find(actor);
        return it != hate_set.end() && HateAlive(actor) ? &it->second : nullptr;
    };
    // Strictly greater, so a tie keeps the current target: with the target at 5 and others at 5
    // and 8, the 8 wins, and with both others at 5 nothing changes. best moves along, so later
    // entries are compared with the highest so far.
    for (const HateEntry& entry : hate_order) {
        ObjectController* actor = entry.actor.Get();
        const float* e = actor ? hate_of(actor) : nullptr;
        const float* b = hate_of(best);
        if (e && b && *e > *b) best = actor;
    }
    if (best != target_player.Get()) {
        target_player = best;
        SetTargetPlayer();
    }
}

// Picks the nearest candidate closer than kSearchReach. An enemy on the players' side looks among
// living enemies, one with Hostage priority tries friendly characters before players, and the
// others do it the other way round. If nobody is found, the old target stays.
void EnemyController::FindTargetPlayer() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    const engine::Vector3 here = transform->Position();
    float best_distance = kSearchReach;
    ObjectController* best = nullptr;
    auto consider = [&](ObjectController* c) {
        if (!c || c == this) return;
        const float d = glm::distance(here, c->transform->Position());
        if (d < best_distance) {
            best_distance = d;
            best = c;
        }
    };
    auto nearest_player = [&] {
        for (auto& [user, player] : scene->Player_Set)
            if (!PlayerIsDead(player)) consider(player);
    };
    auto nearest_npc = [&] {
        for (auto& [id, npc] : scene->NPC_Set) consider(npc);
    };
    // The second group is searched only while there is still no target at all.
    auto take = [&] {
        if (best) target_player = best;
        best = nullptr;
        best_distance = kSearchReach;
    };
    if (is_enchant) {
        for (auto& [id, enemy] : scene->Enemy_Set)
            if (enemy && !enemy->IsDead()) consider(enemy);
        take();
    } else if (enemy_data.attack_priority == EnemyAttackPriority::Hostage) {
        nearest_npc();
        take();
        if (!target_player) nearest_player();
        take();
    } else {
        nearest_player();
        take();
        if (!target_player) nearest_npc();
        take();
    }
    SetTargetPlayer();
}

// Sends the path follower after the target and makes sure the target has an entry, starting at 1;
// without that entry hatred could not be compared in CheckTargetPlayer. The server then tells the
// other peers.
void EnemyController::SetTargetPlayer() {
    if (CoopFollower()) return;
    ObjectController* target = target_player.Get();
    if (!is_partol && target && nav_pather) {
        nav_pather->SetTarget(target->transform);
        HateEntryOf(target, 1.0f);
    }
    if (target && ZNetConnection::IsServer) SendTargetChange();
}

// Needs target_player to be set. The id means something different per type: a player's user id,
// the owner's user id for a guardian, the enemy id for an enemy. ResolveRemoteTarget reads it back
// the same way. Other types go out with id 0.
void EnemyController::SendTargetChange() {
    ObjectController* target = target_player.Get();
    const ControllerType type = target->GetControllerType();
    int id = 0;
    switch (type) {
    case ControllerType::Player:
        if (auto* p = dynamic_cast<PlayerController*>(target)) id = p->znet_user.Id();
        break;
    case ControllerType::GuardianForce:
        if (auto* g = dynamic_cast<GuardianForceController*>(target); g && g->owner_controller)
            id = g->owner_controller->znet_user.Id();
        break;
    case ControllerType::Enemy:
        if (auto* e = dynamic_cast<EnemyController*>(target)) id = e->enemy_id;
        break;
    default: break;
    }
    NetDataArray data;
    data.AddShort(static_cast<int16_t>(enemy_id));
    data.AddShort(static_cast<int16_t>(type));
    data.AddInt(id);
    NetDataObject message;
    message.PutDataArray("enemyChangeTar", std::move(data));
    SendToRoom(std::move(message));
}

bool EnemyController::InRoom() const {
    const GameData* profile = GameData::Instance();
    return znetObj && profile && profile->cur_game_type == GamePlayType::Coop;
}

// Returns false without sending when not in a room, so callers can hang follow-up work on a real
// send, as OnHit does with the damage tally.
bool EnemyController::SendToRoom(NetDataObject message) {
    if (!InRoom()) return false;
    BroadcastMessageRequest request(std::move(message));
    znetObj->Send(&request);
    return true;
}

// Turns the type and id of SendTargetChange into an actor on this peer, or null if it is not
// found. A guardian is reached through its owner, because the message carries the owner's user id.
ObjectController* EnemyController::ResolveRemoteTarget(ControllerType type, int tar_id) const {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return nullptr;
    auto player_of = [scene](int user_id) -> PlayerController* {
        for (auto& [user, player] : scene->Player_Set)
            if (user.Id() == user_id && player) return player;
        return nullptr;
    };
    switch (type) {
    case ControllerType::Player: engine::Log::Info("tar id:", tar_id); return player_of(tar_id);
    case ControllerType::GuardianForce: {
        PlayerController* owner = player_of(tar_id);
        engine::GameObject* g = owner ? owner->cur_guardian_obj.Get() : nullptr;
        return g ? g->GetComponent<GuardianForceController>() : nullptr;
    }
    case ControllerType::Enemy: {
        auto it = scene->Enemy_Set.find(tar_id);
        return it != scene->Enemy_Set.end() ? it->second : nullptr;
    }
    default: return nullptr;  // a friendly character is not named by the message
    }
}

// The newest order counts: a task still waiting for an earlier target is stopped, or it could
// overwrite the later one.
void EnemyController::StartTargetPlayerRemote(ControllerType type, int tar_id) {
    if (remote_target_task_) StopCoroutine(remote_target_task_);
    remote_target_task_ = StartCoroutine(SetTargetPlayerRemote(type, tar_id));
}

// The target may not exist here yet, so it is looked up once a frame, kRemoteTargetTries times at
// most; with 3 tries there are two waits between them. The enemy's death ends the search as well.
engine::Task EnemyController::SetTargetPlayerRemote(ControllerType type, int tar_id) {
    co_await engine::NextFrame();
    const GameData* profile = GameData::Instance();
    if (!profile || profile->cur_game_type != GamePlayType::Coop || ZNetConnection::IsServer) co_return;
    ObjectController* target = nullptr;
    for (int tries = 0;; ++tries) {
        if (IsDead()) co_return;
        target = ResolveRemoteTarget(type, tar_id);
        if (target) break;
        if (tries + 1 >= kRemoteTargetTries) {
            engine::Log::Warning("enemy ", enemy_id, ": gave up the master's target ", static_cast<int>(type), " ",
                                 tar_id);
            co_return;
        }
        co_await engine::NextFrame();
    }
    // Held by handle from here on, because the wait for nav_pather below can outlive the actor.
    engine::Handle<ObjectController> chosen(target);
    target_player = chosen;
    if (is_partol) co_return;
    while (!nav_pather) {
        co_await engine::NextFrame();
        if (IsDead() || !chosen) co_return;
        nav_pather = GetComponent<ControllerNavPath>();
    }
    engine::Log::Info("SetTargetPlayerRemote:", chosen->game_object->name);
    nav_pather->SetTarget(chosen->transform);
    HateEntryOf(chosen.Get(), 1.0f);
}

// A first hit of 20 gives 21 and a second of 20 gives 41: the start value of 1 counts once. A null
// attacker adds nothing.
void EnemyController::HitHatred(ObjectController* attacker, float damage) {
    if (attacker) HateEntryOf(attacker, 1.0f) += damage;
}

// Tests the straight line between the two origins against floor and wall layers, so characters in
// between do not block. No target counts as not blocked.
bool EnemyController::IsBlocked(const engine::Transform* target) const {
    if (!target) return false;
    constexpr int mask =
        PhysicsLayer::Mask(PhysicsLayer::FLOOR, PhysicsLayer::WALL, PhysicsLayer::WALL_METAL, PhysicsLayer::WALL_WOOD);
    return engine::Physics::Linecast(transform->Position(), target->Position(), mask);
}

float EnemyController::SqrDistanceFromPlayer() const {
    if (!target_player) return kNoTargetSqrDistance;
    engine::Vector3 d = transform->Position() - target_player->transform->Position();
    return glm::dot(d, d);
}

// The edge of the range counts here, while CouldEnterCatchState leaves it out: at distance 3 an
// attack_range of 3 is enough, a view_range of 3 is not.
bool EnemyController::CouldEnterAttackState() {
    return SqrDistanceFromPlayer() <= enemy_data.attack_range * enemy_data.attack_range;
}

bool EnemyController::CouldEnterCatchState() {
    return SqrDistanceFromPlayer() < enemy_data.view_range * enemy_data.view_range;
}

// --- attack cycle -------------------------------------------------------------------------------

void EnemyController::FireUpdate(float) {
    if (target_player) transform->LookAt(target_player->transform->Position());
    // At 90 percent of ANI_ATTACK the enemy moves to AFTER_SHOOT_STATE; AfterFireUpdate then waits
    // for ANI_CUR_ATTACK to stop playing before going back to idle.
    if (AnimationUtil::IsAnimationPlayedPercentage(game_object, ANI_ATTACK, 0.9f)) SetState(AFTER_SHOOT_STATE);
}

void EnemyController::AfterFireUpdate(float) {
    if (target_player) transform->LookAt(target_player->transform->Position());
    if (!AnimationUtil::IsPlayingAnimation(game_object, ANI_CUR_ATTACK)) SetState(IDLE_STATE);
}

// Counts from the last hit, as OnHit renews injured_time, and lasts as long as the ANI_INJURED
// clip. Without that clip the length is 0 and the wait is over at once.
bool EnemyController::FinishedInjuredCD() {
    auto* anim = GetComponent<engine::Animation>();
    const engine::AnimationState* clip = anim ? anim->GetState(ANI_INJURED) : nullptr;
    const float length = clip ? clip->Length() : 0.0f;
    return Now() - injured_time >= length;
}

bool EnemyController::FinishAttackAni() {
    return AnimationUtil::IsPlayingAnimation(game_object, ANI_ATTACK) &&
           AnimationUtil::IsAnimationPlayedPercentage(game_object, ANI_ATTACK, 0.85f);
}

// Uses the enemy's own height for the point looked at, so it turns about the vertical and does not
// tilt toward a higher or lower target.
void EnemyController::AlwaysLookAtTarget() {
    if (!target_player) return;
    engine::Vector3 c = target_player->centroid();
    transform->LookAt(engine::Vector3(c.x, transform->Position().y, c.z));
}

// --- movement -----------------------------------------------------------------------------------

void EnemyController::SetPathCatchState(bool status) {
    if (nav_pather && status != nav_pather->GetCatchingState()) nav_pather->Catching(status);
}

void EnemyController::JustRushTo(bool status) {
    if (nav_pather) nav_pather->just_rush_to = status;
}

void EnemyController::StartLimitMove(float limit_time) {
    if (!nav_pather) return;
    tem_speed = nav_pather->GetSpeed();
    nav_pather->SetSpeed(0);
    Invoke("CancelLimitMove", limit_time);
}

void EnemyController::CancelLimitMove() {
    if (nav_pather) nav_pather->SetSpeed(tem_speed);
}

// The flag goes up before the switch, because DetermineState reads it and returns the enemy to
// RAIL_STATE while it is set.
void EnemyController::StartRailing() {
    is_railing = true;
    SetState(RAIL_STATE);
}

void EnemyController::EndRailing() {
    is_railing = false;
    SetState(IDLE_STATE);
}

// --- hits and death -----------------------------------------------------------------------------

namespace {

bool IsIceGun(const WeaponController* weapon) { return weapon && weapon->GetWeaponType() == WeaponType::IceGun; }

float FreezeLength(WeaponController* weapon) {
    auto* gun = dynamic_cast<IceGunController*>(weapon);
    return gun ? gun->frozenTime : 0;
}

// Peers send plain floats; anything a real weapon cannot deal is refused.
bool AcceptablePeerDamage(float damage, const char* what) {
    // A negative value would raise cur_hp when subtracted, and a NaN would stay in it through
    // later sums. 0 is accepted.
    if (std::isfinite(damage) && damage >= 0) return true;
    engine::Log::Error("enemy: dropped a peer's ", what, " with damage ", damage);
    return false;
}

void CountKill(EnemyType type) {
    if (GameSceneController* scene = GameSceneController::Instance()) ++scene->enemy_death_info_set[type];
}

void StopClips(engine::GameObject* g) {
    if (auto* anim = g->GetComponent<engine::Animation>()) anim->Stop();
}

} // namespace

// Handles a hit on this peer, in an order that matters: hatred is booked and the hit reported
// before the death path, since OnDead clears the target and the death message has to follow the
// injury message. Hits are ignored in the Show state and once the enemy is dead.
void EnemyController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                            const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    const EnemyStateType state = CurrentStateType();
    if (dead_ || state == EnemyStateType::Show || state == EnemyStateType::Dead) return;
    injured_time = Now();
    HitHatred(controller, damage);
    OnHitSound(weapon);
    const bool ice = IsIceGun(weapon);
    // Teammates' replicas deal 0: only a hit of this peer's own is reported.
    if (damage > 0 && InRoom()) {
        NetDataArray data;
        data.AddShort(static_cast<int16_t>(enemy_id));
        data.AddFloat(damage);
        data.AddBool(ice);
        data.AddFloat(ice ? FreezeLength(weapon) : 0.0f);
        NetDataObject message;
        message.PutDataArray("enemyInjured", std::move(data));
        if (SendToRoom(std::move(message))) {
            GameSceneController* scene = GameSceneController::Instance();
            if (scene && scene->player_controller) scene->Player_damage_Set[scene->player_controller->player_id] += damage;
        }
    }
    // True from OnInjured takes the death path. Otherwise an ice gun freezes the enemy with no
    // blood, and another weapon draws blood and interrupts it if HitInterrupts allows.
    if (enemy_data.OnInjured(damage)) {
        if (ice) {
            // Set before OnDead, because BreakApartAndRemove reads it to choose shattering over a
            // broken head.
            is_ice_dead = true;
            PlayPlayerAudio("FreezeBurst");
        }
        CountKill(enemy_data.enemy_type);
        OnDead(damage, weapon, controller, hit_point, hit_normal);
        SetState(DEAD_STATE);
        if (damage > 0) SendEnemyDead(damage);
    } else if (ice) {
        // A second ice hit on a frozen enemy sets a new frozenTime, but SetState ignores the
        // repeated kind, so the state is not entered again.
        frozenTime = FreezeLength(weapon);
        StopClips(game_object);
        SetState(FROZEN_STATE);
    } else {
        if (HitInterrupts()) {
            StopClips(game_object);
            AnimationUtil::PlayAnimate(game_object, ANI_INJURED, engine::WrapMode::ClampForever);
            SetState(INJURED_STATE);
        }
        CreateInjuredBloodEff(hit_point, hit_normal);
    }
    UpdateCurHpBar();
}

void EnemyController::OnHitSound(WeaponController* weapon) {
    // Only an enemy that carries a sound-event player is heard.
    const char* sound = HitSound(weapon);
    auto* audio = sound ? GetComponent<ZAudioController>() : nullptr;
    if (audio) audio->PlayAudio(sound);
}

void EnemyController::CreateInjuredBloodEff(const engine::Vector3& point, const engine::Vector3& normal) {
    GameSceneController* scene = GameSceneController::Instance();
    engine::GameObject* pool_obj = scene ? scene->blood_pool.Get() : nullptr;
    // Placed and turned, then switched on: the blood's own task needs an active copy.
    const engine::Quaternion turn =
        glm::dot(normal, normal) > 1e-12f ? engine::Quat::LookRotation(glm::normalize(normal)) : engine::Quaternion(1, 0, 0, 0);
    if (auto* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr) pool->CreateObject(point, turn);
}

// Applies a hit that another peer reports. It lowers cur_hp but does not kill, even below 0; death
// arrives by OnDeadRemote. The freeze length is checked only when the hit freezes.
void EnemyController::OnHitRemote(float damage, ObjectController* player, bool is_frozen, float ice_time) {
    if (dead_ || CurrentStateType() == EnemyStateType::Dead) return;
    if (!AcceptablePeerDamage(damage, "hit") || (is_frozen && !AcceptablePeerDamage(ice_time, "freeze"))) return;
    HitHatred(player, damage);
    if (is_frozen) {
        frozenTime = ice_time;
        StopClips(game_object);
        SetState(FROZEN_STATE);
    }
    enemy_data.cur_hp -= damage;
    UpdateCurHpBar();
}

// Accepts the death whatever cur_hp is left here. This path has no weapon or hit point, so OnDead
// gets the enemy's position and an upward normal. SendEnemyDead is not called, so the message does
// not go back to the room.
void EnemyController::OnDeadRemote(float damage, ObjectController* player) {
    if (dead_ || CurrentStateType() == EnemyStateType::Dead) return;
    if (!AcceptablePeerDamage(damage, "kill")) return;
    HitHatred(player, damage);
    enemy_data.cur_hp -= damage;
    CountKill(enemy_data.enemy_type);
    OnDead(damage, nullptr, player, transform->Position(), {0, 1, 0});
    SetState(DEAD_STATE);
}

// Kills regardless of health and without CountKill or hatred, so such a death is not added to
// enemy_death_info_set here.
void EnemyController::OnMissionOverDead(ObjectController* player, const engine::Vector3& hit_point,
                                        const engine::Vector3& hit_normal) {
    if (dead_ || CurrentStateType() == EnemyStateType::Dead) return;
    OnDead(enemy_data.hp_capacity, nullptr, player, hit_point, hit_normal);
    SetState(DEAD_STATE);
}

// Leaves the tables one frame after the call, so a loop over them that caused the death is not
// disturbed, and destroys the object time seconds later. In between, the enemy is a corpse that
// FindTargetPlayer no longer finds.
engine::Task EnemyController::RemoveOnTime(float time) {
    co_await engine::NextFrame();
    if (GameSceneController* scene = GameSceneController::Instance()) {
        for (auto* table : {&scene->Enemy_Set, &scene->Enemy_Enchant_Set}) {
            auto it = table->find(enemy_id);
            if (it != table->end() && it->second == this) table->erase(it);
        }
    }
    if (is_traped) LeaveHolder(trap_controller);
    co_await engine::WaitSeconds(time);
    if (engine::World* world = game_object->GetWorld()) world->Destroy(game_object);
}

// A new push cancels the pending end of the old one, which would otherwise cut it short. The body
// is handed to physics for total_repel_time; RepelOver makes it kinematic again.
void EnemyController::OnRepel(const engine::Vector3& dir) {
    CancelInvoke("RepelOver");
    is_repel = true;
    repel_dir = dir;
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
    }
    Invoke("RepelOver", total_repel_time);
}

void EnemyController::RepelOver() {
    is_repel = false;
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
    }
}

void EnemyController::FixedUpdate() {
    if (!is_repel) return;
    auto* body = GetComponent<engine::Rigidbody>();
    if (body && body->IsKinematic()) return;
    // repel_dir works as a velocity: at length 4 and a step of 0.02 s the enemy moves 0.08 units
    // per step.
    transform->SetPosition(transform->Position() + repel_dir * engine::Time::FixedDeltaTime());
}

// Does not count the kill or send a message; the callers do that where it applies. A push in
// progress is ended at once, so the body is kinematic again before the dead state begins.
void EnemyController::OnDead(float, WeaponController*, ObjectController*, const engine::Vector3&,
                             const engine::Vector3&) {
    // Once: the scene's clean-up may reach an enemy that is already dying.
    if (dead_) return;
    dead_ = true;
    target_player = nullptr;
    if (cur_rail) LeaveHolder(cur_rail);
    if (GameSceneController* scene = GameSceneController::Instance(); scene && enemy_data.loot_cash != 0)
        scene->LootEnemyCash(enemy_data.loot_cash);
    CancelInvoke("RepelOver");
    RepelOver();
    SetState(DEAD_STATE);
}

// OnChaisawSpecialHit takes health without testing for death, so the outcome is settled here:
// above 0 the enemy goes back to idle, at 0 or below it dies.
void EnemyController::OnChaisawInjuredResease(ObjectController* player) {
    chaisaw_held_ = false;
    if (dead_ || CurrentStateType() == EnemyStateType::Dead) return;
    if (enemy_data.cur_hp > 0) {
        SetState(IDLE_STATE);
        return;
    }
    CountKill(enemy_data.enemy_type);
    OnChaisawSkillDead(player);
    SetState(DEAD_STATE);
}

void EnemyController::OnChaisawSkillDead(ObjectController* player) {
    const engine::Vector3 up(0, 1, 0);
    OnDead(0, nullptr, player, up, up);
    // Both always, once each: a kind's own death may already have broken one of them. The push
    // meets the head just ahead of the enemy, so the head tips forward off the saw.
    const engine::Vector3 forward = transform->Forward();
    engine::GameObject* loose_head = head_broken.Get();
    // A burst head has left an effect, and one knocked off has lost its parent in HeadBrokenFall;
    // either means the head is gone. A head_broken still on the model does not.
    const bool head_gone = head_broken_eff.Get() || (loose_head && !loose_head->transform->Parent());
    if (!head_gone) HeadBrokenFall(transform->Position() + forward * 0.3f, forward);
    if (!body_eff.Get()) BodyBrokenCrash();
    if (auto* collider = GetComponent<engine::Collider>()) game_object->GetWorld()->Destroy(collider);
    StartCoroutine(RemoveOnTime(3));
}

int EnemyController::ChaisawDraw() const { return engine::Random::Range(0, 100); }

// Bosses and E_BOOMER_TIMER refuse the grab; the others depend on a draw against
// chaisaw_skill_percent, or 20 without a configuration. Accepted damage goes straight to cur_hp,
// past OnInjured, and OnChaisawInjuredResease decides later whether it killed.
bool EnemyController::OnChaisawSpecialHit(float damage, WeaponController*, ObjectController* player,
                                          const engine::Vector3&, const engine::Vector3&) {
    if (dead_ || CurrentStateType() == EnemyStateType::Dead || is_boss ||
        enemy_data.enemy_type == EnemyType::E_BOOMER_TIMER)
        return false;
    const GameConfig* config = GameConfig::Instance();
    const int percent = config ? config->chaisaw_skill_percent : 20;
    if (!ChaisawGrabAccepts(ChaisawDraw(), percent)) return false;
    injured_time = Now();
    HitHatred(player, damage);
    enemy_data.cur_hp -= damage;
    chaisaw_held_ = true;
    SetState(CHAISAW_INJURED_STATE);
    return true;
}

// --- love gun -----------------------------------------------------------------------------------

bool EnemyController::EnchantMonster() {
    // A true result does not always mean converted: a coop follower returns it after asking, with
    // is_enchant still false.
    if (is_boss || is_enchant) return false;
    const GameData* profile = GameData::Instance();
    const bool coop = profile && profile->cur_game_type == GamePlayType::Coop;
    if (coop && !ZNetConnection::IsServer) {
        // The master converts; its answer converts this copy.
        NetDataObject message;
        message.PutShort("askEnmeyEnchant", static_cast<int16_t>(enemy_id));
        SendToRoom(std::move(message));
        return true;
    }
    ConvertToPlayersSide();
    if (coop) {
        NetDataObject message;
        message.PutShort("EnmeyEnchant", static_cast<int16_t>(enemy_id));
        if (SendToRoom(std::move(message))) engine::Log::Info("Send EnmeyEnchant msg.");
    }
    return true;
}

bool EnemyController::RemoteEnchantMonster() {
    if (is_enchant) return false;
    engine::Log::Info("RemoteEnchantMonster");
    ConvertToPlayersSide();
    return true;
}

// Lists the other side's actors that reaches accepts; death is not tested here, so a caller that
// minds must do so in reaches. Handles are returned because hurting one actor may destroy another
// further down the list.
std::vector<engine::Handle<ObjectController>> EnemyController::Opponents(
    const std::function<bool(ObjectController*)>& reaches) const {
    std::vector<engine::Handle<ObjectController>> out;
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return out;
    auto consider = [&](ObjectController* c) {
        if (c && c != this && reaches(c)) out.emplace_back(c);
    };
    if (IsEnchant()) {
        for (auto& [id, enemy] : scene->Enemy_Set) consider(enemy);
    } else {
        for (auto& [user, player] : scene->Player_Set) consider(player);
        for (auto& [id, npc] : scene->NPC_Set) consider(npc);
        for (auto& [id, guardian] : scene->GuardianForce_Set) consider(guardian);
        for (auto& [id, enemy] : scene->Enemy_Enchant_Set) consider(enemy);
    }
    return out;
}

void EnemyController::SendEnemyDead(float damage) {
    if (!InRoom()) return;
    NetDataArray data;
    data.AddShort(static_cast<int16_t>(enemy_id));
    data.AddFloat(damage);
    NetDataObject message;
    message.PutDataArray("enemyDead", std::move(data));
    SendToRoom(std::move(message));
}

// Takes the field by reference and empties it, so a second call finds nothing to leave. A holder
// that is not an EnemyHolder is just forgotten.
void EnemyController::LeaveHolder(engine::Component*& holder) {
    if (auto* h = dynamic_cast<EnemyHolder*>(holder)) h->RemoveEnemy(this);
    holder = nullptr;
}

// Shared by the local and the remote conversion. Old hatred and the target are dropped because
// they come from the time on the other side; the next target check then searches Enemy_Set.
void EnemyController::ConvertToPlayersSide() {
    is_enchant = true;
    // Now on the players' side: no trap waits for it and no fence holds it.
    if (is_traped) LeaveHolder(trap_controller);
    if (cur_rail) {
        LeaveHolder(cur_rail);
        is_railing = false;
    }
    game_object->SetLayer(PhysicsLayer::NPC);
    if (engine::GameObject* head = head_broken.Get()) head->SetLayer(PhysicsLayer::NPC);
    hate_set.clear();
    hate_order.clear();
    target_player = nullptr;
    GameSceneController* scene = GameSceneController::Instance();
    if (scene) {
        auto it = scene->Enemy_Set.find(enemy_id);
        // Leaves the enemy table before joining the other, so it is listed on one side at a time.
        // Enemies converted earlier drop it from their hatred, or they would go on hunting a
        // friend.
        if (it != scene->Enemy_Set.end() && it->second == this) scene->Enemy_Set.erase(it);
        for (auto& [id, friend_enemy] : scene->Enemy_Enchant_Set)
            if (friend_enemy) friend_enemy->RemoveTargetFromHateSet(this);
        scene->Enemy_Enchant_Set[enemy_id] = this;
    }
    ShowEnchantBuff(true);
}

// --- freezing -----------------------------------------------------------------------------------

void EnemyController::OnEnterFrozenState() {
    if (engine::GameObject* skin = ice_skin_obj.Get()) {
        skin->SetActive(true);
        AnimationUtil::PlayAnimate(skin, "Shake01", engine::WrapMode::Loop);
    }
    PlayPlayerAudio("Freeze");
}

void EnemyController::OnExitFrozenState() {
    engine::GameObject* skin = ice_skin_obj.Get();
    if (!skin) return;
    AnimationUtil::Stop(skin);
    skin->SetActive(false);
    ShowIceSkinBroken();
}

void EnemyController::ShowIceSkinBroken() {
    engine::GameObject* broken = ice_skin_broken_obj.Get();
    if (!broken) return;
    broken->SetActive(true);
    AnimationUtil::Stop(broken);
    AnimationUtil::PlayAnimate(broken, "Broken01", engine::WrapMode::Once);
    auto* anim = broken->GetComponent<engine::Animation>();
    const engine::AnimationState* clip = anim ? anim->GetState("Broken01") : nullptr;
    // An earlier hide still pending would switch off the new show too soon.
    CancelInvoke("HideIceSkinBroken");
    Invoke("HideIceSkinBroken", clip ? clip->Length() : 0.0f);
}

void EnemyController::HideIceSkinBroken() {
    if (engine::GameObject* broken = ice_skin_broken_obj.Get()) broken->SetActive(false);
}

// Without an Ice_Body_Broken part it returns before hiding anything, so the ordinary body stays
// visible. Head and body are handled separately because either may be absent.
void EnemyController::OnIceBodyCrash() {
    engine::GameObject* shattered = ice_body_broken_obj.Get();
    if (!shattered) return;
    auto hide_renderer = [](engine::GameObject* part) {
        if (auto* r = part ? part->GetComponent<engine::Renderer>() : nullptr) r->SetEnabled(false);
    };
    if (engine::GameObject* head = head_ori.Get()) {
        hide_renderer(head);
        OnHeadCrash();
    }
    if (engine::GameObject* body = body_ori.Get()) {
        hide_renderer(body);
        HideShadow();
    }
    shattered->SetActive(true);
    AnimationUtil::Stop(shattered);
    AnimationUtil::PlayAnimate(shattered, "Broken01", engine::WrapMode::Once);
}

// --- boss death and rage ------------------------------------------------------------------------

void EnemyController::OnBossDead() {
    // Starts the boss's death show: OnBossDeadHalf brings the time scale back to 1 and
    // OnBossDeadEnd reports the end to the scene. The scale drops even without a scene or camera,
    // so OnBossDeadHalf must follow or the game stays at 0.3.
    GameSceneController* scene = GameSceneController::Instance();
    ShooterGameCamera* camera = scene ? scene->main_camera : nullptr;
    if (camera) {
        if (engine::Transform* view = transform->FindDeep("cg_view")) {
            camera->transform->SetParent(view, false);
            camera->transform->SetLocalPosition(engine::Vector3(0));
            camera->transform->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        } else {
            engine::Log::Warning("enemy ", game_object->name, " has no cg_view for its death show");
        }
        camera->camera_pause = true;
        switch (enemy_data.enemy_type) {
        case EnemyType::E_FATCOOK:
        case EnemyType::E_WRESTLER:
        case EnemyType::E_HALLOWEEN:
        case EnemyType::E_SHARK: camera->StartShake("Boss_FatCook_Camera_Death01"); break;
        case EnemyType::E_HAOKE_A:
        case EnemyType::E_HAOKE_B: camera->StartShake("Haoke_Camera_Death01"); break;
        default: break;
        }
    }
    engine::Time::SetTimeScale(0.3f);
    if (scene) scene->OnBossMissionOver();
}

void EnemyController::OnBossDeadHalf() { engine::Time::SetTimeScale(1); }

void EnemyController::OnBossDeadEnd() {
    if (GameSceneController* scene = GameSceneController::Instance()) scene->OnBossDeadOver();
}

// The lock set here lasts until OnHalfHpEffOver lifts it, so the two calls belong together.
void EnemyController::PlayHalfHpEffect() {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->player_controller) scene->player_controller->SetIdleLockState(true);
}

void EnemyController::OnHalfHpEffOver() {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->player_controller) scene->player_controller->SetIdleLockState(false);
}

// Call it after SetEnemyData, which overwrites enemy_data whole. Current health is set along with
// the capacity, so the boss starts full; a row for another kind changes nothing.
void EnemyController::SetEnemyBeCoopBoss(const CoopBossCfg& boss_cfg) {
    if (boss_cfg.boss_type != enemy_data.enemy_type) {
        engine::Log::Error("coop boss type error!");
        return;
    }
    is_boss = true;
    enemy_data.hp_capacity = enemy_data.cur_hp = boss_cfg.hp_capacity;
    enemy_data.damage_val = boss_cfg.damage_base;
}

// --- model parts and sound ----------------------------------------------------------------------

void EnemyController::OnShowUnderGround() {
    if (autio_controller) autio_controller->PlayAudio("BrokenRock01");
}

void EnemyController::ShowNeckBloodEff() {
    engine::GameObject* g = neck_blood_obj.Get();
    if (!g) return;
    g->SetActive(true);
    for (auto* particles : g->GetComponentsInChildren<engine::ParticleSystem>(true)) particles->Play();
}

void EnemyController::ShowEnchantBuff(bool show_state) {
    if (engine::GameObject* g = enchant_buff_obj.Get()) g->SetActive(show_state);
}

void EnemyController::PlayPlayerAudio(const std::string& audio_name) {
    if (!Zaudio_controller) Zaudio_controller = GetComponent<ZAudioController>();
    if (Zaudio_controller) Zaudio_controller->PlayAudio(audio_name);
}

// --- health bar ---------------------------------------------------------------------------------

void EnemyController::CreateHpBar(const engine::Vector3& pos) {
    // Makes the bar as a child of the enemy, at pos in its local space. is_hp_bar_inited goes up
    // last, so UpdateCurHpBar, ShowHpbar and HideHpbar do nothing until both the sprite and the
    // clip are found.
    GameSceneController* scene = GameSceneController::Instance();
    engine::World* world = game_object->GetWorld();
    if (!scene || scene->hp_bar_ref.empty() || !world) return;
    engine::GameObject* bar = world->Instantiate(scene->hp_bar_ref, transform);
    if (!bar) {
        engine::Log::Error("EnemyController: no health-bar template ", scene->hp_bar_ref);
        return;
    }
    bar->transform->SetLocalPosition(pos);
    hp_bar = bar->GetComponentInChildren<SceneZUIMeshSprite>(true);
    engine::GameObject* clip = hp_bar ? hp_bar->m_showClipObj.Get() : nullptr;
    hp_rect = clip ? clip->GetComponent<ZUIRect>() : bar->GetComponentInChildren<ZUIRect>(true);
    if (!hp_bar || !hp_rect) {
        engine::Log::Error("EnemyController: health-bar template ", scene->hp_bar_ref, " has no sprite and clip");
        world->DestroyImmediate(bar);
        hp_bar = nullptr;
        hp_rect = nullptr;
        return;
    }
    SetHpBar(1);
    is_hp_bar_inited = true;
}

// Starts a slide from the width shown now, not from the last target, so a hit during a slide
// causes no jump. With hp_width 100 and percent 0.5 the target width is 50.
void EnemyController::SetHpBar(float percent) {
    if (!hp_rect) return;
    last_hp_update_time = Now();
    is_hp_update = true;
    hp_target_width = hp_width * percent;
    hp_ori_width = hp_rect->Size().x;
}

void EnemyController::UpdateHpBar() {
    if (!is_hp_update || !hp_rect) return;
    const float elapsed = Now() - last_hp_update_time;
    // The slide advances by hp_lerp_speed per second: from 80 to 50 at a speed of 2, after 0.25 s
    // k is 0.5 and the width 65.
    const float k = std::clamp(elapsed * hp_lerp_speed, 0.0f, 1.0f);
    hp_rect->SetSize({hp_ori_width + (hp_target_width - hp_ori_width) * k, hp_rect->Size().y});
    hp_rect->SetNeedUpdate(true);
    if (hp_bar) hp_bar->SetNeedUpdate(true);
    // The rate doubles as the time the bar keeps refreshing.
    if (elapsed >= hp_lerp_speed) is_hp_update = false;
}

void EnemyController::UpdateCurHpBar() {
    // A mission boss starts above its capacity and a killing hit goes below 0: the bar shows the
    // ratio within its frame.
    if (is_hp_bar_inited && enemy_data.hp_capacity > 0)
        SetHpBar(std::clamp(enemy_data.cur_hp / enemy_data.hp_capacity, 0.0f, 1.0f));
}

// Switches the object that holds the sprite, which need not be the root of the bar, since
// CreateHpBar also searches the children for it.
void EnemyController::ShowHpbar() {
    if (is_hp_bar_inited && hp_bar) hp_bar->game_object->SetActive(true);
}

void EnemyController::HideHpbar() {
    if (is_hp_bar_inited && hp_bar) hp_bar->game_object->SetActive(false);
}
