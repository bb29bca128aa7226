/*
 * Supplies ProbeEnemy's component definition, with an empty body, in one source file.
 */
#include "tests/enemies/EnemyTestSupport.h"

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(enemies_test::ProbeEnemy) {}
