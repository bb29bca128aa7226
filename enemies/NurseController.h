#pragma once
// The ranged zombie: spits a ball of saliva on an arc that ends where its target's middle was
// when the spit clip began, and now and then stops to vomit in a three-clip skill. It attacks
// only with a clear line to its target: 80 in 100 choices spit, 20 vomit. Its death follows the
// zombie's, and its hat goes with its head.
#include <string>

#include "enemies/EnemyController.h"
#include "enemies/EnemyState.h"
#include "weapons/ProjectileController.h"

class NurseController : public EnemyController {
    ENGINE_COMPONENT(NurseController, EnemyController)
public:
    static constexpr float kSpitSpeed = 12;
    static constexpr const char* kMouth =
        "Bip01/Bip01 Spine/Bip01 Spine1/Bip01 Neck/Dummy_Head/Bip01 Head/Bip01 Jaw/Mouth02";

    std::string ani_run01 = "Forward01", ani_run02 = "Forward02";
    std::string ani_injure01 = "Damage01", ani_injure02 = "Damage02", ani_injure03 = "Damage03";
    std::string ani_dead01 = "Death01", ani_dead02 = "Death02", ani_dead03 = "Death03", ani_dead04 = "Death04";
    std::string ani_skill01 = "Attack02_01", ani_skill02 = "Attack02_02", ani_skill03 = "Attack02_03";
    std::string ani_attack00 = "Attack00", ani_attack01 = "Attack01";
    EnemyState* NURSE_SKILL_STATE = nullptr;
    engine::Handle<engine::Transform> mouth_trans;
    engine::Handle<engine::GameObject> Saliva_Eff;
    engine::Vector3 fire_target{0};
    engine::Handle<engine::GameObject> eff_vomit;
    bool is_firing = false;
    engine::Handle<engine::GameObject> nurse_hat;
    // The spit's template (the second accessory).
    std::string spit_template;

    void OnDestroy() override;
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void Init() override;
    void DetermineNormalState() override;
    // In range and with nothing between the two middles.
    bool CouldEnterAttackState() override;
    void FireUpdate(float deltaTime) override;
    void Fire() override;
    // Launches the spit at the aim point fixed when the clip began.
    void CheckHit() override;
    void CheckHitAfter() override { is_firing = false; }
    void OnHeadFall() override;
    void OnHeadCrash() override;

    void RandomAttackAnimation();
    void ResetInjureAni();
    void DoSkillAttack();
    void PlayVomitEff();
    void StopVomitEff();

    // The launch velocity from a mouth to a point at 12 units per second under the vertical
    // gravity g: the arc ends there after |D| / 12 s. None for a point at the mouth.
    static engine::Vector3 LaunchVelocity(const engine::Vector3& from, const engine::Vector3& to, float g);

protected:
    // 0..99, one per choice.
    virtual int Draw() const;
};

// The vomit: its start clip, a 1.5 s loop with the vomit effect showing, its end clip, then Idle.
class NurseVomitState : public NurseSkillState {
public:
    int skill_stpe = 0;
    NurseController* nurse = nullptr;
    float cur_skill_time = 0;

    void OnEnterState() override;
    void DoStateLogic(float deltaTime) override;
    void OnExitState() override;
};

// The puddle's turn on a surface: its up axis the normal, its forward as near world forward as
// that allows.
engine::Quaternion PuddleTurn(const engine::Vector3& normal);

// The spit in flight: falls under the scene's gravity, hits the actor it touches (never its
// thrower, never another enemy shot) and leaves a puddle on the ground below.
class NurseProjectile : public ProjectileController {
    ENGINE_COMPONENT(NurseProjectile, ProjectileController)
public:
    std::string Saliva_area;

    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void OnProjectileCollideStay(engine::GameObject*) override {}
    void UpdateTransform(float dt) override;
};
