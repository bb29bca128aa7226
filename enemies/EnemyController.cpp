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
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"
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
    b.Method("CancelLimitMove", &EnemyController::CancelLimitMove);
    b.Method("RepelOver", &EnemyController::RepelOver);
    b.Method("ShowNeckBloodEff", &EnemyController::ShowNeckBloodEff);
}

namespace {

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

float Now() { return static_cast<float>(engine::Time::ScaledTime()); }

bool PlayerIsDead(const PlayerController* p) { return !p || p->FireStateType() == PlayerStateType::Dead; }

} // namespace

engine::Vector3 EnemyController::centroid() const { return transform->Position() + engine::Vector3(0, 1, 0); }

void EnemyController::Awake() { controller_type = ControllerType::Enemy; }

void EnemyController::Start() {
    controller_type = ControllerType::Enemy;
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
    for (auto* table : {&scene->Enemy_Set, &scene->Enemy_Enchant_Set}) {
        auto it = table->find(enemy_id);
        if (it != table->end() && it->second == this) table->erase(it);
    }
}

EnemyState* EnemyController::AddState(EnemyStateType type) {
    owned_states_.push_back(EnemyState::Create(type, this));
    return owned_states_.back().get();
}

engine::GameObject* EnemyController::Find(const std::string& path) const {
    engine::Transform* t = transform->Find(path);
    return t ? t->game_object : nullptr;
}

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
    while (!nav_pather) {
        co_await engine::NextFrame();
        if (!nav_pather) nav_pather = GetComponent<ControllerNavPath>();
    }
    nav_pather->SetSpeed(enemy_data.move_speed);
}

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

void EnemyController::DetermineState() {
    if (!enemyState || !enemyState->IsOpen()) return;
    if (is_railing) {
        SetState(RAIL_STATE);
        return;
    }
    DetermineNormalState();
}

void EnemyController::DetermineNormalState() {
    CheckTargetPlayer();
    if (!target_player) SetState(IDLE_STATE);
    else if (CouldEnterAttackState()) SetState(SHOOT_STATE);
    else SetState(CATCHING_STATE);
}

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

void EnemyController::AddHateTarget(ObjectController* actor, float hate) {
    if (!actor) return;
    auto [it, fresh] = hate_set.try_emplace(actor, 0.0f);
    if (fresh) hate_order.push_back(actor);
    it->second += hate;
}

void EnemyController::RemoveTargetFromHateSet(ObjectController* actor) {
    if (target_player == actor) target_player = nullptr;
    hate_set.erase(actor);
    hate_order.erase(std::remove(hate_order.begin(), hate_order.end(), actor), hate_order.end());
}

void EnemyController::UpdataHateSet(float deltaTime) {
    if (hate_set.empty() || !target_player) return;
    const GameConfig* config = GameConfig::Instance();
    const float ratio = config ? config->monster_hatred_ratio : 0.0f;
    if (ratio == 0) return;
    for (auto& [actor, hate] : hate_set) {
        if (!engine::Handle<ObjectController>(actor) || actor->GetControllerType() != ControllerType::Player) continue;
        hate = std::max(0.0f, hate - enemy_data.hp_capacity * deltaTime * ratio);
    }
}

bool EnemyController::CoopFollower() const {
    const GameData* profile = GameData::Instance();
    return profile && profile->cur_game_type == GamePlayType::Coop && !ZNetConnection::IsServer;
}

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
    ObjectController* best = target_player;
    for (ObjectController* entry : hate_order) {
        if (!best) best = entry;
        auto e = hate_set.find(entry), b = hate_set.find(best);
        if (e == hate_set.end() || b == hate_set.end()) continue;
        if (e->second > b->second) best = entry;
    }
    if (best != target_player) {
        target_player = best;
        SetTargetPlayer();
    }
}

void EnemyController::FindTargetPlayer() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    const engine::Vector3 here = transform->Position();
    float best_distance = kSearchReach;
    ObjectController* best = nullptr;
    auto consider = [&](ObjectController* c) {
        if (!c || c == this) return;
        float d = glm::distance(here, c->transform->Position());
        if (d < best_distance) {
            best_distance = d;
            best = c;
        }
    };
    if (is_enchant) {
        for (auto& [id, enemy] : scene->Enemy_Set) consider(enemy);
    } else {
        // The friendly characters join the search with their own actor.
        for (auto& [user, player] : scene->Player_Set)
            if (!PlayerIsDead(player)) consider(player);
    }
    if (best) target_player = best;
    SetTargetPlayer();
}

