/*
 * Defines the ScriptedWeapon component in one translation unit, with an empty body.
 */
#include "tests/player/PlayerTestSupport.h"

namespace player_test {
ENGINE_DEFINE_COMPONENT(ScriptedWeapon) {}
} // namespace player_test
