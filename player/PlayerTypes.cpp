#include "player/PlayerTypes.h"

#include "player/ObjectController.h"

void RegisterPlayerTypes() { ObjectController::StaticType(); }
