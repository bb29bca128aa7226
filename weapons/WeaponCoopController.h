#pragma once
// The base of every weapon a remote teammate holds: it shows on this device what the member's own
// weapon shows on theirs, and nothing more. It has no HUD, never runs dry and deals no damage, so
// its hits only make the target react (the real damage arrives with the member's own messages).
// It binds this device's record of the weapon's name; it never spends that record's ammunition.
#include <array>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "player/WeaponController.h"

class AvatarData;
class ObjectController;
class ProjectileController;

namespace engine {
class Transform;
}

class WeaponCoopController : public WeaponController {
    ENGINE_COMPONENT(WeaponCoopController, WeaponController)
public:
    static constexpr float kCastLength = 1000;
    static constexpr float kPropImpulse = 50;

    // False until the kind's set-up (when first enabled) has completed; a kind that is not set up
    // never shoots, launches or shows a shot.
    bool is_inited = false;

    // The weapon button and the lock frame belong to the local player's weapon.
    void UpdateWeaponFrame(bool) override {}
    bool HaveBullets() const override { return true; }
    float GetDamageValWithAvatar(float, const AvatarData*) const override { return 0; }

    // The type's name as the error lines print it.
    const char* TypeName() const;

protected:
    // The model's part at `path`; none after logging "weapon:<type> can't find <name>!".
    engine::Transform* FindPart(const char* path, const char* name) const;
    // The accessory template at `index`; none after logging when the list is shorter or the entry
    // empty (the kind's set-up then stops).
    std::optional<std::string> AccessoryAt(size_t index) const;
    // An extra value of the weapon's row; none after logging when the row lacks it.
    std::optional<float> ExValue(const char* key) const;
    // A copy of an effect template under `parent` at zero local pose (or free at the origin), its
    // particles stopped.
    engine::GameObject* MakeEffect(const std::string& path, engine::Transform* parent) const;
    // Stops the particles below `obj`, then plays them when asked.
    static void Particles(engine::GameObject* obj, bool play);

    // What a teammate's shot reaches is told the shot, with damage 0, the replica as weapon and
    // the teammate as attacker.
    void HitWithNoDamage(ObjectController* target, PlayerController* mate, const engine::Vector3& point,
                         const engine::Vector3& normal);
    // The muzzle ray of the rifle and the gatling: every hit up to kCastLength on the guns' layers,
    // of which the one nearest the teammate whose reference point lies in front of it; none when
    // none does.
    std::optional<engine::RaycastHit> MuzzleHit(const engine::Transform& muzzle, PlayerController& mate) const;
    // A loose prop hit by a bullet or the beam flies off along the muzzle.
    static void KnockAlongMuzzle(engine::GameObject* prop, const engine::Transform& muzzle, const engine::Vector3& at);
    // A tracer from the scene's pool from the muzzle to the point.
    static void Tracer(const engine::Transform& muzzle, const engine::Vector3& end);

    // The rifle's and the gatling's pools, in accessory order: the flash ("FireSpark", under the
    // muzzle, 0.1 s) and the hits on floors and walls, metal and wood ("HitSpark", "HitMetal",
    // "HitWood", at the origin, 0.9 s), three of each made in advance. False when an accessory
    // or the pool template is missing (logged).
    using PoolFields = std::array<engine::Handle<engine::GameObject>*, 4>;
    bool MakeGunPools(engine::Transform* muzzle, const PoolFields& pools) const;
    // The hit pools sit outside the weapon's hierarchy: they go with it.
    void DestroyHitPools(const PoolFields& pools) const;
    // A bullet's hit by the layer of the collider: an enemy reacts; walls, metal and wood show
    // their effect; a loose prop flies off; an animated prop plays its clip. A wood box shows the
    // wood effect and, when `box_reacts`, is hit too.
    void BulletHit(const engine::RaycastHit& hit, PlayerController* mate, const engine::Transform& muzzle,
                   const PoolFields& pools, bool box_reacts);

    // The launchers' projectile: a copy of `path` at `from` looking along `dir` (the muzzle's
    // forward when `dir` is no direction), armed with damage 0, the blast radius and the teammate
    // as shooter; none after logging when the copy carries no projectile.
    ProjectileController* LaunchProjectile(const std::string& path, PlayerController* mate, const engine::Vector3& from,
                                           engine::Vector3 dir, float speed, float life, float radius,
                                           const engine::Transform* muzzle);
    // A launch direction towards a sent point: from the muzzle, or along its forward when the
    // point lies at the muzzle.
    static engine::Vector3 DirectionTo(const engine::Transform& muzzle, const engine::Vector3& point);
    // The grenade launcher's and the ion cannon's set-up: the muzzle, the projectile's accessory
    // (0), the launch smoke under the muzzle (1) and the blast radius. False when any is missing
    // (logged); the kind then stays not set up.
    bool SetUpSmokeLauncher(engine::Handle<engine::Transform>& muzzle, engine::Handle<engine::GameObject>& smoke,
                            float& radius);
    // The rocket launcher's and the ion cannon's shot at a sent point: the first accessory's
    // projectile from the launcher's body, aimed along the line from `muzzle` to `target` (30 a
    // second for 3 s); it becomes `last` when it was made.
    void LaunchTowards(PlayerController* mate, const engine::Transform& muzzle, const engine::Vector3& target,
                       float radius, engine::Handle<ProjectileController>& last);
};
