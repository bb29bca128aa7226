#pragma once
// A camera component: what part of the world it sees (perspective or orthographic, near and far
// planes), where on the screen or on which render texture it draws (pixel rectangle, target),
// in which order (depth), what it draws (culling mask by layer) and what it clears first.
// The camera looks along its object's +z with y up, as every object does.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class World;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)
public:
    Camera();
    ~Camera() override;

    bool  orthographic = false;
    float orthographic_size = 5;      // half the visible height in world units
    float field_of_view = 60;          // vertical, degrees
    float near_clip_plane = 0.3f;
    float far_clip_plane = 1000;
    float depth = 0;                 // cameras draw from the lowest depth up
    int   culling_mask = -1;          // one bit per layer
    CameraClearFlags clear_flags = CameraClearFlags::Skybox;
    Color background_color{0.19f, 0.30f, 0.47f, 1};
    Rect  rect{0, 0, 1, 1};          // the viewport, as fractions of the target
    std::shared_ptr<RenderTexture> target_texture; // none: the screen

    // Width over height; follows the pixel rectangle until set.
    float Aspect() const;
    void  SetAspect(float aspect);
    void  ResetAspect();

    // The viewport in pixels of the target, origin at its bottom-left corner.
    Rect PixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int  TargetWidth() const;
    int  TargetHeight() const;

    bool DrawsLayer(int layer) const { return (static_cast<unsigned>(culling_mask) >> (layer & 31)) & 1u; }

    Matrix4x4 WorldToCameraMatrix() const; // world to the camera's own axes (+z forward)
    Matrix4x4 ProjectionMatrix() const;    // camera axes to clip space, z from -1 (near) to 1 (far)

    // Screen points are pixels of the target with z the distance in front of the camera along
    // its forward axis; viewport points run from 0 to 1 across the pixel rectangle.
    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;
    Vector3 ScreenToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToScreenPoint(const Vector3& p) const;
    // From the near plane through the point.
    Ray ScreenPointToRay(const Vector3& p) const;
    Ray ViewportPointToRay(const Vector3& p) const;

    // The first enabled camera tagged "MainCamera"; none when there is none.
    static Camera* Main();
    // Enabled cameras on active objects, in drawing order (depth, then creation).
    static std::vector<Camera*> AllCameras();

    uint64_t Sequence() const { return sequence_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Unlist();

    // The last view matrix and the pose it was made from: a frame's projections mostly ask
    // again for the same one.
    struct ViewMemo {
        bool valid = false;
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Matrix4x4 world_to_camera{1};
    };
    mutable ViewMemo view_memo_;
    World* listed_in_ = nullptr; // the world whose camera list holds this camera
    float aspect_ = -1; // < 0: follow the pixel rectangle
    uint64_t sequence_ = 0;
};

} // namespace engine
