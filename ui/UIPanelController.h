#pragma once
// The base of the pop-up panels (HUD panels, message dialog, award panels): shown by activating
// it in place, hidden by deactivating it; both put it back at (0, 0) keeping its z.
#include "engine/core/GameObject.h"

class UIPanelController : public engine::Component {
    ENGINE_COMPONENT(UIPanelController, engine::Component)
public:
    virtual void Show();
    virtual void Hide();
};
