#pragma once
// The base of the weapons the player holds. Only what projectiles and hits refer to is here so
// far; the fire cycle grows on it.
#include "engine/core/Component.h"

class WeaponController : public engine::Component {
    ENGINE_COMPONENT(WeaponController, engine::Component)
};
