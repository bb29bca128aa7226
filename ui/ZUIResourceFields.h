#pragma once
// Scene fields that name a resource: null clears the field, a string loads that resource (a
// missing one leaves the field empty), anything else is refused.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace zui_fields {

template <class T, class Loader> bool ReadResource(std::shared_ptr<T>& out, const nlohmann::json& j, Loader load) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_string()) return false;
    out = load(j.get<std::string>());
    return true;
}

inline bool ReadTexture(std::shared_ptr<engine::Texture>& out, const nlohmann::json& j) {
    return ReadResource(out, j, [](const std::string& path) { return engine::Texture2D::Load(path); });
}

inline bool ReadMaterial(std::shared_ptr<engine::Material>& out, const nlohmann::json& j) {
    return ReadResource(out, j, [](const std::string& path) { return engine::Material::Load(path); });
}

} // namespace zui_fields
