/*
 * Defines the two recording components and requests their static types for BeamWorld's
 * constructor.
 */
#include "tests/weapons/beams/BeamsTestSupport.h"

namespace beams_test {
ENGINE_DEFINE_COMPONENT(RecordingEnemy) {}
ENGINE_DEFINE_COMPONENT(HitCounter) {}

void RegisterBeamsTestTypes() {
    (void)RecordingEnemy::StaticType();
    (void)HitCounter::StaticType();
}
} // namespace beams_test
