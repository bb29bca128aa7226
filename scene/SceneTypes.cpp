#include "scene/SceneTypes.h"

#include "scene/GameSceneController.h"

void RegisterSceneTypes() { GameSceneController::StaticType(); }
