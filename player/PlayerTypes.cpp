/*
 * Runs the StaticType of the player components once, then hooks weapon data to the ammunition
 * display. The hook is a plain callback on WeaponData, so the controller is reached from here and
 * not passed in.
 */
#include "player/PlayerTypes.h"

#include "coop/NetworkTransform.h"
#include "data/WeaponData.h"
#include "player/GameItemController.h"
#include "player/ObjectController.h"
#include "player/PlatformInputController.h"
#include "player/PlayerAnimationEvent.h"
#include "player/PlayerController.h"
#include "player/ShaderColorFlash.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "player/SkillUIController.h"
#include "player/UITeammateBar.h"
#include "player/WeaponController.h"
#include "scene/GameSceneController.h"

void RegisterPlayerTypes() {
    ObjectController::StaticType();
    PlayerController::StaticType();
    PlatformInputController::StaticType();
    WeaponController::StaticType();
    GameItemController::StaticType();
    ShooterGameCamera::StaticType();
    SightBeadScript::StaticType();
    PlayerAnimationEvent::StaticType();
    ShaderColorFlash::StaticType();
    SkillUIController::StaticType();
    UITeammateBar::StaticType();
    RegisterNetworkTransformTypes();
    // Every counted shot redraws the local player's ammunition display.
    WeaponData::after_counted_shot = [] {
        // The scene and its player are looked up at each shot, not captured, so the hook holds no
        // pointer that could outlive them; with either one absent, nothing is redrawn.
        GameSceneController* scene = GameSceneController::Instance();
        if (scene && scene->player_controller) scene->player_controller->UpdateWeaponUIShow();
    };
}
