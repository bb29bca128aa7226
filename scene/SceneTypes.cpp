#include "scene/SceneTypes.h"

#include "enemies/WoodBoxController.h"
#include "scene/GameSceneController.h"
#include "scene/NPCController.h"
#include "scene/SceneAwake.h"
#include "scene/hud/GameMainPanelController.h"
#include "scene/missions/MissionController.h"

void RegisterSceneTypes() {
    GameSceneController::StaticType();
    NPCController::StaticType();
    SceneAwake::StaticType();
    MissionController::StaticType();
    GameMainPanelController::StaticType();
    // The arena's boxes are scene data.
    WoodBoxController::StaticType();
}
