#pragma once
// ZUICameraTexture: once a camera has a render target, the mesh sprite on the same object shows
// that target as its custom texture (a 3D view inside a screen).
// ZUIClipBinder: puts every sprite below it under one clip rectangle: mesh sprites are cut on the
// processor, draw sprites (labels, polygons) clip in their shader.
#include "engine/core/Task.h"
#include "engine/render/Camera.h"
#include "ui/ZUIControl.h"
#include "ui/ZUIRect.h"

class ZUICameraTexture : public engine::Component {
    ENGINE_COMPONENT(ZUICameraTexture, engine::Component)
public:
    engine::Handle<engine::Camera> texture_camera;

    void ResetCameraTexture();
    // The camera's render target; none without a camera or a target.
    std::shared_ptr<engine::RenderTexture> FindTexture() const;
    engine::Task SetCameraTexture();
};

class ZUIClipBinder : public ZUIControl {
    ENGINE_COMPONENT(ZUIClipBinder, ZUIControl)
public:
    engine::Handle<ZUIRect> clipRect;

    void SetClipRect(ZUIRect* rect);
    // Covers this object and all below it, active or not.
    void UpdateClipRect(ZUIRect* rect);

    void Awake() override;
};
