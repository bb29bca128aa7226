/*
 * Runs a friendly character from creation to destruction: its data, its state machine, its hp bar
 * and its factory. The factory makes the model, attaches the role's controller, hands it its
 * numbers and registers it in the scene under its id, and destruction takes that entry out again.
 * On each update the current state plays its clip, the role may then pick another state, and the
 * bar is redrawn. State objects act on the character through their back pointer, and entering a
 * state also switches path following on or off. The data must be set before Start, which reads the
 * speed, and the states exist from Start on.
 */
#include "scene/NPCController.h"

#include <algorithm>

#include "audio/AnimationUtil.h"
#include "audio/EffectScripts.h"
#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "enemies/navigation/ControllerNavPath.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "player/PlayerController.h"
#include "scene/GameSceneController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/npc/FollowerController.h"
#include "scene/npc/WorkerController.h"
#include "ui/SceneZUIMeshSprite.h"
#include "ui/ZUIRect.h"

ENGINE_DEFINE_COMPONENT(NPCController) {
    b.Field("hp_width", &NPCController::hp_width);
    b.Field("hp_lerp_speed", &NPCController::hp_lerp_speed);
}
ENGINE_DEFINE_COMPONENT(NPCEditor) {}

// Data ------------------------------------------------------------------------------------------

NPCData NPCData::CreateData(std::shared_ptr<const NpcConfig> config) {
    NPCData data;
    data.InitData(std::move(config));
    return data;
}

// Hp starts full at the player's capacity times the row's ratio: a capacity of 200 with a ratio of
// 0.5 gives 100. A null row leaves the defaults. Without a scene, player or avatar data the
// capacity stays 0, and then any hit that is let through kills.
void NPCData::InitData(std::shared_ptr<const NpcConfig> row) {
    config = std::move(row);
    if (!config) return;
    npc_type = config->npc_type;
    move_speed = config->speed_val;
    float player_capacity = 0;
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->player_controller && scene->player_controller->avatar_data)
        player_capacity = scene->player_controller->avatar_data->hp_capacity;
    hp_capacity = cur_hp = player_capacity * config->hp_ratio;
}

bool NPCData::OnInjured(float damage) {
    cur_hp -= damage;
    // A hit for exactly the remaining hp kills too: 30 hp less 30 or less 45 both end at a stored
    // 0 and return true.
    if (cur_hp <= 0) {
        cur_hp = 0;
        return true;
    }
    return false;
}

// States ----------------------------------------------------------------------------------------

std::unique_ptr<NPCState> NPCState::Create(NPCStateType type, NPCController* npc) {
    switch (type) {
    case NPCStateType::Idle: return std::make_unique<NPCIdleState>(type, npc);
    case NPCStateType::Run: return std::make_unique<NPCRunState>(type, npc);
    case NPCStateType::Injured: return std::make_unique<NPCInjuredState>(type, npc);
    case NPCStateType::TakeUp: return std::make_unique<NPCTakeResState>(type, npc);
    case NPCStateType::PutDown: return std::make_unique<NPCPutDownResState>(type, npc);
    case NPCStateType::Fear: return std::make_unique<NPCFearState>(type, npc);
    case NPCStateType::Dead: return std::make_unique<NPCDeadState>(type, npc);
    case NPCStateType::Finish: return std::make_unique<NPCFinishState>(type, npc);
    case NPCStateType::Rescue: return std::make_unique<NPCRescueState>(type, npc);
    default: break;
    }
    engine::Log::Error("NPCState Create Error! Type:", static_cast<int>(type));
    // The fallback object behaves as idle but keeps the type it was asked for, so SetState still
    // treats it as different from the real idle state.
    return std::make_unique<NPCIdleState>(type, npc);
}

namespace {

// The shared test for a one-shot clip being over: 95 percent played is enough, so the states that
// use it move on shortly before the last frame.
bool Played95(NPCController* npc, const std::string& clip) {
    return AnimationUtil::IsAnimationPlayedPercentage(npc->game_object, clip, 0.95f);
}

// Gives null for a character that is not a worker, so the carrying states skip their box handling
// for other roles.
WorkerController* Worker(NPCController* npc) { return dynamic_cast<WorkerController*>(npc); }

} // namespace

