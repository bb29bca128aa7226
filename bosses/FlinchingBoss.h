#pragma once
// What the bosses that flinch share (all but the cook): their centre 1.6 units up, the boss hit
// intake with its flinch in the chase, the state switch that restarts the flinch sum, the death
// that drops the body and removes it 3 s later, and no chainsaw grab, knock-back or ground sound.
// Each boss names its own hurt clips, how a flinch starts its clip, the hits it shrugs off and
// whether its aura goes out at death.
#include <string>

#include "enemies/EnemyController.h"

class FlinchingBoss : public EnemyController {
    ENGINE_COMPONENT(FlinchingBoss, EnemyController)
public:
    float injured_val_state = 0;    // damage taken since the last change of state
    float injured_val_percent = 0;  // share of full health that makes a chasing boss flinch
    engine::Handle<engine::GameObject> eff_bellow_obj;  // the roar, where the boss has one
    engine::Handle<engine::GameObject> eff_angry_obj;   // the rage aura, where the boss has one

    engine::Vector3 centroid() const override;
    // Dropped in Show and Dead. Hatred for any damage, 0 included; in coop the room hears of a
    // hit and of a kill. A boss that lives flinches only while it chases.
    void OnHit(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
               const engine::Vector3& hit_normal) override;
    void OnDead(float damage, WeaponController* weapon, ObjectController* controller, const engine::Vector3& hit_point,
                const engine::Vector3& hit_normal) override;
    void SetState(EnemyState* state) override;
    bool OnChaisawSpecialHit(float, WeaponController*, ObjectController*, const engine::Vector3&,
                             const engine::Vector3&) override {
        return false;
    }
    void OnChaisawInjuredResease(ObjectController*) override {}
    void OnChaisawSkillDead(ObjectController*) override {}
    void OnShowUnderGround() override {}
    void OnRepel(const engine::Vector3&) override {}
    void RepelOver() override {}
    void FixedUpdate() override {}

    static constexpr float kRemoveDelay = 3;

    // The hurt clip of a flinch for a draw of 0..99.
    virtual std::string HurtClip(int draw) { return ANI_INJURED; }

protected:
    // 0..99.
    virtual int HurtDraw() const;
    // Hits that land while this is true are ignored whole: no hatred, no damage, no blood.
    virtual bool ShrugsOffHits() const { return false; }
    // Starts ANI_INJURED for a flinch; by default the clip playing is cut first.
    virtual void PlayHurtClip();
    bool aura_stops_at_death = true;
    // The roar and the aura as every raging boss plays them, and the roar stopped after.
    void PlayRoarAndAura();
    void StopRoar();
    // A child effect found by name, logged when the model lacks it.
    engine::GameObject* Effect(const char* name) const;

public:
    static void PlayParticles(engine::GameObject* g);
    // Stopped and hidden: the effect is seen only while it plays.
    static void StopParticles(engine::GameObject* g);
};
