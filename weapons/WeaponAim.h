#pragma once
// What the beam and launcher weapons share: the ray from the camera through the crosshair, the
// reactions of loose and animated props to a hit, and the muzzle look-up with its error line.
#include <string>

#include "engine/math/Math.h"

class EnemyActor;
class ObjectController;

namespace engine {
class Camera;
class Collider;
class GameObject;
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

} // namespace weapon_aim