void NPCIdleState::OnEnterState() { m_npc->SetPathCatchState(false); }
void NPCIdleState::DoStateLogic(float) { m_npc->LoopClip(m_npc->ANI_IDLE); }

void NPCRunState::OnEnterState() { m_npc->SetPathCatchState(true); }
void NPCRunState::DoStateLogic(float) { m_npc->LoopClip(m_npc->ANI_RUN); }

// The hit has already started the clip.
void NPCInjuredState::OnEnterState() { m_npc->SetPathCatchState(false); }
void NPCInjuredState::DoStateLogic(float) {
    if (Played95(m_npc, m_npc->ANI_INJURED)) m_npc->SetState(m_npc->IDLE_STATE);
}

// The clip name comes from GetAnimationWithState, which is empty in the base class, so a role that
// uses the carrying states has to override it.
void NPCTakeResState::OnEnterState() {
    m_npc->SetPathCatchState(false);
    if (WorkerController* worker = Worker(m_npc)) worker->TakeUpRes();
    AnimationUtil::CrossAnimate(m_npc->game_object, m_npc->GetAnimationWithState(this), engine::WrapMode::ClampForever);
}
void NPCTakeResState::DoStateLogic(float) {
    if (!Played95(m_npc, m_npc->GetAnimationWithState(this))) return;
    // The state does not leave by itself. FinishTakeUp is called on every update past the 95
    // percent mark for as long as this state stays current.
    if (WorkerController* worker = Worker(m_npc)) worker->FinishTakeUp();
}

void NPCPutDownResState::OnEnterState() {
    m_npc->SetPathCatchState(false);
    const std::string clip = m_npc->GetAnimationWithState(this);
    // Unlike taking up, a put-down clip that is already running is left to go on instead of being
    // faded in again.
    if (!AnimationUtil::IsPlayingAnimation(m_npc->game_object, clip))
        AnimationUtil::CrossAnimate(m_npc->game_object, clip, engine::WrapMode::ClampForever);
}
void NPCPutDownResState::DoStateLogic(float) {
    if (!Played95(m_npc, m_npc->GetAnimationWithState(this))) return;
    if (WorkerController* worker = Worker(m_npc)) worker->FinishPutDown();
}

void NPCFearState::OnEnterState() {
    m_npc->SetPathCatchState(false);
    // The state object is reused for the character's whole life, so the timer must restart here or
    // a second fright would end at once. Asking for fear while already in fear does not get here,
    // because SetState ignores an equal type, so it does not prolong the fright.
    cur_time = 0;
}
void NPCFearState::DoStateLogic(float deltaTime) {
    cur_time += deltaTime;
    if (cur_time >= fear_time) {
        m_npc->SetState(m_npc->IDLE_STATE);
        // Returning here keeps the fear clip from being started again after the switch to idle.
        return;
    }
    m_npc->LoopClip(m_npc->ANI_FEAR);
}

// Stops whatever is playing and starts the death clip without a fade, then holds its last frame.
// The class has no per-update logic of its own, so it takes a SetState from outside, such as
// Rebirth, to leave it.
void NPCDeadState::OnEnterState() {
    if (!AnimationUtil::IsPlayingAnimation(m_npc->game_object, m_npc->ANI_DEAD)) {
        AnimationUtil::Stop(m_npc->game_object);
        AnimationUtil::PlayAnimate(m_npc->game_object, m_npc->ANI_DEAD, engine::WrapMode::ClampForever);
    }
    m_npc->SetPathCatchState(false);
}

void NPCFinishState::OnEnterState() { m_npc->SetPathCatchState(false); }
void NPCFinishState::DoStateLogic(float) { m_npc->LoopClip(m_npc->ANI_IDLE); }

