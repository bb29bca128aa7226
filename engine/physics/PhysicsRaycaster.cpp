/*
 * Answers which object lies under a screen point by casting a ray from the camera on the same
 * object. Without an active, enabled camera it picks nothing.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(PhysicsRaycaster) { b.Field("event_mask", &PhysicsRaycaster::event_mask); }

float PhysicsRaycaster::Priority() const {
    const Camera* cam = GetComponent<Camera>();
    return cam ? cam->depth : 0;
}

GameObject* PhysicsRaycaster::Pick(const Vector2& screen) const {
    const Camera* cam = GetComponent<Camera>();
    if (!cam || !cam->IsActiveAndEnabled()) return nullptr;
    const Rect r = cam->PixelRect();
    // Right and far edges are exclusive: with x 0 and width 800, 799 is inside and 800 belongs to
    // a neighbouring view.
    if (screen.x < r.x || screen.y < r.y || screen.x >= r.x + r.width || screen.y >= r.y + r.height) return nullptr;
    const Ray ray = cam->ScreenPointToRay(Vector3(screen, 0));
    RaycastHit hit;
    const float reach = cam->far_clip_plane - cam->near_clip_plane;
    // A layer must be in both masks, so colliders the camera does not draw cannot be picked;
    // triggers follow the global default.
    if (!Physics::Raycast(ray.origin, ray.direction, hit, reach, event_mask & cam->culling_mask)) return nullptr;
    return hit.transform ? hit.transform->game_object : nullptr;
}

} // namespace engine
