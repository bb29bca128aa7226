#pragma once
// The cook boss: a cleaver blow up close, a running combo of blows a little farther, balls of
// dough that pin the player from farther still and, once he has raged, timed boomers called out
// of the grave nearest him. He never flinches and takes no hits during any cut-scene.
#include <string>

#include "enemies/EnemyController.h"
#include "engine/core/Task.h"

namespace engine {
class Collider;
class Transform;
}

class FatCookController : public EnemyController {
    ENGINE_COMPONENT(FatCookController, EnemyController)
public:
    std::string ANI_SKILL_FOCUS = "Skill01_01";
    std::string ANI_SKILL_COMBO = "Skill01_02";
    std::string ANI_SKILL_COMBO_END = "Skill01_03";
    std::string ANI_SKILL_REST = "Skill01_04";
    std::string ANI_SKILL_SUMMON = "Skill02";
    std::string ANI_SKILL_MIANTUAN = "Skill03";
    std::string ANI_IDLE_01 = "Idle01";
    std::string ANI_IDLE_02 = "Idle02";
    std::string ANI_IDLE_03 = "Fall_Back01";

    engine::Handle<engine::Collider> attackCollider;  // the cleaver in the right hand
    engine::Handle<engine::Transform> miantuanHand;   // the left hand, that throws
    engine::Handle<engine::Transform> spine;
    engine::Handle<engine::GameObject> scart;          // the skirt, with its own "Slow" and "Fast"

    EnemyState *SKILL_ATTACK_COMBO_STATE = nullptr, *SKILL_MIANTUAN_STATE = nullptr, *SKILL_SUMMON_STATE = nullptr,
               *AFTER_ATTACK_STATE = nullptr;

    float damage_ratio_combo = 1;
    float combo_viewRange = 5;
    float miantuan_viewRange = 7;
    float miantuan_flySpeed = 10;
    float avatarFreezeDuration = 180;
    float CD_normalAttack = 1, CD_comboAttack = 1, CD_miantuanAttack = 1;
    float curTime_normalAttack = 0, curTime_comboAttack = 0, curTime_miantuanAttack = 0;
    bool enable_normalAttack = false, enable_comboAttack = false, enable_miantuanAttack = false;

    engine::Handle<engine::GameObject> eff_ring, eff_combo1, eff_combo2, eff_summon, eff_miantuan;
    engine::Handle<engine::GameObject> ground_stone1, ground_stone2;
    engine::Handle<engine::GameObject> eff_angry_obj;
    engine::Handle<engine::GameObject> rage_prop;
    std::string stone_ani1, stone_ani2;

    engine::Vector3 centroid() const override;
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void Init() override;
    void Dologic(float deltaTime) override;
    void DetermineNormalState() override;
    void SetState(EnemyState* state) override;
    bool CouldEnterAttackState() override;
    void FireUpdate(float deltaTime) override;
    void Fire() override;
    void CheckHit() override;
    void EnterAttack() override { Fire(); }
    bool OnChaisawSpecialHit(float, WeaponController*, ObjectController*, const engine::Vector3&,
                             const engine::Vector3&) override {
        return false;
    }
    void OnChaisawInjuredResease(ObjectController*) override {}
    void OnChaisawSkillDead(ObjectController*) override {}
    void OnShowUnderGround() override {}
    void OnRepel(const engine::Vector3&) override {}
    void RepelOver() override {}
    void PlayHalfHpEffect() override;

    bool CouldEnterComboAttackState() const;
    bool CouldEnterMiantuanState() const;
    void PlayGroundStone();
    void HideGroundStone();
    // One unit per second backwards along his facing.
    void MoveBack(float deltaTime);

    void PlayEffRing();
    void PlayEffCombo1();
    void PlayEffCombo2();
    void StopEffCombo1();
    void StopEffCombo2();
    void PlayEffSummon();
    void PlayEffMiantuan();
    // After the rage the scene brings four timed boomers; before it nothing happens.
    void SummonTimerBoomer();
    // One ball at the target before the rage, three spread about it after.
    engine::Task ThrowMiantuan();

    static constexpr float kRemoveDelay = 3;
    static constexpr float kHpBarHeight = 3.4f;
};
