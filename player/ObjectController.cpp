/*
 * Registers the actor's kind as a field and gives the default aim point, raised along the world's
 * y axis however the actor is turned.
 */
#include "player/ObjectController.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

ENGINE_DEFINE_COMPONENT(ObjectController) {
    b.Field("controller_type", &ObjectController::controller_type);
}

engine::Vector3 ObjectController::centroid() const { return transform->Position() + engine::Vector3(0, 1, 0); }
