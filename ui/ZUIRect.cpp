#include "ui/ZUIRect.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "ui/ZUI.h"
#include "ui/ZUICamera.h"

#include <algorithm>

ENGINE_DEFINE_COMPONENT(ZUIRect) {
    b.Field("size", &ZUIRect::size);
    b.Field("currentCamera", &ZUIRect::currentCamera);
}

void ZUIRect::Awake() {
    ZUINeedUpdateBase::Awake();
    UpdateRect();
}

void ZUIRect::Update() {
    if (NeedUpdate()) {
        SetNeedUpdate(false);
        UpdateRect();
    }
}

void ZUIRect::SetSize(const engine::Vector2& value) {
    if (value == size) return;
    size = value;
    UpdateRect();
}

void ZUIRect::UpdateRect() {
    float hx = size.x / 2, hy = size.y / 2;
    engine::Vector3 a = transform->TransformPoint({-hx, hy, 0});
    engine::Vector3 b = transform->TransformPoint({hx, -hy, 0});
    rectWorld = engine::Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

engine::Rect ZUIRect::GetRectLocal(const engine::Transform& x) const {
    engine::Vector3 p = x.InverseTransformPoint({rectWorld.XMin(), rectWorld.YMin(), 0});
    engine::Vector3 q = x.InverseTransformPoint({rectWorld.XMax(), rectWorld.YMax(), 0});
    return {p.x, p.y, q.x - p.x, q.y - p.y};
}

engine::Rect ZUIRect::RectIntersect(const engine::Rect& r1, const engine::Rect& r2) {
    float x = std::max(r1.XMin(), r2.XMin());
    float y = std::max(r1.YMin(), r2.YMin());
    float w = std::min(r1.XMax(), r2.XMax()) - x;
    float h = std::min(r1.YMax(), r2.YMax()) - y;
    return {x, y, std::max(w, 0.0f), std::max(h, 0.0f)};
}

engine::Vector4 ZUIRect::GetRectViewPort() {
    if (!currentCamera) {
        if (ZUI* root = transform->Root()->game_object->GetComponent<ZUI>())
            currentCamera = root->Camera()->GetComponent<engine::Camera>();
    }
    engine::Camera* cam = currentCamera.Get();
    if (!cam) {
        UpdateRect();
        return {-1, -1, 1, 1};
    }
    engine::Vector3 p = cam->WorldToViewportPoint({rectWorld.XMin(), rectWorld.YMax(), 0});
    UpdateRect();
    engine::Vector3 q = cam->WorldToViewportPoint({rectWorld.XMax(), rectWorld.YMin(), 0});
    return engine::Vector4(p.x, q.y, q.x, p.y) * 2.0f - engine::Vector4(1);
}
