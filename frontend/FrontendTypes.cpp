#include "frontend/FrontendTypes.h"

#include "audio/ZAudioManager.h"
#include "data/GameData.h"
#include "frontend/AwardPanels.h"
#include "frontend/GameCoverUIController.h"
#include "frontend/GameInitUIController.h"
#include "frontend/LoadingUIController.h"
#include "frontend/UILotteryController.h"
#include "frontend/UIMapPanels.h"
#include "frontend/UIShopAvatarPanelController.h"
#include "frontend/UIShopSceneController.h"
#include "frontend/UIShopWeaponPanelController.h"
#include "frontend/UIShopSettingsPanels.h"
#include "frontend/WeaponCards.h"
#include "scene/GameSceneController.h"

void RegisterFrontendTypes() {
    GameInitUIController::StaticType();
    LoadingUIController::StaticType();
    UpdatePosterScript::StaticType();
    GameCoverUIController::StaticType();
    UIRedeemPanelController::StaticType();
    UIRedeemAwardPanelController::StaticType();
    UIShopSceneController::StaticType();
    UIShopInputController::StaticType();
    UIShopCamera::StaticType();
    UIShopPlayerController::StaticType();
    RegisterShopAvatarTypes();
    RegisterMissionMapTypes();
    RegisterWeaponCardTypes();
    RegisterAwardPanelTypes();
    RegisterLotteryTypes();
    RegisterWeaponPanelTypes();
    RegisterShopSettingsTypes();
    GameSceneController::finished_loading_hook = &LoadingUIController::FinishedLoading;
    GameData::SetLongAbsenceHook([] {
        if (ZAudioManager* audio = ZAudioManager::instance()) {
            audio->soundVolume(1.0f);
            audio->musicVolume(1.0f);
        }
        LoadingUIController::FinishedLoading();
    });
}
