#pragma once
// The base of every enemy and boss: its data, its state machine stepped once per frame, its
// target and hatred, its damage intake and the navigation switches over its ControllerNavPath.
// The kinds override the virtual operations they need.
#include "coop/ZNetConnection.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "coop/CoopBossCfg.h"
#include "enemies/EnemyData.h"
#include "enemies/EnemyState.h"
#include "engine/core/Task.h"
#include "net/ZNetObject.h"
#include "player/EnemyActor.h"

class ControllerNavPath;
class ZNetObject;
class ZAudioController;
class SceneZUIMeshSprite;
class ZUIRect;
namespace engine {
class GameObject;
class Transform;
}

class EnemyController : public EnemyActor {
    ENGINE_COMPONENT(EnemyController, EnemyActor)
public:
    std::string ANI_SHOW = "Show01";
    std::string ANI_IDLE = "Idle01";
    std::string ANI_RUN = "Run";
    std::string ANI_ATTACK = "Attack01";
    std::string ANI_INJURED = "Damage01";
    std::string ANI_DEAD = "Death01";
    std::string ANI_RAIL;
    std::string ANI_PERCEIVE;
    std::string ANI_CHAISAW_INJURED = "Damage_OT01";
    std::string ANI_CUR_ATTACK = "Attack01";  // the attack clip in use; AfterShoot waits for it to stop
    std::string ANI_HALF_HP;

    // The thirteen base states, made by Init; the object owns them.
    EnemyState *SHOW_STATE = nullptr, *IDLE_STATE = nullptr, *PATROL_STATE = nullptr, *PERCEIVE_STATE = nullptr,
               *RAIL_STATE = nullptr, *CATCHING_STATE = nullptr, *SHOOT_STATE = nullptr,
               *AFTER_SHOOT_STATE = nullptr, *INJURED_STATE = nullptr, *DEAD_STATE = nullptr,
               *CHAISAW_INJURED_STATE = nullptr, *HALF_HP_STATE = nullptr, *FROZEN_STATE = nullptr;
    EnemyState* enemyState = nullptr;

    EnemyData enemy_data;
    // A handle: a target may be destroyed while the enemy still holds it.
    engine::Handle<ObjectController> target_player;
    ControllerNavPath* nav_pather = nullptr;
    float injured_time = 0;       // game time of the last accepted hit
    float check_target_rate = 2;  // least time between two target checks
    float check_target_time = 0;
    int enemy_id = -1;            // key in the scene's enemy tables; -1 until the factory gives one
    bool check_with_block = false;
    std::vector<std::string> m_accessory;
    bool is_partol = false;
    bool is_railing = false;
    bool is_rail_enable = false;
    engine::Component* cur_rail = nullptr;
    bool is_traped = false;
    engine::Component* trap_controller = nullptr;
    // Hatred per actor, kept in the order the actors were first entered. An entry outlives its
    // actor; the order keeps a handle to tell whether the actor is still there.
    struct HateEntry {
        ObjectController* key = nullptr;
        engine::Handle<ObjectController> actor;
    };
    std::map<ObjectController*, float> hate_set;
    std::vector<HateEntry> hate_order;
    ZAudioController* autio_controller = nullptr;
    // Model parts and effects of the body breaks; the break rules fill them.
    engine::Handle<engine::GameObject> head_ori, neck_ori, body_ori, head_broken, body_eff, head_broken_eff;
    std::string body_eff_template, head_broken_eff_template;
    int head_broken_percent = 50, body_broken_percent = 50;
    bool is_boss = false;
    bool is_enchant = false;
    engine::Handle<engine::GameObject> neck_blood_obj, enchant_buff_obj, ice_skin_obj, ice_skin_broken_obj,
        ice_body_broken_obj;
    ZNetObjectPtr znetObj;    // the room connection in coop play, none in single play
    float frozenTime = 0;
    bool is_ice_dead = false;
    float tem_speed = 0;
    bool is_hp_bar_inited = false;
    SceneZUIMeshSprite* hp_bar = nullptr;
    ZUIRect* hp_rect = nullptr;
    float hp_width = 49;
    float last_hp_update_time = 0;
    bool is_hp_update = false;
    float hp_target_width = 0, hp_ori_width = 0;
    float hp_lerp_speed = 2;
    ZAudioController* Zaudio_controller = nullptr;

