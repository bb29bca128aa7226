#pragma once
// Post effects of a camera: a component on the camera's object that, for every frame the camera
// renders while it is enabled, may copy the camera's picture through a material into render
// textures or back over the camera's own output.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"

namespace engine {

// The picture one camera has just drawn, handed to its effects.
class RenderImage {
public:
    explicit RenderImage(CameraPass& pass) : pass_(pass) {}
    const Camera& GetCamera() const { return *pass_.camera; }
    int Width() const { return static_cast<int>(pass_.viewport.width); }
    int Height() const { return static_cast<int>(pass_.viewport.height); }
    // Copies the picture through `material` (its "_MainTex" is the picture; none: a plain copy)
    // into `target`, stretched to fill it; no target: over the camera's own viewport.
    void Blit(RenderTexture* target, const Material* material) { pass_.blits.push_back({material, target}); }

private:
    CameraPass& pass_;
};

class ImageEffect : public Component {
    ENGINE_COMPONENT(ImageEffect, Component)
public:
    std::string shader; // the effect shader's name

    // The effect material, made from `shader` on first use; none while the shader is unknown.
    Material* EffectMaterial();
    virtual void OnRenderImage(RenderImage& image) { image.Blit(nullptr, EffectMaterial()); }

private:
    std::shared_ptr<Material> material_;
    std::string material_shader_; // the shader name the material was made for (or tried)
};

} // namespace engine