void NPCRescueState::OnEnterState() { m_npc->SetPathCatchState(false); }
void NPCRescueState::DoStateLogic(float) { m_npc->LoopClip(m_npc->ANI_RESCUE); }

// Controller --------------------------------------------------------------------------------------

float NPCController::Now() { return static_cast<float>(engine::Time::ScaledTime()); }

void NPCController::Awake() { controller_type = ControllerType::Npc; }

void NPCController::Start() {
    nav_pather = GetComponent<ControllerNavPath>();
    if (nav_pather) nav_pather->SetSpeed(npc_data.move_speed);
    Init();
    if (engine::Transform* bar = transform->Find("Hp_Bar")) {
        hp_bar = bar->game_object->GetComponent<SceneZUIMeshSprite>();
        engine::GameObject* clip = hp_bar ? hp_bar->m_showClipObj.Get() : nullptr;
        hp_rect = clip ? clip->GetComponent<ZUIRect>() : nullptr;
    }
    // Must follow the lookup above, because SetHpBar reads the current width from hp_rect. It also
    // sends a full bar to the HUD.
    SetHpBar(1);
}

void NPCController::Update() { Dologic(engine::Time::DeltaTime()); }

void NPCController::OnDestroy() {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene) return;
    auto it = scene->NPC_Set.find(npc_id);
    // The entry is erased only if it still points to this object, so another character registered
    // under the same id keeps its place.
    if (it != scene->NPC_Set.end() && it->second == this) scene->NPC_Set.erase(it);
}

// states_ owns the object and the caller gets a plain pointer. That pointer stays valid when the
// vector grows, since only the owning pointers move, not the states themselves.
NPCState* NPCController::AddState(NPCStateType type) {
    states_.push_back(NPCState::Create(type, this));
    return states_.back().get();
}

// Makes the states both roles share. The carrying and rescue states are not among them, so a role
// that needs those has to add them itself.
void NPCController::Init() {
    IDLE_STATE = AddState(NPCStateType::Idle);
    RUN_STATE = AddState(NPCStateType::Run);
    INJURED_STATE = AddState(NPCStateType::Injured);
    DEAD_STATE = AddState(NPCStateType::Dead);
    FEAR_STATE = AddState(NPCStateType::Fear);
    FINISH_STATE = AddState(NPCStateType::Finish);
    // Set directly because SetState does nothing while npcState is null. Idle's OnEnterState
    // therefore does not run for this first state.
    npcState = IDLE_STATE;
    controller_type = ControllerType::Npc;
}

// The order matters: the current state acts first, then DetermineState may replace it, so a state
// chosen there gets its first DoStateLogic on the next update.
void NPCController::Dologic(float deltaTime) {
    if (npcState) npcState->DoStateLogic(deltaTime);
    DetermineState();
    UpdateHpBar();
    FaceHpBarToCamera();
}

void NPCController::FaceHpBarToCamera() {
    const engine::Camera* cam = engine::Camera::Main();
    if (!hp_bar || !cam) return;
    engine::Transform* bar = hp_bar->transform;
    engine::Vector3 away = bar->Position() - cam->transform->Position();
    away.y = 0;
    // With the camera straight above or below the bar nothing is left once the height is dropped,
    // and normalizing a zero vector would give an invalid rotation. The bar keeps its last
    // rotation instead.
    if (engine::Vec::SqrMagnitude(away) < 1e-6f) return;
    // A sprite shows its face to a camera behind it: its forward points away from the camera.
    bar->SetRotation(engine::Quat::LookRotation(glm::normalize(away)));
}

void NPCController::SetState(NPCState* state) {
    // States are compared by type, not by pointer. Setting the current type again is ignored, so
    // its enter code, clip start and timer do not run a second time.
    if (!npcState || !state || state->GetStateType() == npcState->GetStateType()) return;
    npcState->OnExitState();
    // Replaced before OnEnterState, so code run on entering already sees the new state as current.
    npcState = state;
    npcState->OnEnterState();
}