void EnemyController::SetTargetPlayer() {
    if (CoopFollower() || is_partol || !target_player || !nav_pather) return;
    nav_pather->SetTarget(target_player->transform);
    auto [it, fresh] = hate_set.try_emplace(target_player, 1.0f);
    if (fresh) hate_order.push_back(target_player);
}

float EnemyController::SqrDistanceFromPlayer() const {
    if (!target_player) return kNoTargetSqrDistance;
    engine::Vector3 d = transform->Position() - target_player->transform->Position();
    return glm::dot(d, d);
}

bool EnemyController::CouldEnterAttackState() {
    return SqrDistanceFromPlayer() <= enemy_data.attack_range * enemy_data.attack_range;
}

bool EnemyController::CouldEnterCatchState() {
    return SqrDistanceFromPlayer() < enemy_data.view_range * enemy_data.view_range;
}

// --- attack cycle -------------------------------------------------------------------------------

void EnemyController::FireUpdate(float) {
    if (target_player) transform->LookAt(target_player->transform->Position());
    if (AnimationUtil::IsAnimationPlayedPercentage(game_object, ANI_ATTACK, 0.9f)) SetState(AFTER_SHOOT_STATE);
}

void EnemyController::AfterFireUpdate(float) {
    if (target_player) transform->LookAt(target_player->transform->Position());
    if (!AnimationUtil::IsPlayingAnimation(game_object, ANI_CUR_ATTACK)) SetState(IDLE_STATE);
}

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
    if (std::isfinite(damage) && damage >= 0) return true;
    engine::Log::Error("enemy: dropped a peer's ", what, " with damage ", damage);
    return false;
}

void CountKill(EnemyType type) {
    if (GameSceneController* scene = GameSceneController::Instance()) ++scene->enemy_death_info_set[type];
}

// A hit's hatred: a new attacker starts at 1, then the damage is added.
void HitHatred(EnemyController& enemy, ObjectController* attacker, float damage) {
    if (!attacker) return;
    auto [it, fresh] = enemy.hate_set.try_emplace(attacker, 1.0f);
    if (fresh) enemy.hate_order.push_back(attacker);
    it->second += damage;
}

void StopClips(engine::GameObject* g) {
    if (auto* anim = g->GetComponent<engine::Animation>()) anim->Stop();
}

} // namespace

void EnemyController::OnHit(float damage, WeaponController* weapon, ObjectController* controller,
                            const engine::Vector3& hit_point, const engine::Vector3& hit_normal) {
    const EnemyStateType state = CurrentStateType();
    if (dead_ || state == EnemyStateType::Show || state == EnemyStateType::Dead) return;
    injured_time = Now();
    HitHatred(*this, controller, damage);
    OnHitSound(weapon);
    const bool ice = IsIceGun(weapon);
    if (enemy_data.OnInjured(damage)) {
        if (ice) {
            is_ice_dead = true;
            PlayPlayerAudio("FreezeBurst");
        }
        CountKill(enemy_data.enemy_type);
        OnDead(damage, weapon, controller, hit_point, hit_normal);
        SetState(DEAD_STATE);
    } else if (ice) {
        frozenTime = FreezeLength(weapon);
        StopClips(game_object);
        SetState(FROZEN_STATE);
    } else {
        StopClips(game_object);
        AnimationUtil::PlayAnimate(game_object, ANI_INJURED, engine::WrapMode::ClampForever);
        SetState(INJURED_STATE);
        CreateInjuredBloodEff(hit_point, hit_normal);
    }
    UpdateCurHpBar();
}

void EnemyController::OnHitSound(WeaponController* weapon) {
    if (const char* sound = HitSound(weapon)) {
        auto* audio = GetComponent<ZAudioController>();
        if (!audio) audio = game_object->AddComponent<ZAudioController>();
        audio->PlayAudio(sound);
    }
}

void EnemyController::CreateInjuredBloodEff(const engine::Vector3& point, const engine::Vector3& normal) {
    GameSceneController* scene = GameSceneController::Instance();
    engine::GameObject* pool_obj = scene ? scene->blood_pool.Get() : nullptr;
    // Placed and turned, then switched on: the blood's own task needs an active copy.
    const engine::Quaternion turn =
        glm::dot(normal, normal) > 1e-12f ? engine::Quat::LookRotation(glm::normalize(normal)) : engine::Quaternion(1, 0, 0, 0);
    if (auto* pool = pool_obj ? pool_obj->GetComponent<ObjectPool>() : nullptr) pool->CreateObject(point, turn);
}

