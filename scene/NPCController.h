#pragma once
// The mission's friendly character: a key actor that enemies attack, the player heals and a paid
// revival brings back. The base keeps the state machine, the hp and its in-world bar, healing and
// revival; the two roles (the follower led home, the worker carrying a box home) decide their own
// movement and their reaction to a hit. Its death is not reported by itself: the mission kind that
// owns it polls the state.
#include <memory>
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "player/ObjectController.h"
#include "player/ObjectState.h"
#include "scene/NpcConfig.h"

class ControllerNavPath;
class SceneZUIMeshSprite;
class ZUIRect;
class NPCController;

enum class NPCStateType : int {
    None = 0,
    Idle = 1,
    Run = 2,
    Injured = 3,
    TakeUp = 4,
    PutDown = 5,
    Fear = 6,
    Dead = 7,
    Finish = 8,
    Rescue = 9,
};

// The runtime numbers of one character, made from its configuration row.
struct NPCData {
    std::string npc_name;
    NpcType npc_type = NpcType::N_NONE;
    float move_speed = 0;
    float hp_capacity = 0;
    float cur_hp = 0;
    std::shared_ptr<const NpcConfig> config;

    static NPCData CreateData(std::shared_ptr<const NpcConfig> config);
    // The capacity is the local player's at this moment times the row's ratio; later upgrades do
    // not rescale it.
    void InitData(std::shared_ptr<const NpcConfig> row);
    // Takes the whole damage off; true when nothing is left (stored as 0).
    bool OnInjured(float damage);
};

class NPCState : public ObjectState {
public:
    NPCState(NPCStateType type, NPCController* npc) : state_type(type), m_npc(npc) {}
    NPCStateType GetStateType() const { return state_type; }

    // The object of the type's class; an unknown type is logged and behaves as idle.
    static std::unique_ptr<NPCState> Create(NPCStateType type, NPCController* npc);

    NPCStateType state_type;
    NPCController* m_npc;
};

class NPCIdleState : public NPCState {
public:
    using NPCState::NPCState;
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};
class NPCRunState : public NPCState {
public:
    using NPCState::NPCState;
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};
class NPCInjuredState : public NPCState {
public:
    using NPCState::NPCState;
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};
class NPCTakeResState : public NPCState {
public:
    using NPCState::NPCState;
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};
class NPCPutDownResState : public NPCState {
public:
    using NPCState::NPCState;
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};
class NPCFearState : public NPCState {
public:
    using NPCState::NPCState;
    float cur_time = 0;
    float fear_time = 5;
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};
class NPCDeadState : public NPCState {
public:
    using NPCState::NPCState;
    void OnEnterState() override;
};
class NPCFinishState : public NPCState {
public:
    using NPCState::NPCState;
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};
class NPCRescueState : public NPCState {
public:
    using NPCState::NPCState;
    void DoStateLogic(float deltaTime) override;
    void OnEnterState() override;
};

class NPCController : public ObjectController {
    ENGINE_COMPONENT(NPCController, ObjectController)
public:
    std::string ANI_RESCUE = "Fear01";
    std::string ANI_IDLE = "Idle01";
    std::string ANI_RUN = "Forward01";
    std::string ANI_INJURED = "Damage01";
    std::string ANI_DEAD = "Death01";
    std::string ANI_FEAR = "Fear01";
    std::string ani_injured = "Damage01";
    std::string ani_injured_res = "Take_Damage01";

    NPCState* IDLE_STATE = nullptr;
    NPCState* RUN_STATE = nullptr;
    NPCState* INJURED_STATE = nullptr;
    NPCState* DEAD_STATE = nullptr;
    NPCState* FEAR_STATE = nullptr;
    NPCState* FINISH_STATE = nullptr;
    NPCState* npcState = nullptr;

    NPCData npc_data;
    ControllerNavPath* nav_pather = nullptr;
    int npc_id = -1;
    float injured_time = 0;
    SceneZUIMeshSprite* hp_bar = nullptr;
    ZUIRect* hp_rect = nullptr;
    float hp_width = 49;
    float last_hp_update_time = 0;
    bool is_hp_update = false;
    float hp_target_width = 0;
    float hp_ori_width = 0;
    float hp_lerp_speed = 2;

    void Awake() override;
    // The first frame: the navigation component, the states, the bar.
    void Start() override;
    void Update() override;
    // A character destroyed before its scene leaves the registry with it.
    void OnDestroy() override;

    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override {}
    // Full hp and Idle; the role resumes its work at the next update.
    void Rebirth() override;
    virtual void Init();
    virtual void Dologic(float deltaTime);
    virtual void DetermineState() {}
    // Enter and exit run only when the type changes.
    virtual void SetState(NPCState* state);
    virtual bool FinishedInjuredCD();
    virtual void SetPathCatchState(bool status);
    virtual std::string GetAnimationWithState(NPCState* /*state*/) { return {}; }
    // Health rises by hp, up to the capacity; a dead character stays dead. The heal effect shows
    // on it for 3 seconds.
    virtual void Recover(float hp);

    NPCState* Npc_State() const { return npcState; }
    NPCStateType StateType() const { return npcState ? npcState->GetStateType() : NPCStateType::None; }
    float LastInjuredTime() const { return injured_time; }
    // The bar slides to the percent over 1 / hp_lerp_speed seconds of game time; the HUD's bar
    // takes the same percent.
    void SetHpBar(float percent);
    void UpdateHpBar();
    // The bar turns to the main camera about the vertical, so it reads from any side: a follower
    // runs home with its back to the player behind it.
    void FaceHpBarToCamera();
    void SetNpcData(const NPCData& data) { npc_data = data; }
    float HpPercent() const { return npc_data.hp_capacity > 0 ? npc_data.cur_hp / npc_data.hp_capacity : 0; }

    // Loops a clip unless it is playing; holds one on its last frame.
    void LoopClip(const std::string& clip);
    void HoldClip(const std::string& clip);

protected:
    // The hit rule both roles share; `react` is the role's reaction, run when the hit did not kill.
    template <class React>
    void TakeHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                 const engine::Vector3& hit_normal, React react) {
        if (!AcceptsHits()) return;
        injured_time = Now();
        if (npc_data.OnInjured(damage)) {
            OnDead(damage, weapon, controller, hit_point, hit_normal);
            SetState(DEAD_STATE);
        } else {
            react();
        }
        AfterHit();
    }
    bool AcceptsHits() const;
    void AfterHit();
    static float Now();
    // The state objects, one per type, for the character's whole life.
    NPCState* AddState(NPCStateType type);

private:
    std::vector<std::unique_ptr<NPCState>> states_;
};

// Makes the characters the mission kinds put into the scene.
class NPCFactory {
public:
    NPCFactory() = delete;
    // Loads the holder of the avatar's look ("Prefabs/NPC/NPC", followed by the avatar's name for
    // one), makes its model at the pose with the role's controller and the type's data, names it
    // "NPC_<id>" and registers it. None (logged) without the type's row or the template.
    static NPCController* CreateNPC(NpcType type, const engine::Vector3& position, const engine::Quaternion& rotation,
                                    AvatarType avatar);
    static NPCController* AddControllerWithType(NpcType type, engine::GameObject* obj);
    static std::string GetNpcTypeControllerName(NpcType type);
    // The holder path of an avatar's look; the default look for None or an avatar without a row.
    static std::string TemplatePath(AvatarType avatar);
};

// An editor marker with no behaviour.
class NPCEditor : public engine::Component {
    ENGINE_COMPONENT(NPCEditor, engine::Component)
};