    // EnemyActor
    bool IsBoss() const override { return is_boss; }
    EnemyType GetEnemyType() const override { return enemy_data.enemy_type; }
    EnemyStateType CurrentStateType() const override {
        return enemyState ? enemyState->GetStateType() : EnemyStateType::None;
    }
    void RemoveTargetFromHateSet(ObjectController* actor) override;
    // The end of a chainsaw grab: an enemy out of health dies, counted as a kill; any other
    // goes on.
    void OnChaisawInjuredResease(ObjectController* player) override;

    engine::Vector3 centroid() const override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Ignored once dead; otherwise records the hit, credits the attacker's hatred, plays the hit
    // sound of bullet and bat weapons and takes the damage; at 0 or below the enemy dies. In coop
    // a hit with damage tells the room ("enemyInjured", then "enemyDead" when it killed) and
    // counts for the local player.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    virtual bool IsDead() const { return dead_; }
    // A peer's hit: no sound, reaction or message; hp is taken without a death test. Damage that
    // is not finite or below 0 is logged and dropped.
    virtual void OnHitRemote(float damage, ObjectController* player, bool is_frozen, float ice_time);
    virtual void OnDeadRemote(float damage, ObjectController* player);
    // The mission or the boss fight is over: the enemy dies with its loot paid but not counted.
    virtual void OnMissionOverDead(ObjectController* player, const engine::Vector3& hit_point,
                                   const engine::Vector3& hit_normal);
    // Leaves the scene's tables a frame later, then the object goes after `time` seconds.
    engine::Task RemoveOnTime(float time);
    virtual void OnHitSound(WeaponController* weapon);
    void CreateInjuredBloodEff(const engine::Vector3& point, const engine::Vector3& normal);
    // The bat's push: the body slides along `dir` for total_repel_time under gravity.
    void OnRepel(const engine::Vector3& dir) override;
    virtual void RepelOver();
    void FixedUpdate() override;
    bool is_repel = false;
    engine::Vector3 repel_dir;
    float total_repel_time = 0.2f;

    virtual void Init();
    virtual void Dologic(float deltaTime);
    virtual void DetermineState();
    virtual void DetermineNormalState();
    virtual void FindTargetPlayer();
    virtual void CheckTargetPlayer();
    virtual void SetTargetPlayer();
    virtual void JustRushTo(bool status);
    virtual void SetState(EnemyState* state);
    virtual void SetEnemyData(const EnemyData& data);
    virtual bool CouldEnterAttackState();
    virtual bool CouldEnterCatchState();
    virtual void FireUpdate(float deltaTime);
    virtual void AfterFireUpdate(float deltaTime);
    virtual void Fire() {}
    virtual void CheckHit() {}
    virtual void CheckHitAfter() {}
    virtual bool FinishedInjuredCD();
    virtual void EnterAttack() { Fire(); }
    virtual void SetPathCatchState(bool status);
    virtual void DoSpecialCatching(float deltaTime) {}
    virtual void OnAttackInterval() {}
    virtual bool FinishAttackAni();
    virtual void StartRailing();
    virtual void EndRailing();
    virtual void DoPatrol(float deltaTime) {}
    virtual void EnterPatrol() {}
    virtual void OnShowUnderGround();
    virtual void AlwaysLookAtTarget();
    // The boss death show: the camera watches from "cg_view" in slowed time, the fight ends; at
    // 30 % of the clip time runs again, at its end the scene hears of it.
    virtual void OnBossDead();
    virtual void OnBossDeadHalf();
    virtual void OnBossDeadEnd();
    // A boss's rage holds the local player still for its length.
    virtual void PlayHalfHpEffect();
    virtual void OnHalfHpEffOver();
    void ShowNeckBloodEff();
    virtual void ShowEnchantBuff(bool show_state);
    // The ice skin shakes while frozen and breaks when the freeze ends.
    virtual void OnEnterFrozenState();
    virtual void OnExitFrozenState();
    void ShowIceSkinBroken();
    void HideIceSkinBroken();
    // An ice-gun kill shatters the body, for the kinds that have the shattered model.
    virtual void OnIceBodyCrash();
    virtual void OnShowOver() {}
    virtual void PlayPlayerAudio(const std::string& audio_name);

