/*
 * Reads the shader list from JSON under the content root into one program-wide map and answers
 * lookups by name from it. Find loads the list on first use and again when the content root has
 * changed; Reload reads it at once. LoadList walks the entries and ReadEntry fills one Shader from
 * each, with defaults for missing or mistyped values.
 */
#include "engine/render/Shader.h"

#include "engine/core/Fields.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

struct ShaderList {
    std::string root;   // content root the list was read from
    bool loaded = false;
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
};

ShaderList& List() {
    static ShaderList list;
    return list;
}

// A value of the wrong kind keeps the default, with a warning, rather than throwing out of Find.
template <class T> T ValueOr(const std::string& shader, const nlohmann::json& entry, const char* key, T fallback) {
    auto it = entry.find(key);
    if (it == entry.end()) return fallback;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        Log::Warning("shader ", shader, ": bad value for ", key);
        return fallback;
    }
}

// Some defaults depend on values read earlier, so the order of reading matters. With only
// "program": "glow" and "blend": "additive" given, both stages become glow, zwrite is false and
// the queue is 3000. An unknown blend word counts as opaque, an unknown cull word as back.
void ReadEntry(const std::string& name, const nlohmann::json& entry, Shader& s) {
    s.name = name;
    std::string program = ValueOr(name, entry, "program", std::string());
    s.vertex = ValueOr(name, entry, "vertex", program);
    s.fragment = ValueOr(name, entry, "fragment", program);
    std::string blend = ValueOr(name, entry, "blend", std::string("opaque"));
    s.blend = blend == "alpha" ? BlendMode::Alpha : blend == "additive" ? BlendMode::Additive : BlendMode::Opaque;
    std::string cull = ValueOr(name, entry, "cull", std::string("back"));
    s.cull = cull == "off" ? CullMode::Off : cull == "front" ? CullMode::Front : CullMode::Back;
    s.zwrite = ValueOr(name, entry, "zwrite", s.blend == BlendMode::Opaque);
    s.ztest = ValueOr(name, entry, "ztest", true);
    s.render_queue = ValueOr(name, entry, "queue", s.blend == BlendMode::Opaque ? 2000 : 3000);
    // An entry read again must not keep properties that the list no longer gives it.
    s.defaults.clear();
    if (auto it = entry.find("defaults"); it != entry.end() && it->is_object()) {
        for (auto& [key, value] : it->items()) {
            float v[4] = {0, 0, 0, 0};
            if (fields::ReadFloats(value, v, 1, 4)) s.defaults[key] = Vector4(v[0], v[1], v[2], v[3]);
            else Log::Warning("shader ", name, ": bad default for ", key);
        }
    }
}

void LoadList() {
    ShaderList& list = List();
    list.root = Paths::ContentRoot();
    // Set before reading, so a missing or broken list is reported once and not read again by each
    // Find.
    list.loaded = true;
    std::string path = list.root + "shaders/shaders.json";
    std::string text;
    if (!Files::ReadAllText(path, text)) {
        Log::Error("no shader list at ", path);
        return;
    }
    // With exceptions off, bad JSON gives a discarded value, which is no object and so fails the
    // check below.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("shader list ", path, " is not readable");
        return;
    }
    for (auto& [name, entry] : doc.items()) {
        if (!entry.is_object()) {
            Log::Warning("shader list: entry ", name, " is not an object");
            continue;
        }
        auto& slot = list.shaders[name];
        // An existing Shader is refilled in place, which keeps pointers handed out by Find valid;
        // names gone from the list stay in the map.
        if (!slot) slot = std::make_unique<Shader>();
        ReadEntry(name, entry, *slot);
    }
}

} // namespace

const Shader* Shader::Find(const std::string& name) {
    ShaderList& list = List();
    if (!list.loaded || list.root != Paths::ContentRoot()) LoadList();
    auto it = list.shaders.find(name);
    if (it == list.shaders.end()) {
        Log::Warning("shader not found: ", name);
        return nullptr;
    }
    return it->second.get();
}

void Shader::Reload() { LoadList(); }

} // namespace engine
