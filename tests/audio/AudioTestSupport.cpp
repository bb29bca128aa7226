/*
 * Supplies the out-of-line component definition of RecordingRule, with an empty body.
 */
#include "tests/audio/AudioTestSupport.h"

ENGINE_DEFINE_COMPONENT(audio_test::RecordingRule) {}
