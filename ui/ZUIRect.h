#pragma once
// A clip rectangle: `size` centred on its object, kept as an axis-aligned rectangle in world
// units. Sprites cut themselves to it, controls take touches only inside (or outside) it, and
// shader clipping reads it in view coordinates.
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "ui/ZUINeedUpdateBase.h"

class ZUIRect : public ZUINeedUpdateBase {
    ENGINE_COMPONENT(ZUIRect, ZUINeedUpdateBase)
public:
    engine::Vector2 size{0};
    engine::Handle<engine::Camera> currentCamera;
    engine::Rect rectWorld; // a cache: refreshed on creation, on a new size and while flagged

    const engine::Vector2& Size() const { return size; }
    void SetSize(const engine::Vector2& value);

    void UpdateRect();
    // rectWorld in the local space of `x`.
    engine::Rect GetRectLocal(const engine::Transform& x) const;
    static engine::Rect RectIntersect(const engine::Rect& rect1, const engine::Rect& rect2);
    // (xMin, yMin, xMax, yMax) from -1 to 1 across the UI camera's view; the whole view when
    // the clip has no camera (it then cuts nothing).
    engine::Vector4 GetRectViewPort();

    void Awake() override;
    void Update() override;
};
