/*
 * Fits an orthographic camera to the screen so that world units serve as UI units, and converts
 * points between the two. Initialize measures the screen once, so a later change of its size needs
 * another call, while GetXScale measures anew each time. Without a camera the conversions pass x
 * and y through unchanged.
 */
#include "ui/ZUICamera.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

ENGINE_DEFINE_COMPONENT(ZUICamera) { b.Field("lock960x640", &ZUICamera::lock960x640); }

float ZUICamera::OrthographicSizeFor(float w, float h) {
    // A 1024 x 768 screen has a ratio of 1.333, one sixth short of 1.5, and gets 179.
    float ratio = w / h;
    if (ratio >= 1.5f) return 160.0f;
    // 19 more units for each sixth by which the aspect falls short of 3 : 2.
    return 160.0f + 19.0f * (1.5f - ratio) / 0.16666667f;
}

void ZUICamera::Initialize(int layer, int depth) {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    transform->SetPosition(engine::Vector3(0));
    transform->SetRotation(engine::Quat::Identity());
    transform->SetLocalScale(engine::Vector3(1));

    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) cam = game_object->AddComponent<engine::Camera>();
    cam->near_clip_plane = -128;
    cam->far_clip_plane = 128;
    cam->orthographic = true;
    cam->depth = static_cast<float>(depth);
    // The mask keeps the shift within 0 to 31, and the unsigned 1 lets layer 31 use the top bit.
    cam->culling_mask = static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u));
    cam->clear_flags = engine::CameraClearFlags::Depth;
    cam->target_texture.reset();

    m_viewRect = {0, 0, w, h};
    cam->SetPixelRect(m_viewRect);
    cam->SetAspect(w / h);
    cam->orthographic_size = OrthographicSizeFor(w, h);
}

float ZUICamera::GetXScale() const {
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    if (w <= 960 || h <= 640) return 1;
    // Shrinks x by the excess over 3 : 2: 1920 x 1080 gives 1620 / 1920 = 0.84375.
    if (w > 1.5f * h) return 1.5f * h / w;
    return 1;
}

engine::Vector3 ZUICamera::ScreenToUIPoint(const engine::Vector3& screen) const {
    const engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) return {screen.x, screen.y, 0};
    engine::Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {p.x, p.y, 0};
}

engine::Vector3 ZUICamera::UIToScreenPoint(const engine::Vector3& ui) const {
    const engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) return ui;
    return cam->WorldToScreenPoint(ui);
}
