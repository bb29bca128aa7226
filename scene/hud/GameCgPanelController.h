#pragma once
// The cut-scene panel: it covers the HUD while a show plays and carries the skip button. The
// boss's death show runs without the button.
#include "ui/UIPanelController.h"

class ZUIButtonClick;

class GameCgPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameCgPanelController, UIPanelController)
public:
    ZUIButtonClick* skip_button = nullptr;

    void HideSkipButton();
    void ShowSkipButton();
};