void EnemyController::OnHitRemote(float damage, ObjectController* player, bool is_frozen, float ice_time) {
    if (dead_ || CurrentStateType() == EnemyStateType::Dead) return;
    if (!AcceptablePeerDamage(damage, "hit") || (is_frozen && !AcceptablePeerDamage(ice_time, "freeze"))) return;
    HitHatred(*this, player, damage);
    if (is_frozen) {
        frozenTime = ice_time;
        StopClips(game_object);
        SetState(FROZEN_STATE);
    }
    enemy_data.cur_hp -= damage;
    UpdateCurHpBar();
}

void EnemyController::OnDeadRemote(float damage, ObjectController* player) {
    if (dead_ || CurrentStateType() == EnemyStateType::Dead) return;
    if (!AcceptablePeerDamage(damage, "kill")) return;
    HitHatred(*this, player, damage);
    enemy_data.cur_hp -= damage;
    CountKill(enemy_data.enemy_type);
    OnDead(damage, nullptr, player, transform->Position(), {0, 1, 0});
    SetState(DEAD_STATE);
}

void EnemyController::OnMissionOverDead(ObjectController* player, const engine::Vector3& hit_point,
                                        const engine::Vector3& hit_normal) {
    if (dead_ || CurrentStateType() == EnemyStateType::Dead) return;
    OnDead(enemy_data.hp_capacity, nullptr, player, hit_point, hit_normal);
    SetState(DEAD_STATE);
}

engine::Task EnemyController::RemoveOnTime(float time) {
    co_await engine::NextFrame();
    if (GameSceneController* scene = GameSceneController::Instance()) {
        for (auto* table : {&scene->Enemy_Set, &scene->Enemy_Enchant_Set}) {
            auto it = table->find(enemy_id);
            if (it != table->end() && it->second == this) table->erase(it);
        }
    }
    co_await engine::WaitSeconds(time);
    if (engine::World* world = game_object->GetWorld()) world->Destroy(game_object);
}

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
    transform->SetPosition(transform->Position() + repel_dir * engine::Time::FixedDeltaTime());
}

void EnemyController::OnDead(float, WeaponController*, ObjectController*, const engine::Vector3&,
                             const engine::Vector3&) {
    dead_ = true;
    target_player = nullptr;
    if (GameSceneController* scene = GameSceneController::Instance(); scene && enemy_data.loot_cash != 0)
        scene->LootEnemyCash(enemy_data.loot_cash);
    CancelInvoke("RepelOver");
    if (is_repel) RepelOver();
    SetState(DEAD_STATE);
}

void EnemyController::OnChaisawInjuredResease(ObjectController* player) {
    chaisaw_held_ = false;
    if (dead_ || enemy_data.cur_hp > 0) return;
    if (GameSceneController* scene = GameSceneController::Instance()) ++scene->enemy_death_info_set[enemy_data.enemy_type];
    OnDead(0, nullptr, player, centroid(), {0, 1, 0});
}

int EnemyController::ChaisawDraw() const { return engine::Random::Range(0, 100); }

bool EnemyController::OnChaisawSpecialHit(float damage, WeaponController*, ObjectController* player,
                                          const engine::Vector3&, const engine::Vector3&) {
    if (dead_ || is_boss || enemy_data.enemy_type == EnemyType::E_BOOMER_TIMER) return false;
    const GameConfig* config = GameConfig::Instance();
    const int percent = config ? config->chaisaw_skill_percent : 20;
    if (!ChaisawGrabAccepts(ChaisawDraw(), percent)) return false;
    if (player) AddHateTarget(player, damage);
    enemy_data.cur_hp -= damage;
    chaisaw_held_ = true;
    return true;
}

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
    const float k = std::clamp(elapsed * hp_lerp_speed, 0.0f, 1.0f);
    hp_rect->SetSize({hp_ori_width + (hp_target_width - hp_ori_width) * k, hp_rect->Size().y});
    hp_rect->SetNeedUpdate(true);
    if (hp_bar) hp_bar->SetNeedUpdate(true);
    // The rate doubles as the time the bar keeps refreshing.
    if (elapsed >= hp_lerp_speed) is_hp_update = false;
}

void EnemyController::UpdateCurHpBar() {
    if (is_hp_bar_inited && enemy_data.hp_capacity > 0) SetHpBar(enemy_data.cur_hp / enemy_data.hp_capacity);
}

void EnemyController::ShowHpbar() {
    if (is_hp_bar_inited && hp_bar) hp_bar->game_object->SetActive(true);
}

void EnemyController::HideHpbar() {
    if (is_hp_bar_inited && hp_bar) hp_bar->game_object->SetActive(false);
}
