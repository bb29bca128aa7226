#pragma once
// The revival offer: the price in crystals and a ten-second countdown bar; running out declines.
#include "ui/UIPanelController.h"

class ZUILabel;
class ZUIMeshSprite;
class ZUIRect;

class GameRebirthPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameRebirthPanelController, UIPanelController)
public:
    ZUIMeshSprite* time_bar = nullptr;
    ZUIRect* time_rect = nullptr;
    float time_rect_width = 162;
    ZUILabel* crystal_label = nullptr;
    bool is_update_time = true;
    float total_time = 10;
    float cur_time = 0;

    // Restarts the countdown and shows the driver's current price.
    void Show() override;
    // Stops the countdown, hides and ends the mission as lost.
    void CancelRebirth();
    // Stops the countdown and hides.
    void ObRebirthOver();
    void Update() override;
};
