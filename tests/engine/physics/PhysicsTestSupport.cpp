/*
 * Holds the out-of-line component definition for the Recorder that tests share.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(physics_test::Recorder) {}
