#include "frontend/GameInitUIController.h"

#include "data/GameConfig.h"
#include "data/GameData.h"

ENGINE_DEFINE_COMPONENT(GameInitUIController) {}

// The configuration first: the profile builds its records from the tables.
void GameInitUIController::Awake() {
    GameConfig::CheckGameConfig();
    GameData::CheckGameData();
}
