#pragma once
// The full-screen black overlay that fades the picture in from black and out to black: at most
// one, made on first use and drawn by its own camera in front of everything else. And the roam
// listener that fades in when its roam or order starts and out when it stops, with an action
// for the moment the fade-out is complete.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/math/Math.h"
#include "scene/roam/CameraRoam.h"

namespace engine {
class Material;
class Texture2D;
} // namespace engine

class CameraFade : public engine::Component {
    ENGINE_COMPONENT(CameraFade, engine::Component)
public:
    // The overlay's object and its fade, or none.
    static inline engine::Handle<engine::GameObject> cameraFade;
    static inline engine::Handle<CameraFade> fade;

    int cameraFadeDepth = 999999;
    engine::Color fadeInColor{0.5f, 0.5f, 0.5f, 0};
    engine::Color fadeOutColor{0.5f, 0.5f, 0.5f, 1};
    float m_time = 0;
    bool isfadein = false;
    bool isfadeout = false;
    float lasttime = 0;
    // The tint shown now; its alpha is the overlay's opacity.
    engine::Color color{0.5f, 0.5f, 0.5f, 0};

    static void CameraFadeIn(float time);
    static void CameraFadeOut(float time);
    static void Check();
    static void Clear();
    static std::shared_ptr<engine::Texture2D> CameraTexture(const engine::Color& c);

    void FadeIn(float time);
    void FadeOut(float time);

    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Init();
    void SetColor(const engine::Color& c);
    std::shared_ptr<engine::Material> material_;
    engine::Handle<engine::GameObject> image_;
};

class CameraFadeEvent : public engine::Component, public IRoamEvent {
    ENGINE_COMPONENT(CameraFadeEvent, engine::Component)
public:
    bool isFadeIn = false;
    float fadeInTime = 0;
    bool isFadeOut = false;
    float fadeOutTime = 0;
    // Run once the fade-out is complete; set by the listeners that end the cut-scene.
    std::function<void()> on_fadeout_end;

    void OnRoamTrigger() override;
    void OnRoamStop() override;
    void OnDestroy() override { on_fadeout_end = nullptr; }

private:
    engine::Task FadeOutEnd();
};
