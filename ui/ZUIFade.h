#pragma once
// The full-screen overlay that fades a screen in when it starts and out before the next scene
// loads. Steps are clamped to 0.05 s so a slow first frame cannot skip the fade. While fading it
// swallows the touches inside it.
#include <functional>
#include <string>

#include "ui/ZUIControl.h"

class ZUIMeshSprite;

using VOID_FUNCTION_0PARAM = std::function<void()>;

class ZUIFade : public ZUIControlImpl {
    ENGINE_COMPONENT(ZUIFade, ZUIControlImpl)
public:
    enum class State : int { Idle = 0, FadeIn = 1, FadeOut = 2 };
    static constexpr float MaxStep = 0.05f;

    VOID_FUNCTION_0PARAM OnFadeInCallback;
    VOID_FUNCTION_0PARAM OnFadeOutCallback;
    bool  autoFadeInWhenStart = true;
    engine::Color fadeInColorBegin{0, 0, 0, 1};
    engine::Color fadeInColorEnd{0, 0, 0, 0};
    float fadeInTime = 3;
    engine::Color fadeOutColorBegin{0, 0, 0, 0};
    engine::Color fadeOutColorEnd{0, 0, 0, 1};
    float fadeOutTime = 3;
    engine::Handle<ZUIMeshSprite> m_Sprite;
    State state = State::Idle;
    float time = 0;
    std::string fadeOutScene;

    void FadeIn();
    void FadeOut() { FadeOut(std::string()); }
    // With an empty name the overlay ends opaque and nothing loads.
    void FadeOut(const std::string& scene);
    void UpdateFadeIn(float deltaTime);
    void UpdateFadeOut(float deltaTime);

    bool HandleInput(const ZUIInput& input) override;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetOverlay(const engine::Color& c);
    // One step; true when the fade ended in it.
    bool Advance(float deltaTime, float length, const engine::Color& begin, const engine::Color& end);
};
