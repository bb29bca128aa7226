#include "player/WeaponController.h"

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(WeaponController) {}