    // Hatred: a missing entry starts at 0 here (a taunt), at 1 for hits and applied targets.
    virtual void AddHateTarget(ObjectController* actor, float hate);
    // The grab: the dead, bosses and the timed boomer refuse; others accept a draw at or below
    // the configured percentage, lose the damage without a death test and are held.
    bool OnChaisawSpecialHit(float damage, WeaponController* weapon, ObjectController* player,
                             const engine::Vector3& hit_point, const engine::Vector3& hit_normal) override;
    float HpCapacity() const override { return enemy_data.hp_capacity; }
    bool IsChaisawHeld() const { return chaisaw_held_; }

    // Lowers the players' hatred over time while there is a target.
    void UpdataHateSet(float deltaTime);
    // True when level geometry lies between the enemy and the target.
    bool IsBlocked(const engine::Transform* target) const;

    // A target the room master chose, applied on the other peers once it resolves: a player or a
    // guardian by its owner's room user id, an enemy by its id. One that does not resolve within
    // kRemoteTargetTries frames is given up, as it is when the enemy dies or a newer change
    // arrives.
    static constexpr int kRemoteTargetTries = 150;
    engine::Task SetTargetPlayerRemote(ControllerType type, int tar_id);
    // Starts SetTargetPlayerRemote on the enemy in place of a change still pending.
    void StartTargetPlayerRemote(ControllerType type, int tar_id);
    // The actor a remote target change names, or none.
    ObjectController* ResolveRemoteTarget(ControllerType type, int tar_id) const;

    // The love gun: the enemy turns to the players' side (bosses and converted enemies refuse).
    // A peer that is not the room master asks the master instead and reports success.
    bool EnchantMonster() override;
    // The room master's conversion arriving on another peer.
    virtual bool RemoteEnchantMonster();

    // The chainsaw's finishing move kills: the head falls, the body bursts, the object goes 3 s later.
    virtual void OnChaisawSkillDead(ObjectController* player);

    EnemyState* Enemy_State() const { return enemyState; }
    int EnemyID() const { return enemy_id; }
    void EnemyID(int id) { enemy_id = id; }
    void SetBoss(bool boss) { is_boss = boss; }
    bool IsEnchant() const override { return is_enchant; }
    // Whom this enemy's attacks may reach, in table order: the other side's players, friendly
    // characters, guardians and converted enemies, or the hostile enemies once it is converted
    // itself. Gathered as handles first, since a victim's death may change the tables.
    std::vector<engine::Handle<ObjectController>> Opponents(const std::function<bool(ObjectController*)>& reaches) const;
    const std::vector<std::string>& Accessory() const { return m_accessory; }
    void Accessory(std::vector<std::string> list) { m_accessory = std::move(list); }
    bool IsRail() const { return is_railing; }
    void IsRail(bool on) { is_railing = on; }
    bool RailEnable() const { return is_rail_enable; }
    bool IsPartol() const { return is_partol; }
    void IsPartol(bool on) { is_partol = on; }
    bool WithoutBlockCheck() const { return check_with_block; }
    void WithoutBlockCheck(bool on) { check_with_block = on; }
    float LastInjuredTime() const { return injured_time; }
    float LastCheckTargetTime() const { return check_target_time; }
    bool AutioController() const { return autio_controller != nullptr; }
    // 9999 without a target.
    float SqrDistanceFromPlayer() const;
    // Idle, Patrol, Catching, Shoot, Injured, Dead or Frozen; any other type does nothing.
    void SetStateWithType(EnemyStateType type);
    // Holds the agent still for a while and gives it back its speed after.
    void StartLimitMove(float limit_time);
    void CancelLimitMove();

