/*
 * Runs the whole tutorial as one coroutine: MissionStart shows a guide page, waits until the scene
 * reaches some condition, shows the next page and at the end calls MissionFinished. The two const
 * queries read the scene's Enemy_Set and are polled frame by frame to decide when a page is due.
 * The last wait is on the scene's tutorial_ui_over flag, which the coroutine sets itself only when
 * the guide overlay could not be made.
 */
#include "scene/missions/TutorialMissionController.h"

#include "enemies/EnemyController.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "player/ShooterGameCamera.h"
#include "scene/GameSceneController.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/hud/GuideController.h"
#include "ui/ZUICamera.h"

ENGINE_DEFINE_COMPONENT(TutorialMissionController) {
    b.Method("MissionStart", &TutorialMissionController::MissionStart);
}

void TutorialMissionController::Register() {
    RegisterKind(MissionType::Tutorial, [](engine::GameObject* owner) -> MissionController* {
        return owner->AddComponent<TutorialMissionController>();
    });
}

// A missing scene gives false, so it is not mistaken for an arena that has been emptied.
bool TutorialMissionController::CouldHuntBox() const {
    GameSceneController* scene = GameSceneController::Instance();
    return scene && scene->Enemy_Set.empty();
}

bool TutorialMissionController::EnemyNearPlayer(engine::Vector3& arrow_position) const {
    GameSceneController* scene = GameSceneController::Instance();
    if (!scene || scene->Enemy_Set.empty()) return false;
    for (const auto& [id, actor] : scene->Enemy_Set) {
        auto* enemy = dynamic_cast<EnemyController*>(actor);
        // Both sides are squared distances, so no root is needed: 17 units gives 289 and counts as
        // near, 18 gives 324 and is passed over. Entries that are not an EnemyController are
        // passed over too.
        if (!enemy || enemy->SqrDistanceFromPlayer() >= kNearSqrDistance) continue;
        engine::Camera* view = scene->main_camera ? scene->main_camera->ViewCamera() : nullptr;
        // Without a view camera or a HUD camera the enemy still counts as near; the arrow then
        // falls back to {0, 50, -5}.
        engine::Vector3 ui{0};
        if (view && scene->zui_camera)
            ui = scene->zui_camera->ScreenToUIPoint(view->WorldToScreenPoint(enemy->transform->Position()));
        arrow_position = {ui.x, ui.y + 50, -5};
        return true;
    }
    return false;
}

engine::Task TutorialMissionController::MissionStart() {
    GameSceneController* scene = GameSceneController::Instance();
    if (scene && scene->game_main_panel) scene->game_main_panel->Hide();
    // The first nest is needed further down to spawn the zombie; a list that is already filled is
    // kept as it is.
    if (zombie_nest_array.empty()) InitMissionController();
    mission_type = MissionType::Tutorial;
    co_await engine::NextFrame();

    while (!(scene = GameSceneController::Instance()) || !scene->player_controller) co_await engine::NextFrame();
    co_await engine::WaitSeconds(1);

    engine::World* world = engine::World::Current();
    engine::GameObject* controls = engine::GameObject::Find("ZUI/ZUIControls");
    // A missing world or controls node leaves the overlay null, and an overlay without a
    // GuideController takes the same fallback below, where it is destroyed again.
    engine::GameObject* overlay = world && controls ? world->Instantiate(GuideController::kTemplate, controls->transform) : nullptr;
    guideController = overlay ? overlay->GetComponent<GuideController>() : nullptr;
    if (!guideController) {
        // Without its pages the tutorial plays on with the HUD shown and ends once the arena is
        // empty, rather than waiting for a closing page that never comes.
        engine::Log::Error("Tutorial: no guide overlay (", GuideController::kTemplate, " under ZUI/ZUIControls)");
        if (scene->game_main_panel) scene->game_main_panel->Show();
        if (overlay) world->Destroy(overlay);
        scene->tutorial_ui_over = true;
    } else {
        overlay->transform->SetLocalPosition({0, 0, -100});
        guideController->Show(std::make_unique<MoveGuide>(guideController));
    }
    co_await engine::NextFrame();

    // Game time stands still under the first pages, so the wait begins once they are gone.
    engine::GameObject* nest = zombie_nest_array.empty() ? nullptr : zombie_nest_array.front().Get();
    if (nest) SpwanZombiesFromNest(EnemyType::E_ZOMBIE, nest);
    co_await engine::WaitSeconds(3);
    if (!nest) {
        engine::Log::Error("Tutorial: the scene has no Scene_Config/Nest; the zombie and its pages are skipped");
        if (scene->game_main_panel) scene->game_main_panel->Show();
    } else {
        engine::Vector3 arrow{0};
        // A zombie gone before it came near (a trap, a fall) would leave the tutorial waiting for
        // ever: with the arena empty it moves on without the kill pages.
        while (!EnemyNearPlayer(arrow) && !CouldHuntBox()) co_await engine::NextFrame();
        // The loop above ends for one of two reasons. Enemies still in the arena mean that one
        // came near, and arrow was filled in by that same call; an empty arena means there is
        // nothing to point at, so only the HUD is brought back.
        if (!CouldHuntBox()) {
            if (guideController) guideController->Show(std::make_unique<KillZombieGuide>(guideController, arrow));
        } else if (scene->game_main_panel) {
            scene->game_main_panel->Show();
        }
    }

    while (!CouldHuntBox()) co_await engine::NextFrame();
    // Without a guide no page is shown, and the loop below ends at once because tutorial_ui_over
    // was already set in the fallback.
    if (guideController) guideController->Show(std::make_unique<DestroyBoxGuide>(guideController));

    while ((scene = GameSceneController::Instance()) && !scene->tutorial_ui_over) co_await engine::NextFrame();
    // The loop fetches the scene anew on each pass because it may go away during the wait; in that
    // case the coroutine stops without reporting a finished mission.
    if (!scene) co_return;
    co_await engine::WaitSeconds(1);
    MissionFinished();
}
