#pragma once
// The unlock panel: presents the newly unlocked weapon or avatar model in front of its own render
// camera, with an effect whose lock breaks open a moment later. The panel only holds what it was
// handed and removes it when hidden.
#include "engine/core/GameObject.h"
#include "ui/UIPanelController.h"

namespace engine {
class Camera;
} // namespace engine

class GameUnlockPanelController : public UIPanelController {
    ENGINE_COMPONENT(GameUnlockPanelController, UIPanelController)
public:
    engine::Handle<engine::Transform> render_obj_pos, render_eff_pos;
    engine::Camera* render_camera = nullptr;
    engine::Handle<engine::GameObject> eff_obj;
    engine::Handle<engine::GameObject> model;

    // Shows the camera, sets the model and the effect on their anchors and breaks the lock 0.2 s on.
    void EnableCameraTexture(engine::GameObject* shown_model, engine::GameObject* shown_effect);
    // Plays "suo" once on the effect's child "suo".
    void PlayLockEff();
    void Hide() override;
};