    // The health bar: a copy of the scene's bar template over the enemy.
    void CreateHpBar(const engine::Vector3& pos);
    void SetHpBar(float percent);
    void UpdateCurHpBar();
    void ShowHpbar();
    void HideHpbar();
    // One step of the bar animation; the logic step runs it while a bar exists.
    void UpdateHpBar();

    // A coop boss's health and damage come from its row; a row of another kind changes nothing.
    void SetEnemyBeCoopBoss(const CoopBossCfg& boss_cfg);

    // Head and body breaks at death, on the parts the kind's set-up found; the kinds' death
    // handling picks which run. The random variants succeed on a draw strictly above the
    // threshold: 1 the head fell, 2 it burst, 0 nothing.
    virtual void HeadBrokenFall(const engine::Vector3& hit_point, const engine::Vector3& hit_normal);
    virtual int RandomHeadBrokenFall(const engine::Vector3& hit_point, const engine::Vector3& hit_normal);
    virtual void HeadBrokenCrash();
    virtual bool RandomHeadBrokenCrash();
    virtual void BodyBrokenCrash();
    virtual bool RandomBodyBrokenCrash();
    // A walker's death by a hit: a frozen body shatters whole, any other may lose its head and
    // burst; nothing may hit the body afterwards, and it goes after `remove_delay` seconds.
    void BreakApartAndRemove(const engine::Vector3& hit_point, const engine::Vector3& hit_normal, float remove_delay);
    // Nothing may hit the body any more: every collider of the object is switched off and goes.
    void DropColliders();
    // The row's extra value `key` into `field`; without one `field` keeps its value and the error
    // names `who`, the key and the row.
    void ReadExValue(const char* who, const char* key, float& field) const;
    void HideShadow();
    virtual void OnHeadFall() {}
    virtual void OnHeadCrash() {}
    virtual void OnBodyCrashed();
    // 0..99, one per break variant.
    virtual int BreakDraw() const;

protected:
    // Tells the room a kill of this device's (nothing outside a room).
    void SendEnemyDead(float damage);
    // Whether a hit that neither kills nor freezes stops what the enemy is doing for its hurt clip.
    virtual bool HitInterrupts() const { return true; }
    // 0..99.
    virtual int ChaisawDraw() const;
    // In coop play with the room connection: sends one game message to the room.
    bool SendToRoom(NetDataObject message);
    // Single play builds no messages: a hit then costs no allocation for them.
    bool InRoom() const;
    // Converts without asking: the physics layer, the tables, the hatred and the marker.
    void ConvertToPlayersSide();
    // Tells a trap or rail trigger holding this enemy that it leaves, and forgets it.
    void LeaveHolder(engine::Component*& holder);
    bool chaisaw_held_ = false;
    // In coop play only the room master chooses targets.
    bool CoopFollower() const;
    // A state of the type made by EnemyState::Create and kept for the enemy's life.
    EnemyState* AddState(EnemyStateType type);
    engine::Task WaitNavThenSetSpeed();
    // A descendant by path, or none.
    engine::GameObject* Find(const std::string& path) const;
    bool dead_ = false;
    // A hit's hatred: a new attacker starts at 1, then the damage is added.
    void HitHatred(ObjectController* attacker, float damage);

private:
    // Enters an actor in the hatred table at `start` when it has no live entry.
    float& HateEntryOf(ObjectController* actor, float start);
    bool HateAlive(ObjectController* key) const;
    // Tells the room a target change (room master only).
    void SendTargetChange();

    std::vector<std::unique_ptr<EnemyState>> owned_states_;
    bool target_checked_ = false;  // a new enemy checks at its first state choice
    uint64_t remote_target_task_ = 0;
};
