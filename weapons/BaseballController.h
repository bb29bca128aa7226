#pragma once
// The baseball bat: each swing plays the player's bat clip once; whatever the bat's trigger
// touches in the middle of the swing takes the direct-hit damage, enemies are knocked back
// horizontally, and a swing that hits pays one cartridge and one combo gain.
#include "engine/physics/CollisionListener.h"
#include "player/WeaponController.h"

class BaseballController : public WeaponController, public engine::CollisionListener {
    ENGINE_COMPONENT(BaseballController, WeaponController)
public:
    static constexpr const char* ANI_ATTACK = "Baseball_bat_UpperBody_Attack01";
    // The part of the swing clip, as fractions of its length, in which the bat hits.
    static constexpr float kHitWindowStart = 0.1f;
    static constexpr float kHitWindowEnd = 0.6f;

    PlayerController* m_player = nullptr;
    bool fire_consume = false;
    float repel_force = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override { m_player = nullptr; }

    void Reset(engine::Transform* bone) override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void CheckHit(PlayerController*) override {}
    void OnEnterAfterFire(PlayerController* player) override;

    void OnTriggerEnter(engine::Collider& other) override;
    // The hit of one collider that entered the bat's volume.
    void OnBatContact(engine::GameObject* other);
    // True inside the swing's hit window.
    bool InHitWindow() const;
    // E - P flattened, normalised and scaled to the force; zero when E is straight above P.
    static engine::Vector3 RepelVector(const engine::Vector3& player, const engine::Vector3& enemy, float force);
};
