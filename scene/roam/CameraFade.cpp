/*
 * Fades the whole screen through an overlay object that carries its own camera and a black quad.
 * The static calls create the overlay on demand through Check, keep it in the shared handles fade
 * and cameraFade, and start a fade on it; Update then moves the tint between two colours and
 * LateUpdate fits the quad to the screen. CameraFadeEvent ties this to a roam: it can fade in at
 * the trigger and fade out at the stop, after which it runs its end action and clears the overlay.
 */
#include "scene/roam/CameraFade.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

using engine::Vector3;

ENGINE_DEFINE_COMPONENT(CameraFade) {}

ENGINE_DEFINE_COMPONENT(CameraFadeEvent) {
    b.Field("isFadeIn", &CameraFadeEvent::isFadeIn);
    b.Field("fadeInTime", &CameraFadeEvent::fadeInTime);
    b.Field("isFadeOut", &CameraFadeEvent::isFadeOut);
    b.Field("fadeOutTime", &CameraFadeEvent::fadeOutTime);
}

namespace {
// The overlay's own layer: only its camera draws it.
constexpr int kOverlayLayer = 31;
} // namespace

void CameraFade::CameraFadeIn(float time) {
    Check();
    if (CameraFade* f = fade.Get()) f->FadeIn(time);
}

void CameraFade::CameraFadeOut(float time) {
    Check();
    if (CameraFade* f = fade.Get()) f->FadeOut(time);
}

void CameraFade::Check() {
    // One overlay serves all fades while it lives. A new one gets Init right here because the
    // caller starts its fade at once, and SetColor has no effect on the picture until the material
    // exists.
    if (fade) return;
    engine::GameObject* obj = engine::GameObject::Create("CameraFade");
    cameraFade = obj;
    CameraFade* f = obj->AddComponent<CameraFade>();
    fade = f;
    f->Init();
}

void CameraFade::Clear() {
    if (engine::GameObject* obj = cameraFade.Get())
        if (engine::World* world = engine::World::Current()) world->Destroy(obj);
    // The handles are dropped at once, so the next Check builds a new overlay instead of reusing
    // the one being destroyed.
    cameraFade = nullptr;
    fade = nullptr;
}

std::shared_ptr<engine::Texture2D> CameraFade::CameraTexture(const engine::Color& c) {
    return std::make_shared<engine::Texture2D>(16, 16, engine::Color32::FromColor(c));
}

void CameraFade::Init() {
    transform->SetPosition({0, 0, static_cast<float>(cameraFadeDepth)});
    game_object->SetLayer(kOverlayLayer);
    // The picture is one screen in pixels: an orthographic camera of its own, drawn after every
    // other, looking at a quad that covers its view.
    auto* cam = game_object->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->depth = static_cast<float>(cameraFadeDepth);
    cam->culling_mask = 1 << kOverlayLayer;
    // The picture of the other cameras is left in place for the quad to blend over.
    cam->clear_flags = engine::CameraClearFlags::Nothing;
    cam->near_clip_plane = 0.1f;
    cam->far_clip_plane = 10;

    engine::GameObject* image = engine::GameObject::Create("Image");
    image->SetLayer(kOverlayLayer);
    image->transform->SetParent(transform, false);
    // One unit ahead of the camera lies between its clip planes at 0.1 and 10; at 0 the quad would
    // not be drawn.
    image->transform->SetLocalPosition({0, 0, 1});
    engine::MeshData quad;
    // The quad is one unit wide and high around its centre, so scaling it by the screen's width
    // and height in LateUpdate gives exactly that size.
    quad.positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    quad.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad.colors.assign(4, engine::Color(1, 1, 1, 1));
    quad.indices = {0, 1, 2, 0, 2, 3};
    auto mesh = std::make_shared<engine::Mesh>("CameraFade");
    mesh->SetData(std::move(quad));
    image->AddComponent<engine::MeshFilter>()->mesh = mesh;
    material_ = std::make_shared<engine::Material>(engine::Shader::Find("Corvane/Sprite Two Sided"));
    material_->SetMainTexture(CameraTexture(engine::Color(0, 0, 0, 1)));
    // The renderer shares the material kept in material_, so a later SetColor reaches the quad
    // directly.
    image->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material_);
    image_ = image;
    SetColor(fadeInColor);
    // Called by hand so that the quad already has its size before the first regular call.
    LateUpdate();
}

