#pragma once
// The enemy actor as the player's weapons, skills and guardians see it: its damage intake, its
// hatred table and its place in the scene's enemy registry. The enemy kinds grow on this class.
#include <map>

#include "data/GameEnums.h"
#include "player/EnemyActor.h"

class EnemyController : public EnemyActor {
    ENGINE_COMPONENT(EnemyController, EnemyActor)
public:
    struct EnemyData {
        EnemyType enemy_type = EnemyType::E_ZOMBIE;
        float hp_capacity = 100;
        float cur_hp = 100;
    };

    EnemyData enemy_data;
    int enemy_id = 0;          // the key in the scene's registry; given on registration when 0
    bool is_boss = false;
    bool is_enchant = false;
    float last_hit_time = -1;  // game time of the last hit that counted
    ObjectController* target_player = nullptr;
    std::map<ObjectController*, float> hate_set;

    bool IsBoss() const override { return is_boss; }
    EnemyType GetEnemyType() const override { return enemy_data.enemy_type; }
    bool IsEnchant() const { return is_enchant; }
    virtual bool IsDead() const { return dead_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Ignored once dead; otherwise records the hit, credits the attacker's hatred, plays the hit
    // sound of bullet and bat weapons and takes the damage; at 0 or below the enemy dies.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;

    virtual void AddHateTarget(ObjectController* actor, float hate);
    void RemoveTargetFromHateSet(ObjectController* actor) override;
    // The end of a chainsaw grab: an enemy out of health dies, counted as a kill; any other
    // goes on.
    void OnChaisawInjuredResease(ObjectController* player) override;
    // The grab: the dead, bosses and the timed boomer refuse; others accept a draw at or below
    // the configured percentage, lose the damage without a death test and are held.
    bool OnChaisawSpecialHit(float damage, WeaponController* weapon, ObjectController* player,
                             const engine::Vector3& hit_point, const engine::Vector3& hit_normal) override;
    float HpCapacity() const override { return enemy_data.hp_capacity; }
    bool IsChaisawHeld() const { return chaisaw_held_; }

protected:
    // 0..99.
    virtual int ChaisawDraw() const;
    void Register();
    void Unregister();
    bool dead_ = false;
    bool chaisaw_held_ = false;
};
