/*
 * Finds the lights in use by walking the current world's objects anew on each call, and holds the
 * ambient colour shared by the program.
 */
#include "engine/render/Light.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Color RenderSettings::ambient_light{0.2f, 0.2f, 0.2f, 1};

ENGINE_DEFINE_COMPONENT(Light) {
    b.Field("type", &Light::type);
    b.Field("color", &Light::color);
    b.Field("intensity", &Light::intensity);
    b.Field("range", &Light::range);
}

std::vector<Light*> Light::AllLights() {
    std::vector<Light*> out;
    World* w = World::Current();
    if (!w) return out;
    // No list is kept between calls, so a switched light shows in the next one.
    for (auto& o : w->Objects())
        if (o->ActiveInHierarchy() && !o->IsDestroyPending())
            for (Light* l : o->GetComponents<Light>())
                if (l->IsEnabled()) out.push_back(l);
    return out;
}

} // namespace engine
