/*
 * Turns material JSON into tables of vectors, floats and textures, and answers lookups from them.
 * Load locates the file, looks in a cache keyed by that file, and otherwise hands the text to
 * Parse. Parse sets the shader first, whose defaults fill the vector table, then lets the file's
 * own values overwrite them. A bad entry costs only that entry; just text that is not a JSON
 * object gives no material.
 */
#include "engine/render/Material.h"

#include "engine/core/Fields.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// The pointers are weak, so the cache keeps no material alive. An expired entry stays until the
// same file is loaded again and replaces it.
std::map<std::string, std::weak_ptr<Material>>& Cache() {
    static std::map<std::string, std::weak_ptr<Material>> cache;
    return cache;
}
} // namespace

Material::Material(const Shader* shader) { SetShader(shader); }

void Material::SetShader(const Shader* shader) {
    shader_ = shader;
    if (!shader) return;
    // try_emplace leaves existing keys alone. Defaults taken from an earlier shader count as
    // existing too, so they outlast a change of shader.
    for (auto& [key, value] : shader->defaults) vectors_.try_emplace(key, value);
}

void Material::SetColor(const std::string& p, const Color& c) { vectors_[p] = Vector4(c.r, c.g, c.b, c.a); }

Color Material::GetColor(const std::string& p) const {
    auto it = vectors_.find(p);
    if (it == vectors_.end()) return Color(0, 0, 0, 0);
    return Color(it->second.x, it->second.y, it->second.z, it->second.w);
}

void Material::SetVector(const std::string& p, const Vector4& v) { vectors_[p] = v; }

Vector4 Material::GetVector(const std::string& p) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? Vector4(0) : it->second;
}

void Material::SetFloat(const std::string& p, float v) { floats_[p] = v; }

float Material::GetFloat(const std::string& p) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetTexture(const std::string& p, std::shared_ptr<Texture> t) {
    // Erasing on null keeps null pointers out of the table, so HasProperty is true only for a real
    // texture.
    if (t) textures_[p] = std::move(t);
    else textures_.erase(p);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(const std::string& p) const {
    return vectors_.count(p) || floats_.count(p) || textures_.count(p);
}

int Material::RenderQueue() const {
    // Any negative queue means unset; 0 is a queue of its own.
    if (render_queue_ >= 0) return render_queue_;
    return shader_ ? shader_->render_queue : 2000;
}

std::shared_ptr<Material> Material::Parse(const std::string& text, const std::string& source) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // either, so one check catches both.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("material ", source, " is not readable");
        return nullptr;
    }
    auto mat = std::make_shared<Material>();
    size_t slash = source.find_last_of('/');
    mat->name = slash == std::string::npos ? source : source.substr(slash + 1);
    if (auto it = doc.find("shader"); it != doc.end() && it->is_string()) {
        mat->SetShader(Shader::Find(it->get<std::string>()));
    } else {
        Log::Error("material ", source, " names no shader");
    }
    if (auto it = doc.find("textures"); it != doc.end() && it->is_object()) {
        for (auto& [key, value] : it->items()) {
            if (!value.is_string()) {
                Log::Warning("material ", source, ": texture ", key, " is not a resource path");
                continue;
            }
            // A texture that does not load leaves its property unset and the material still loads.
            if (auto tex = Texture2D::Load(value.get<std::string>())) mat->SetTexture(key, tex);
        }
    }
    for (const char* table : {"colors", "vectors"}) {
        auto it = doc.find(table);
        if (it == doc.end() || !it->is_object()) continue;
        for (auto& [key, value] : it->items()) {
            // Missing colour components are 1, missing vector components 0.
            const float fill = std::string(table) == "colors" ? 1.0f : 0.0f;
            // Given [0.5, 0.2], a colour becomes (0.5, 0.2, 1, 1) and a vector (0.5, 0.2, 0, 0).
            // Vectors are read second, so they win over a colour of the same name.
            float v[4] = {fill, fill, fill, fill};
            if (fields::ReadFloats(value, v, 1, 4)) mat->SetVector(key, Vector4(v[0], v[1], v[2], v[3]));
            else Log::Warning("material ", source, ": bad value for ", key);
        }
    }
    if (auto it = doc.find("floats"); it != doc.end() && it->is_object()) {
        for (auto& [key, value] : it->items()) {
            if (value.is_number()) mat->SetFloat(key, value.get<float>());
            else Log::Warning("material ", source, ": bad value for ", key);
        }
    }
    if (auto it = doc.find("queue"); it != doc.end() && it->is_number_integer()) mat->SetRenderQueue(it->get<int>());
    return mat;
}

std::shared_ptr<Material> Material::Load(const std::string& resource_path) {
    static const char* const kExtensions[] = {".mat", nullptr};
    auto file = Resources::Locate(resource_path, kExtensions);
    if (!file) {
        Log::Warning("no material resource ", resource_path);
        return nullptr;
    }
    auto& cache = Cache();
    // While a material is held, its file is not read again.
    if (auto it = cache.find(*file); it != cache.end())
        if (auto alive = it->second.lock()) return alive;
    std::string text;
    if (!Files::ReadAllText(*file, text)) {
        Log::Error("material ", resource_path, " cannot be read");
        return nullptr;
    }
    auto mat = Parse(text, resource_path);
    // Failures are not cached, so the next Load tries the file again.
    if (mat) cache[*file] = mat;
    return mat;
}

} // namespace engine
