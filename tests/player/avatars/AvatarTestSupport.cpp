/*
 * Defines RecordingEnemy's component type, with nothing in the definition's body.
 */
#include "tests/player/avatars/AvatarTestSupport.h"

#include "engine/core/Fields.h"

namespace avatar_test {
ENGINE_DEFINE_COMPONENT(RecordingEnemy) {}
} // namespace avatar_test