// True once the length of the ANI_INJURED clip has passed since the last accepted hit, in scaled
// game time. With a 0.8 second clip and a hit at 10.0 it turns true at 10.8; without the clip the
// length is 0 and it is true at once.
bool NPCController::FinishedInjuredCD() {
    auto* anim = GetComponent<engine::Animation>();
    engine::AnimationState* clip = anim ? anim->GetState(ANI_INJURED) : nullptr;
    const float length = clip ? clip->Length() : 0;
    return Now() - injured_time >= length;
}

void NPCController::SetPathCatchState(bool status) {
    // Catching is called only on a real change, so states may ask for the same value repeatedly. A
    // character without the navigation component ignores the request.
    if (nav_pather && nav_pather->GetCatchingState() != status) nav_pather->Catching(status);
}

void NPCController::LoopClip(const std::string& clip) {
    if (!AnimationUtil::IsPlayingAnimation(game_object, clip))
        AnimationUtil::CrossAnimate(game_object, clip, engine::WrapMode::Loop);
}

void NPCController::HoldClip(const std::string& clip) {
    AnimationUtil::CrossAnimate(game_object, clip, engine::WrapMode::ClampForever);
}

// Hits count only while the mission is in play and not paused, and not on a dead character. Before
// Start has made the states npcState is null, so hits are refused then as well.
bool NPCController::AcceptsHits() const {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || scene->GamePlayingState != GameSceneController::PlayingState::Gaming || scene->is_logic_paused)
        return false;
    return npcState && npcState != DEAD_STATE;
}

// TakeHit calls this after killing hits too, so the bar also slides down to 0 on death.
void NPCController::AfterHit() {
    SetHpBar(HpPercent());
    GameSceneController* scene = GameSceneController::Instance();
    if (GameMainPanelController* hud = scene ? scene->game_main_panel : nullptr) hud->ShowHelpLabelEff("HELP_eff1");
}

void NPCController::SetHpBar(float percent) {
    last_hp_update_time = Now();
    is_hp_update = true;
    hp_target_width = hp_width * percent;
    // The slide starts from the width shown now, not from the previous target, so a second hit in
    // the middle of a slide continues without a jump. With a full width of 49, half hp sets the
    // target to 24.5.
    hp_ori_width = hp_rect ? hp_rect->Size().x : hp_width;
    GameSceneController* scene = GameSceneController::Instance();
    if (GameMainPanelController* hud = scene ? scene->game_main_panel : nullptr) hud->SetNpcHpBar(percent);
}

void NPCController::UpdateHpBar() {
    if (!is_hp_update) return;
    // The progress is worked out from the start time rather than added up per frame, so the frame
    // rate does not change the speed. At a speed of 2, a slide from 49 to 24.5 is halfway, at
    // 36.75, after 0.25 seconds and ends after 0.5.
    const float k = std::clamp((Now() - last_hp_update_time) * hp_lerp_speed, 0.0f, 1.0f);
    if (hp_rect) {
        hp_rect->SetSize({hp_ori_width + (hp_target_width - hp_ori_width) * k, hp_rect->Size().y});
        hp_rect->SetNeedUpdate(true);
        if (hp_bar) hp_bar->SetNeedUpdate(true);
    }
    // The flag is dropped after the final width is written, and also when there is no hp_rect, so
    // later updates return early.
    if (k >= 1) is_hp_update = false;
}

void NPCController::Recover(float hp) {
    npc_data.cur_hp = std::clamp(npc_data.cur_hp + hp, 0.0f, npc_data.hp_capacity);
    SetHpBar(HpPercent());
    GameSceneController* scene = GameSceneController::Instance();
    constexpr size_t kHealEffect = 5;
    // The heal itself is already done here; a missing scene, a list too short for index 5 or an
    // empty entry costs just the effect.
    if (!scene || scene->Eff_Accessory.size() <= kHealEffect || scene->Eff_Accessory[kHealEffect].empty()) return;
    engine::World* world = game_object->GetWorld();
    engine::GameObject* eff = world->Instantiate(scene->Eff_Accessory[kHealEffect], transform->Position(),
                                                 engine::Quaternion(1, 0, 0, 0), transform);
    if (eff) world->Destroy(eff, 3.0f);
}

