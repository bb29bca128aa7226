/*
 * Defines the six components declared in the header, in one translation unit, so several tests can
 * include it without duplicate definitions.
 */
#include "tests/bosses/ChargeBossSupport.h"

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(charge_boss_test::ScriptedHaoke) {}
ENGINE_DEFINE_COMPONENT(charge_boss_test::ScriptedWrestler) {}
ENGINE_DEFINE_COMPONENT(charge_boss_test::TouchPlayer) {}
ENGINE_DEFINE_COMPONENT(charge_boss_test::TouchNpc) {}
ENGINE_DEFINE_COMPONENT(charge_boss_test::TouchGuardian) {}
ENGINE_DEFINE_COMPONENT(charge_boss_test::TouchEnemy) {}
