/*
 * Calls StaticType on the render components one by one; the list is written by hand, so a new
 * component is covered only with its own line.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

void RegisterRenderTypes() {
    Camera::StaticType();
    ImageEffect::StaticType();
    MeshFilter::StaticType();
    Renderer::StaticType();
    MeshRenderer::StaticType();
    Light::StaticType();
    ParticleSystem::StaticType();
    TrailRenderer::StaticType();
}

} // namespace engine
