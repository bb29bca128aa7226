#pragma once
// The unlock panel: shows the newly unlocked weapon or avatar model turning in front of its own
// camera; the panel only holds what it was handed and removes it when hidden.
#include "engine/core/GameObject.h"
#include "ui/UIPanelController.h"

class GameUnlockPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameUnlockPanelController, UIPanelController)
public:
    engine::Handle<engine::GameObject> model, effect;

    void EnableCameraTexture(engine::GameObject* shown_model, engine::GameObject* shown_effect);
    void Hide() override;
};
