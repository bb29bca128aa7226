#include "weapons/WeaponCoopController.h"

ENGINE_DEFINE_COMPONENT(WeaponCoopController) {}
