#include "frontend/FrontendTypes.h"

#include "audio/ZAudioManager.h"
#include "data/GameData.h"
#include "frontend/GameInitUIController.h"
#include "frontend/LoadingUIController.h"
#include "scene/GameSceneController.h"

void RegisterFrontendTypes() {
    GameInitUIController::StaticType();
    LoadingUIController::StaticType();
    GameSceneController::finished_loading_hook = &LoadingUIController::FinishedLoading;
    GameData::SetLongAbsenceHook([] {
        if (ZAudioManager* audio = ZAudioManager::instance()) {
            audio->soundVolume(1.0f);
            audio->musicVolume(1.0f);
        }
        LoadingUIController::FinishedLoading();
    });
}
