#include "engine/render/ImageEffect.h"

#include "engine/core/Fields.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ImageEffect) { b.Field("shader", &ImageEffect::shader); }

Material* ImageEffect::EffectMaterial() {
    // Looked up once per name, so an unknown shader warns once rather than every frame.
    if (material_shader_ != shader) {
        material_shader_ = shader;
        const Shader* s = shader.empty() ? nullptr : Shader::Find(shader);
        material_ = s ? std::make_shared<Material>(s) : nullptr;
        if (material_) material_->name = shader;
    }
    return material_.get();
}

} // namespace engine
