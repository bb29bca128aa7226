/*
 * Converts points between world, viewport and screen space, builds the view and projection
 * matrices, and keeps enabled cameras in their world's render lists. Enabling adds a camera to the
 * list, disabling or destroying removes it, and Main and AllCameras read that list. World points
 * pass through the view matrix, the projection and then the pixel rectangle; the way back rebuilds
 * the point from the field of view or orthographic size instead of inverting the projection. In
 * both directions z carries the distance along the camera's forward axis.
 */
#include "engine/render/Camera.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderLists.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
uint64_t NextSequence() {
    // One counter for the whole process, so numbers rise with creation and no two cameras share
    // one; sorting relies on this to break equal depths.
    static uint64_t next = 1;
    return next++;
}
} // namespace

ENGINE_DEFINE_COMPONENT(Camera) {
    b.Field("orthographic", &Camera::orthographic);
    b.Field("orthographic_size", &Camera::orthographic_size);
    b.Field("field_of_view", &Camera::field_of_view);
    b.Field("near_clip_plane", &Camera::near_clip_plane);
    b.Field("far_clip_plane", &Camera::far_clip_plane);
    b.Field("depth", &Camera::depth);
    b.Field("culling_mask", &Camera::culling_mask);
    b.Field("clear_flags", &Camera::clear_flags);
    b.Field("background_color", &Camera::background_color);
    b.Field("rect", &Camera::rect);
}

Camera::Camera() : sequence_(NextSequence()) {}

Camera::~Camera() { Unlist(); }

void Camera::Unlist() {
    // Makes a repeated call harmless, as when a disabled camera is destroyed.
    if (!listed_in_) return;
    auto& list = RenderLists::Of(*listed_in_).cameras;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    listed_in_ = nullptr;
}

void Camera::OnEnable() {
    World* world = game_object ? game_object->GetWorld() : nullptr;
    // A camera already listed in this world must not be added again, or it would appear twice in
    // AllCameras. One listed in another world is removed there first.
    if (!world || listed_in_ == world) return;
    Unlist();
    listed_in_ = world;
    RenderLists::Of(*world).cameras.push_back(this);
}

void Camera::OnDisable() { Unlist(); }

int Camera::TargetWidth() const { return target_texture ? target_texture->Width() : Screen::Width(); }
int Camera::TargetHeight() const { return target_texture ? target_texture->Height() : Screen::Height(); }

Rect Camera::PixelRect() const {
    float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

void Camera::SetPixelRect(const Rect& px) {
    float w = static_cast<float>(TargetWidth()), h = static_cast<float>(TargetHeight());
    // Inverse of PixelRect: 960 pixels on a target 1920 wide are stored as 0.5, so the viewport
    // keeps its share when the target changes size. The target's width and height must not be
    // zero.
    rect = {px.x / w, px.y / h, px.width / w, px.height / h};
}

float Camera::Aspect() const {
    if (aspect_ > 0) return aspect_;
    Rect pr = PixelRect();
    // A rectangle without height gives 1 instead of dividing by zero.
    return pr.height > 0 ? pr.width / pr.height : 1.0f;
}

void Camera::SetAspect(float aspect) { aspect_ = aspect > 0 ? aspect : -1.0f; }
void Camera::ResetAspect() { aspect_ = -1; }

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Vector3 position = transform->Position();
    const Quaternion rotation = transform->Rotation();
    ViewMemo& m = view_memo_;
    // Reuse needs both position and rotation to match. The memo is written from a const method, so
    // calls on one camera must not overlap between threads.
    if (m.valid && SameBits(m.position, position) && SameBits(m.rotation, rotation))
        return m.world_to_camera;
    // The camera's scale does not scale what it sees.
    m.world_to_camera = glm::inverse(TRS(position, rotation, Vector3(1)));
    m.position = position;
    m.rotation = rotation;
    m.valid = true;
    return m.world_to_camera;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    float a = Aspect();
    if (orthographic) {
        // Size 5 with aspect 2 covers x from -10 to 10 and y from -5 to 5.
        float s = orthographic_size;
        return glm::orthoLH_NO(-s * a, s * a, -s, s, near_clip_plane, far_clip_plane);
    }
    return glm::perspectiveLH_NO(glm::radians(field_of_view), a, near_clip_plane, far_clip_plane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector4 view = WorldToCameraMatrix() * Vector4(p, 1);
    Vector4 clip = ProjectionMatrix() * view;
    // For a perspective camera w is the distance in front of it, so a point level with the camera
    // has w 0; the tiny value keeps the division finite.
    float w = clip.w != 0 ? clip.w : 1e-7f;
    // Clip range -1 to 1 becomes 0 to 1. The view distance is returned rather than clip depth
    // because ViewportToWorldPoint needs it to undo the projection.
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    float nx = p.x * 2 - 1, ny = p.y * 2 - 1;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographic_size * Aspect(), ny * orthographic_size, p.z};
    } else {
        // Half the visible height at distance 1: 60 degrees gives about 0.577, so with aspect 2
        // the right edge at z 10 lies about 11.5 to the side.
        float t = std::tan(glm::radians(field_of_view) * 0.5f);
        view = {nx * t * Aspect() * p.z, ny * t * p.z, p.z};
    }
    Matrix4x4 to_world = TRS(transform->Position(), transform->Rotation(), Vector3(1));
    return Vector3(to_world * Vector4(view, 1));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect pr = PixelRect();
    return {(p.x - pr.x) / pr.width, (p.y - pr.y) / pr.height, p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect pr = PixelRect();
    return {pr.x + p.x * pr.width, pr.y + p.y * pr.height, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(const Vector3& p) const {
    // The z of p is ignored; the ray starts on the near plane.
    Vector3 on_near = ViewportToWorldPoint(Vector3(p.x, p.y, near_clip_plane));
    if (orthographic) return {on_near, transform->Forward()};
    Vector3 dir = on_near - transform->Position();
    float len = glm::length(dir);
    // With a near plane of 0 the starting point can coincide with the camera, leaving no direction
    // to normalise, so the forward axis is used.
    return {on_near, len > 0 ? dir / len : transform->Forward()};
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

Camera* Camera::Main() {
    // The first in drawing order, found without building the sorted list: game code asks often.
    World* world = World::Current();
    if (!world) return nullptr;
    // Interned names are never dropped, so the tag's symbol is looked up until it exists, then kept.
    static Symbol main_tag;
    if (!main_tag) main_tag = Symbol::Find("MainCamera");
    const Symbol tag = main_tag;
    Camera* best = nullptr;
    for (Camera* c : RenderLists::Of(*world).cameras) {
        if (!c->IsActiveAndEnabled() || c->IsDestroyPending() || !c->game_object->CompareTag(tag)) continue;
        // Same order as AllCameras, so the result is the first tagged camera of that list.
        if (!best || c->depth < best->depth || (c->depth == best->depth && c->sequence_ < best->sequence_)) best = c;
    }
    return best;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> out;
    World* world = World::Current();
    if (!world) return out;
    for (Camera* c : RenderLists::Of(*world).cameras)
        if (c->IsActiveAndEnabled() && !c->IsDestroyPending()) out.push_back(c);
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->sequence_ < b->sequence_;
    });
    return out;
}

} // namespace engine
