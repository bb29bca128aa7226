#pragma once
// Finishing touches for screens and effects: a press bounce for buttons, the screen-capture wave
// of explosions, level-up effect switches, the on-screen log overlay and a minimal UI driver.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "ui/ZUIControl.h"

class ZUI;
class ZUIScaleAnim;

// Shrinks while its button is held ("OnDown") and grows back on release ("OnUp").
class EffectButtonScale : public engine::Component {
    ENGINE_COMPONENT(EffectButtonScale, engine::Component)
public:
    float upScale = 1;
    float downScale = 1;
    engine::Handle<ZUIScaleAnim> scaleAnim;

    void OnDown() { Retarget(downScale); }
    void OnUp() { Retarget(upScale); }
    void Awake() override;

private:
    void Retarget(float end);
};

// One distortion wave: grows from nothing to scale_to, then leaves the main camera's list.
class ImageScale : public engine::Component {
    ENGINE_COMPONENT(ImageScale, engine::Component)
public:
    float scale_to = 5;
    float speed = 2; // scale units per second
    bool is_live = false;

    void StartEff();
    void StopEff();
    void Update() override;
};

// The capture post-effect of a camera: while enabled, each frame the camera renders is copied
// through the effect material into a half-size texture published to shaders as "_ScreenImage",
// and through the same material back to the camera's output.
class ImageSaveEffect : public engine::ImageEffect {
    ENGINE_COMPONENT(ImageSaveEffect, engine::ImageEffect)
public:
    static constexpr const char* globalTextureName = "_ScreenImage";

    std::shared_ptr<engine::RenderTexture> targetTexture;
    engine::Handle<engine::GameObject> eff_camera;

    void StartEff();
    void StopEff();
    void OnRenderImage(engine::RenderImage& image) override;
    void OnDestroy() override;
};

// On the main camera: keeps the capture on while any wave is live.
class ImageSaveEffectManager : public engine::Component {
    ENGINE_COMPONENT(ImageSaveEffectManager, engine::Component)
public:
    // A plain list: an object added twice is held twice.
    std::vector<engine::Handle<engine::GameObject>> eff_set;
    engine::Handle<ImageSaveEffect> eff;

    void Add(engine::GameObject* g) { eff_set.push_back(g); }
    // Takes out one entry of the object.
    void Remove(engine::GameObject* g);
    // The manager on the main camera; none without one.
    static ImageSaveEffectManager* OfMainCamera();

    void Start() override;
    void Update() override;
};

// Clip event at a wave's end: leaves the main camera's list.
class ImageSaveAniEvent : public engine::Component {
    ENGINE_COMPONENT(ImageSaveAniEvent, engine::Component)
public:
    void OnAniEnd();
};

class LevelUp3 : public engine::Component {
    ENGINE_COMPONENT(LevelUp3, engine::Component)
public:
    engine::Handle<engine::Renderer> particle1, particle2;

    void OnEnable() override;
    void OnAnimationEvent();
};

class LevelUpEffControll : public engine::Component {
    ENGINE_COMPONENT(LevelUpEffControll, engine::Component)
public:
    engine::Handle<engine::GameObject> mesh_eff1, mesh_eff2;

    void OnMeshEffEnable();
    void OnMeshEffDisnable();
};

// The on-screen log: the last lines the engine logged, from the 11th on in batches of up to 11.
// The engine has no immediate-mode overlay: a label on the same object shows the text.
class StaticObjUI : public engine::Component {
    ENGINE_COMPONENT(StaticObjUI, engine::Component)
public:
    std::string log_text;
    int log_line_count = 0;

    void HandleLog(const std::string& message);
    // The text as it stands; lines may arrive from any thread.
    std::string Text() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    mutable std::mutex mutex_;
    int hook_ = -1;
};

// Feeds each frame's touches to one UI root and ignores its events.
class ZUITest : public engine::Component, public ZUIHandler {
    ENGINE_COMPONENT(ZUITest, engine::Component)
public:
    engine::Handle<ZUI> m_zui;

    void HandleEvent(ZUIControl*, int, float, float, const std::any&) override {}
    void Start() override;
    void Update() override;
};
