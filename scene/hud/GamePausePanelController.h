#pragma once
// The pause panel: the music and sound switches and the aiming sensitivity slider. It opens
// showing the current settings; changing a control posts the event the HUD turns into a setting.
#include "ui/UIPanelController.h"

class ZUIButtonPush;
class ZUISliderXX;

class GamePausePanelController : public UIPanelController {
    ENGINE_COMPONENT(GamePausePanelController, UIPanelController)
public:
    ZUIButtonPush* music_button = nullptr;
    ZUIButtonPush* sound_button = nullptr;
    ZUISliderXX* sensitivity_slider = nullptr;

    // Brings the controls in line with the settings, changing none of them.
    void ResetButtonState();
};

// The tutorial's background panel behind the guides.
class GameTutotialPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameTutotialPanelController, UIPanelController)
};
