/*
 * Defines the weapon base as an engine component, with an empty body.
 */
#include "weapons/WeaponController.h"

ENGINE_DEFINE_COMPONENT(WeaponController) {}
