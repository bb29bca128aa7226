#include "scene/SceneTypes.h"

#include "scene/GameSceneController.h"
#include "scene/NPCController.h"

void RegisterSceneTypes() {
    GameSceneController::StaticType();
    NPCController::StaticType();
}