void CameraFade::SetColor(const engine::Color& c) {
    color = c;
    // The picture is black under any grey tint; only the tint's alpha shows, as the opacity.
    if (material_) material_->SetColor(engine::Color(1, 1, 1, c.a));
}

// A fade always starts from its full opening colour, even when another is still running; the old
// one is dropped and its elapsed time reset.
void CameraFade::FadeIn(float time) {
    m_time = time;
    isfadein = true;
    isfadeout = false;
    lasttime = 0;
    SetColor(fadeOutColor);
}

void CameraFade::FadeOut(float time) {
    m_time = time;
    isfadeout = true;
    isfadein = false;
    lasttime = 0;
    SetColor(fadeInColor);
}

void CameraFade::Update() {
    if (!isfadein && !isfadeout) return;
    lasttime += engine::Time::DeltaTime();
    // A fade of no time shows its final colour in its first frame.
    const float k = m_time > 0 ? std::clamp(lasttime / m_time, 0.0f, 1.0f) : 1.0f;
    // With m_time 2 and 0.5 s elapsed, k is 0.25: a fade-out stands a quarter of the way from
    // fadeInColor to fadeOutColor, and a fade-in runs the same path backwards.
    if (isfadeout)
        SetColor(engine::Color::Lerp(fadeInColor, fadeOutColor, k));
    else
        SetColor(engine::Color::Lerp(fadeOutColor, fadeInColor, k));
    // By now k has reached 1 and the final colour is set, so the fade can stop; that tint stays
    // until the next fade or Clear.
    if (m_time <= lasttime) {
        isfadein = isfadeout = false;
        lasttime = 0;
        m_time = 0;
    }
}

void CameraFade::LateUpdate() {
    // Stretched over the whole screen, whatever its size is now.
    auto* cam = GetComponent<engine::Camera>();
    engine::GameObject* image = image_.Get();
    if (!cam || !image) return;
    const float w = static_cast<float>(std::max(1, engine::Screen::Width()));
    const float h = static_cast<float>(std::max(1, engine::Screen::Height()));
    // The orthographic size is half the view's height: a 1920 by 1080 screen gives 540, so one
    // unit equals one pixel and the scaled quad fills the view.
    cam->orthographic_size = h / 2;
    image->transform->SetLocalScale({w, h, 1});
}

void CameraFade::OnDestroy() {
    // An older overlay may be destroyed after a new one has taken its place; the test keeps it
    // from wiping the handles of the new one.
    if (fade.Get() == this || !fade) {
        fade = nullptr;
        cameraFade = nullptr;
    }
}

void CameraFadeEvent::OnRoamTrigger() {
    if (isFadeIn) CameraFade::CameraFadeIn(fadeInTime);
}

void CameraFadeEvent::OnRoamStop() {
    if (!isFadeOut) return;
    CameraFade::CameraFadeOut(fadeOutTime);
    StartCoroutine(FadeOutEnd());
}

engine::Task CameraFadeEvent::FadeOutEnd() {
    // Waits as long as the fade started in OnRoamStop lasts, so the action runs when the fade is
    // due to be complete.
    co_await engine::WaitSeconds(fadeOutTime);
    if (on_fadeout_end) {
        // Taken first: the action may set another.
        auto action = on_fadeout_end;
        action();
    }
    co_await engine::NextFrame();
    // The overlay is removed even when no action was set, one frame after the point where the
    // action would have run.
    CameraFade::Clear();
}
