#include "frontend/FrontendTypes.h"

#include "frontend/GameInitUIController.h"
#include "frontend/LoadingUIController.h"

void RegisterFrontendTypes() {
    GameInitUIController::StaticType();
    LoadingUIController::StaticType();
}
