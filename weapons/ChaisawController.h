#pragma once
// The chainsaw: two alternating swings paced by their clips; at each swing's attack frame every
// enemy and box whose bounds overlap the saw's is cut. A touched enemy may let itself be
// grabbed instead, and the player then plays the finishing move.
#include <string>

#include "player/WeaponController.h"

class ChaisawController : public WeaponController {
    ENGINE_COMPONENT(ChaisawController, WeaponController)
public:
    std::string ani_shoot1 = "Electric_saw_UpperBody_Attack01";
    std::string ani_shoot2 = "Electric_saw_UpperBody_Attack02";
    std::string ani_shoot1_down = "Electric_saw_LowerBody_Attack01";
    std::string ani_shoot2_down = "Electric_saw_LowerBody_Attack02";
    engine::Handle<engine::GameObject> chaisaw_blood;

    void Awake() override;
    void Start() override;

    void Reset(engine::Transform* bone) override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void ResetFireAniSpeed(engine::GameObject* player) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void CheckHit(PlayerController* player) override;
    void EnableChaisawBlood(bool status) override;

    // Swaps to the other swing, upper and lower body together.
    void RandomAttackAnimation();
};
