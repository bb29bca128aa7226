#include "frontend/FrontendTypes.h"

#include "audio/ZAudioManager.h"
#include "data/GameData.h"
#include "frontend/GameInitUIController.h"
#include "frontend/LoadingUIController.h"

void RegisterFrontendTypes() {
    GameInitUIController::StaticType();
    LoadingUIController::StaticType();
    GameData::SetLongAbsenceHook([] {
        if (ZAudioManager* audio = ZAudioManager::instance()) {
            audio->soundVolume(1.0f);
            audio->musicVolume(1.0f);
        }
        LoadingUIController::FinishedLoading();
    });
}