void NPCController::Rebirth() {
    // Adding the whole capacity and clamping gives full hp from any starting value: with a
    // capacity of 100, both 0 and 40 end at 100.
    npc_data.cur_hp = std::clamp(npc_data.cur_hp + npc_data.hp_capacity, 0.0f, npc_data.hp_capacity);
    SetHpBar(HpPercent());
    // Leaving the dead state is what lets AcceptsHits admit hits again.
    SetState(IDLE_STATE);
}

// Factory -----------------------------------------------------------------------------------------

std::string NPCFactory::TemplatePath(AvatarType avatar) {
    std::string path = "Prefabs/NPC/NPC";
    if (avatar == AvatarType::None) return path;
    const GameConfig* cfg = GameConfig::Instance();
    const ConfigRow<AvatarConfig>* row = cfg ? cfg->AvatarConfig_Set.Find(avatar) : nullptr;
    if (row && *row) path += (*row)->avatar_name;
    return path;
}

// Other types give null and leave the object untouched, so the caller has to clean it up, as
// CreateNPC does.
NPCController* NPCFactory::AddControllerWithType(NpcType type, engine::GameObject* obj) {
    if (!obj) return nullptr;
    switch (type) {
    case NpcType::N_FOLLOWER: return obj->AddComponent<FollowerController>();
    case NpcType::N_WORKER: return obj->AddComponent<WorkerController>();
    default: return nullptr;
    }
}

std::string NPCFactory::GetNpcTypeControllerName(NpcType type) {
    switch (type) {
    case NpcType::N_FOLLOWER: return "FollowerController";
    case NpcType::N_WORKER: return "WorkerController";
    default: return "NPCController";
    }
}

NPCController* NPCFactory::CreateNPC(NpcType type, const engine::Vector3& position, const engine::Quaternion& rotation,
                                     AvatarType avatar) {
    engine::World* world = engine::World::Current();
    GameSceneController* scene = GameSceneController::Instance();
    const GameConfig* cfg = GameConfig::Instance();
    const ConfigRow<NpcConfig>* row = cfg ? cfg->NpcConfig_Set.Find(type) : nullptr;
    // Checked before anything is instantiated, so a missing row leaves no objects behind in the
    // world.
    if (!row || !*row) {
        engine::Log::Error("NPCFactory: no NpcCfg row for npc type ", static_cast<int>(type));
        return nullptr;
    }
    if (!world || !scene) return nullptr;
    const std::string path = TemplatePath(avatar);
    engine::GameObject* holder = world->Instantiate(path);
    auto* ref = holder ? holder->GetComponent<SingleTemplateReference>() : nullptr;
    engine::GameObject* obj = ref && !ref->Instance.empty() ? world->Instantiate(ref->Instance, position, rotation) : nullptr;
    // The holder just supplies the name of the model to make. It goes once ref->Instance has been
    // read, since ref belongs to it, and it is removed even when no model came out.
    if (holder) world->DestroyImmediate(holder);
    if (!obj) {
        engine::Log::Error("NPCFactory: the template ", path, " names no model");
        return nullptr;
    }
    NPCController* npc = AddControllerWithType(type, obj);
    if (!npc) {
        engine::Log::Error("NPCFactory: npc type ", static_cast<int>(type), " has no controller");
        world->DestroyImmediate(obj);
        return nullptr;
    }
    // Has to happen before the controller's Start, which passes move_speed to the navigation
    // component.
    npc->SetNpcData(NPCData::CreateData(*row));
    npc->npc_id = scene->NPCIndex();
    obj->name = "NPC_" + std::to_string(npc->npc_id);
    // The key must equal npc_id, because OnDestroy looks the character up by it.
    scene->NPC_Set[npc->npc_id] = npc;
    return npc;
}
