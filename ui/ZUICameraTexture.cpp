/*
 * Hands sprites a picture or a clip from elsewhere in the scene. The texture part is a coroutine
 * that waits, frame by frame, until the camera and then its target exist. The clip part pushes its
 * rectangle into the sprites present at the time of the call, so sprites added later need another
 * call.
 */
#include "ui/ZUICameraTexture.h"

#include "engine/core/Fields.h"
#include "ui/ZUIMeshSprite.h"

ENGINE_DEFINE_COMPONENT(ZUICameraTexture) {
    b.Field("texture_camera", &ZUICameraTexture::texture_camera);
    b.Method("ResetCameraTexture", &ZUICameraTexture::ResetCameraTexture);
    b.Method("SetCameraTexture", &ZUICameraTexture::SetCameraTexture);
}

ENGINE_DEFINE_COMPONENT(ZUIClipBinder) { b.Field("clipRect", &ZUIClipBinder::clipRect); }

void ZUICameraTexture::ResetCameraTexture() { StartCoroutine(SetCameraTexture()); }

std::shared_ptr<engine::RenderTexture> ZUICameraTexture::FindTexture() const {
    engine::Camera* cam = texture_camera.Get();
    return cam ? cam->target_texture : nullptr;
}

engine::Task ZUICameraTexture::SetCameraTexture() {
    ZUIMeshSprite* sprite = game_object->GetComponent<ZUIMeshSprite>();
    while (!texture_camera) co_await engine::WaitFrames(1);
    std::shared_ptr<engine::RenderTexture> target;
    while (!(target = FindTexture())) co_await engine::WaitFrames(1);
    if (!sprite) co_return;
    // Spans the whole target in pixels, which can be read only once the target exists.
    sprite->SetCustomizeRect(engine::Rect{0, 0, static_cast<float>(target->Width()), static_cast<float>(target->Height())});
    sprite->SetCustomizeTexture(target);
    sprite->ForceUpdate();
}

void ZUIClipBinder::SetClipRect(ZUIRect* rect) {
    clipRect = rect;
    UpdateClipRect(rect);
}

void ZUIClipBinder::UpdateClipRect(ZUIRect* rect) {
    for (ZUIMeshSprite* s : game_object->GetComponentsInChildren<ZUIMeshSprite>(true)) {
        // A null rect undoes the clip: it clears all that a real one sets, here and on the draw
        // sprites below.
        s->updateForever = rect != nullptr;
        s->m_showClipObj = rect ? rect->game_object : nullptr;
        // Flag the sprite once so a cleared clip redraws it uncut.
        s->SetNeedUpdate(true);
    }
    for (ZUIDrawSprite* d : game_object->GetComponentsInChildren<ZUIDrawSprite>(true)) {
        d->clippingType = rect ? ZUIDrawSprite::Clipping::HardClip : ZUIDrawSprite::Clipping::None;
        d->clippingRect = rect;
    }
}

void ZUIClipBinder::Awake() {
    if (ZUIRect* r = clipRect.Get()) UpdateClipRect(r);
}
