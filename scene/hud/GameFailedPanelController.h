#pragma once
// The loss panel: only the tutorial offers a retry; elsewhere the driver returns to the shop.
#include "ui/UIPanelController.h"

class ZUIButtonClick;

class GameFailedPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameFailedPanelController, UIPanelController)
public:
    ZUIButtonClick* retry_button = nullptr;
    ZUIButtonClick* quit_button = nullptr;

    void Show() override;
    void ToShopScene();
};
