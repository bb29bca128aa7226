#pragma once
// The guided missile launcher. Holding fire locks targets inside the HUD's lock rectangle, one
// enemy (and a nearer box) per tick, each with a marker; releasing fire launches one homing
// missile at each live lock as far as the clip goes, and drops every lock.
#include "coop/ZNetConnection.h"
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "player/NearestTargetInfo.h"
#include "player/WeaponController.h"
#include "weapons/RPGController.h"

class ObjectPool;
class ZNetObject;
class ZUIMeshSprite;

class PGMController : public WeaponController {
    ENGINE_COMPONENT(PGMController, WeaponController)
public:
    static constexpr float kMissileSpeed = 20;
    static constexpr float kMissileLife = 10;
    static constexpr float kLockDistance = 99999;

    // One entry of the lock set: the record and its marker on the HUD.
    struct LockEntry {
        NearestTargetInfo info;
        engine::Handle<engine::GameObject> marker;
    };

    engine::Handle<engine::Transform> fire_ori;
    bool fireable = false;                  // a launch waits for its attack frame
    engine::Handle<engine::GameObject> fire_line_obj, fire_smoke_obj;
    float cur_auto_lock_time = 0;
    float auto_lock_time_interval = 0.4f;
    std::vector<LockEntry> auto_lock_target_dir; // in lock order
    float explode_radius = 0;
    ZNetObjectPtr znetObj;

    void Awake() override;
    void Start() override;
    void SetWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    void SetShopWeaponAni(engine::GameObject* player, engine::Transform* spine) override;
    // Holding fire locks; it never fires.
    void FireUpdate(PlayerController* player, float deltaTime) override;
    void Fire(PlayerController* player, float deltaTime) override;
    void GunOff() override;
    void CheckHit(PlayerController* player) override;
    void OnFireRelease(PlayerController* player) override;

    void AutoLock(PlayerController* player, float deltaTime);
    bool ContainTarget(const ObjectController* target) const;
    bool AimedTarget() const;
    void CleanLockTargets();

private:
    // The point's HUD position when it is in front of the main camera, inside the lock
    // rectangle and in the open; none otherwise.
    std::optional<engine::Vector2> ViewTest(const engine::Vector3& point) const;
    std::optional<engine::Vector2> HudPoint(const engine::Vector3& point) const;
    void AddLock(ObjectController* target, NearestTargetType type, const engine::Vector2& hud, PlayerController* player);
    void PlaceMarker(const LockEntry& lock) const;
    static ObjectPool* MarkerPool();
    static void TakeBackMarker(const LockEntry& lock);
};

// The homing missile: it climbs 40 degrees above the line to its target and levels off onto it
// in half a second; it explodes by the launchers' rule, and goes silently when its target does.
class PGMProjectile : public RPGProjectile {
    ENGINE_COMPONENT(PGMProjectile, RPGProjectile)
public:
    static constexpr float kInitialPitch = 40;   // degrees
    static constexpr float kPitchDrop = 80;      // degrees per second
    static constexpr float kRollDegrees = 10;    // per second of game time

    std::optional<NearestTargetInfo> target_info;
    engine::Handle<engine::Transform> target_trans;
    engine::Vector3 targetPos{0};
    float initAngel = kInitialPitch;

    // Made at the weapon in the shooter's hand, inside the shooter's own body: that contact is
    // not a hit. Anything else explodes it by the launchers' rule.
    void OnProjectileCollideEnter(engine::GameObject* obj) override;
    void UpdateTransform(float dt) override;
    engine::GameObject* BlastPool(const GameSceneController& scene) const override;
};

// The lock marker: its four arms take the lock colour.
class PGMSightBeadScript : public engine::Component {
    ENGINE_COMPONENT(PGMSightBeadScript, engine::Component)
public:
    engine::Color m_lock_color = engine::Color::White();
    engine::Handle<ZUIMeshSprite> Sight_Bead_Up, Sight_Bead_Down, Sight_Bead_Left, Sight_Bead_Right;

    void Start() override;
};
