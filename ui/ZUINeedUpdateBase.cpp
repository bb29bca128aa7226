/*
 * Registers only updateForever, since Awake sets the flag itself anew.
 */
#include "ui/ZUINeedUpdateBase.h"

#include "engine/core/Fields.h"

ENGINE_DEFINE_COMPONENT(ZUINeedUpdateBase) { b.Field("updateForever", &ZUINeedUpdateBase::updateForever); }
