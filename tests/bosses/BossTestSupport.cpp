/*
 * Defines the header's two hit-noting components in a single translation unit.
 */
#include "tests/bosses/BossTestSupport.h"

ENGINE_DEFINE_COMPONENT(bosses_test::NotingPlayer) {}
ENGINE_DEFINE_COMPONENT(bosses_test::NotingNpc) {}
