#pragma once
// The one place for how the player's weapons aim and what their hits do to surfaces: the ray from
// the camera through the crosshair (plus the spread offset), the choice of the nearest hit in
// front of the player, the surface rule that turns a hit into damage or an effect, the reactions
// of loose and animated props, the tracer, and the muzzle look-up with its error line. Guns,
// beams and launchers all call these.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

class EnemyActor;
class ObjectController;
class PlayerController;
class WeaponController;

namespace engine {
class Camera;
class Collider;
class Transform;
} // namespace engine

namespace weapon_aim {

// The camera the mission is seen through: the aiming camera's view, else the main camera.
engine::Camera* ViewCamera();
// The crosshair's position in screen pixels; the screen's centre without a crosshair.
engine::Vector3 SightScreenPos();
// The world point `depth` units in front of the camera under the crosshair moved by `offset`
// pixels, and the camera's position. False without a camera.
bool CrosshairPoint(const engine::Vector2& offset, float depth, engine::Vector3& eye, engine::Vector3& far_point);
// A loose prop hit: it gets a body if it has none, takes the impulse at the point, becomes a
// wall and is removed three seconds later.
void KnockProp(engine::GameObject* prop, const engine::Vector3& impulse, const engine::Vector3& at);
// An animated prop hit: its parent plays "Take 001" once.
void PlayPropClip(engine::Collider* collider);
void PlayPropClip(engine::GameObject* prop);
// The actors a weapon's own hit test finds on an object: an enemy, a breakable box.
EnemyActor* EnemyOf(engine::GameObject* obj);
ObjectController* WoodBoxOf(engine::GameObject* obj);
// The model's "fire_ori", or none after logging "weapon:<type> can't find fire_ori!".
engine::Transform* FindMuzzle(engine::GameObject* model, const std::string& type_name);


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

} // namespace weapon_aim
