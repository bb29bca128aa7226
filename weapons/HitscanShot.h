#pragma once
// The pieces of a hitscan shot the guns share: the aim ray from the main camera through the
// crosshair (plus the spread offset) to the point 100 units out, the choice of the nearest hit in
// front of the player, and the surface rule that turns a hit into damage or an effect.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

class PlayerController;
class WeaponController;

namespace hitscan {

constexpr float kAimDepth = 100;
constexpr float kCastLength = 1000;
// ENEMY, WALL, FLOOR, DYNAMIC_SCENE, ANIMATION_SCENE, WALL_METAL, WALL_WOOD and WOOD_BOX.
int RifleMask();

struct AimRay {
    bool valid = false; // false without a main camera
    engine::Vector3 origin{0}, dir{0, 0, 1};
    engine::Vector3 end{0}; // the aimed point kAimDepth in front of the camera
};

// The crosshair's spread offset, then its kick by `recoil`; zero offset without a crosshair.
engine::Vector2 FireOffsetAndStretch(float recoil);
// The crosshair kick alone, and the spread offset alone.
void Stretch(float recoil);
engine::Vector2 FireOffset();
// The camera ray through the crosshair moved by `offset` pixels.
AimRay Aim(const engine::Vector2& offset);

// Of the hits, those whose reference point (an enemy's own position, else the hit point) lies in
// front of the player; the one nearest to `from`, the earlier of equals; none when none qualifies.
const engine::RaycastHit* ChooseHit(const std::vector<engine::RaycastHit>& hits, const PlayerController& player,
                                    const engine::Vector3& from);

// Effect pools a gun brings for the surface rule.
struct SurfacePools {
    engine::GameObject* spark = nullptr; // floors and walls
    engine::GameObject* metal = nullptr;
    engine::GameObject* wood = nullptr;  // wooden walls and boxes
};

// What a hit does by the layer of the collider hit. Enemies take `damage` and pay the combo;
// boxes splinter and take it; walls spark; loose props are knocked along the aim and turn into
// walls for 3 seconds; animated props play their clip. `surface_only` leaves enemies, boxes and
// friends alone (a blast has dealt the damage). True when an enemy took the hit.
bool ApplySurfaceRule(const engine::RaycastHit& hit, WeaponController* weapon, PlayerController* player, float damage,
                      const AimRay& ray, const SurfacePools& pools, bool surface_only = false);

// A tracer from the muzzle to the aimed point when the camera's aim target lies more than one unit
// in front of `frame`.
void Tracer(const engine::Transform& frame, const engine::Vector3& muzzle, const engine::Vector3& end);

// A copy from the pool component on the object, placed; none without one.
engine::GameObject* TakeFrom(engine::GameObject* pool_object, const engine::Vector3& position,
                             const engine::Quaternion& rotation);

} // namespace hitscan
