#include "player/PlayerTypes.h"

#include "player/GameItemController.h"
#include "player/ObjectController.h"
#include "player/PlatformInputController.h"
#include "player/PlayerAnimationEvent.h"
#include "player/PlayerController.h"
#include "player/ShaderColorFlash.h"
#include "player/ShooterGameCamera.h"
#include "player/SightBeadScript.h"
#include "player/SkillUIController.h"
#include "player/WeaponController.h"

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
}
