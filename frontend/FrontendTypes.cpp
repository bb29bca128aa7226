/*
 * Registers the front end's component types, directly or through the helpers of their own modules,
 * then installs two hooks that lead to LoadingUIController::FinishedLoading: one for
 * GameSceneController, one for GameData.
 */
#include "frontend/FrontendTypes.h"

#include "audio/ZAudioManager.h"
#include "data/GameData.h"
#include "frontend/AwardPanels.h"
#include "frontend/GameCoverUIController.h"
#include "frontend/GameInitUIController.h"
#include "frontend/LoadingUIController.h"
#include "frontend/UILotteryController.h"
#include "frontend/UIMapPanels.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/WeaponCards.h"
#include "scene/GameSceneController.h"

void RegisterFrontendTypes() {
    GameInitUIController::StaticType();
    LoadingUIController::StaticType();
    UpdatePosterScript::StaticType();
    GameCoverUIController::StaticType();
    UIShopSceneController::StaticType();
    UIShopInputController::StaticType();
    UIShopCamera::StaticType();
    UIShopPlayerController::StaticType();
    RegisterMissionMapTypes();
    RegisterWeaponCardTypes();
    RegisterAwardPanelTypes();
    RegisterLotteryTypes();
    GameSceneController::finished_loading_hook = &LoadingUIController::FinishedLoading;
    // Runs when GameData calls it, so the audio manager is looked up at that time and may be
    // absent; loading is finished either way.
    GameData::SetLongAbsenceHook([] {
        if (ZAudioManager* audio = ZAudioManager::instance()) {
            audio->soundVolume(1.0f);
            audio->musicVolume(1.0f);
        }
        LoadingUIController::FinishedLoading();
    });
}
