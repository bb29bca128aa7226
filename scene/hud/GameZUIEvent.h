#pragma once
// Receives the HUD's and the in-mission panels' button events; each handler acts only on its
// own event ids and forwards one call to the driver, the player or the sound settings.
#include "engine/core/Component.h"
#include "ui/ZUIControl.h"

class GameZUIEvent : public engine::Component {
    ENGINE_COMPONENT(GameZUIEvent, engine::Component)
public:
    // Click buttons post 3; push buttons 1 (on) and 2 (off); sliders 1 with the value in wparam.
    static constexpr int kClick = 3, kOn = 1, kOff = 2, kSlide = 1;

    void OnPauseButton(const ZUIEvent& e);
    void OnResumeButton(const ZUIEvent& e);
    void OnQuitButton(const ZUIEvent& e);
    void OnMusicButton(const ZUIEvent& e);
    void OnSoudnButton(const ZUIEvent& e);
    void OnSliderChange(const ZUIEvent& e);
    void OnWeaponButton(const ZUIEvent& e);
    void OnAddBulletButton(const ZUIEvent& e);
    void OnAvatarSkillButton1(const ZUIEvent& e);
    void OnAvatarSkillButton2(const ZUIEvent& e);
    // The touch stand-in for the "SwitchGun" button: the next carried primary weapon.
    void OnSwitchGunButton(const ZUIEvent& e);
    void OnCgSkip(const ZUIEvent& e);
    void OnTutorialSkip(const ZUIEvent& e);
    void OnRebirthButton(const ZUIEvent& e);
    void OnRebirthSkipButton(const ZUIEvent& e);
    void OnRewardOK(const ZUIEvent& e);
    void OnRetryButton(const ZUIEvent& e);
    void OnRetryQuitButton(const ZUIEvent& e);
    void OnFinishButton(const ZUIEvent& e);
};
