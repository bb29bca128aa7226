/*
 * Turns an atlas descriptor in XML into objects for its textures and frames, and finds frames by
 * name in one map per pixel density. Initialize first reads the whole text into a Descriptor, then
 * clears both maps and builds the standard list before the high-density one. Each texture's object
 * holds the material and each frame's object holds a pixel rectangle. A frame gets its material
 * from its parent object, so GetUV depends on that parent link staying in place.
 */
#include "ui/ZUITextureManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "ui/ZUI.h"
#include "ui/ZUIResourceFields.h"

#include <charconv>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace {

struct FrameEntry {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};
struct TextureEntry {
    std::string file;
    std::vector<FrameEntry> frames;
};
// An empty optional means the list element is absent, which Initialize logs as an error; a list
// that is present but has no entries is accepted.
struct Descriptor {
    std::optional<std::vector<TextureEntry>> standard, high;
};

// A missing element reads as empty text and fails like a malformed number. On failure, error names
// the field and ReadList adds the frame's name in front.
bool ReadInt(const pugi::xml_node& parent, const char* name, int& out, std::string& error) {
    pugi::xml_node n = parent.child(name);
    std::string text = n ? n.text().get() : "";
    size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
    if (b != std::string::npos) text = text.substr(b, e - b + 1);
    else text.clear();
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first: " +12
    // " reads as 12. The ptr != last test below rejects trailing characters, as in "12px".
    if (!text.empty() && *first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, last, out);
    if (text.empty() || ec != std::errc() || ptr != last) {
        error = std::string("\"") + name + "\" is not a 32-bit integer: \"" + text + "\"";
        return false;
    }
    return true;
}

// One bad number discards the whole list. A texture without a frames element is still kept,
// because pugixml gives an empty range for a missing node; absent names become empty strings.
std::optional<std::vector<TextureEntry>> ReadList(const pugi::xml_node& list, std::string& error) {
    std::vector<TextureEntry> out;
    for (pugi::xml_node tex : list.children("TextureInfo")) {
        TextureEntry t;
        t.file = tex.child("textureFile").text().get();
        for (pugi::xml_node f : tex.child("frames").children("FrameInfo")) {
            FrameEntry fe;
            fe.name = f.child("frameName").text().get();
            if (!ReadInt(f, "x", fe.x, error) || !ReadInt(f, "y", fe.y, error) ||
                !ReadInt(f, "width", fe.width, error) || !ReadInt(f, "height", fe.height, error)) {
                error = "frame \"" + fe.name + "\": " + error;
                return std::nullopt;
            }
            t.frames.push_back(std::move(fe));
        }
        out.push_back(std::move(t));
    }
    return out;
}

// The whole text is read before anything changes, so a broken one leaves the loaded frames.
bool ReadDescriptor(const std::string& content, Descriptor& d, std::string& error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_buffer(content.data(), content.size());
    if (!r) {
        error = std::string(r.description()) + " at offset " + std::to_string(r.offset);
        return false;
    }
    pugi::xml_node root = doc.child("OutputParam");
    if (!root) {
        error = "no OutputParam element";
        return false;
    }
    if (pugi::xml_node list = root.child("textureInfo")) {
        d.standard = ReadList(list, error);
        if (!d.standard) return false;
    }
    // A missing list passes here and is left for Initialize to report, but a list with a bad
    // number fails the whole descriptor, even if the standard list was fine.
    if (pugi::xml_node list = root.child("textureInfoHD")) {
        d.high = ReadList(list, error);
        if (!d.high) return false;
    }
    return true;
}

} // namespace

ENGINE_DEFINE_COMPONENT(ZUIMaterialInfo) {
    b.FieldCustom("material", [](ZUIMaterialInfo& self, const nlohmann::json& j, engine::LoadContext&) {
        return zui_fields::ReadMaterial(self.material, j);
    });
}

ENGINE_DEFINE_COMPONENT(ZUITextureInfo) { b.Field("rect", &ZUITextureInfo::rect); }

ENGINE_DEFINE_COMPONENT(ZUITextureManager) {
    b.Field("textureXml", &ZUITextureManager::textureXml);
    b.Field("m_materialPath", &ZUITextureManager::m_materialPath);
    b.Field("autoLoadWhenAwake", &ZUITextureManager::autoLoadWhenAwake);
}

// Looked up on each call instead of being stored, so all frames under one texture share its
// material and see a replacement at once. Null without a parent or without a ZUIMaterialInfo on
// it.
std::shared_ptr<engine::Material> ZUITextureInfo::material() const {
    engine::Transform* parent = transform->Parent();
    if (!parent) return nullptr;
    ZUIMaterialInfo* info = parent->game_object->GetComponent<ZUIMaterialInfo>();
    return info ? info->material : nullptr;
}

ZUIFrameUV ZUITextureInfo::FrameUV(const engine::Rect& r, float w, float h) {
    if (w <= 0 || h <= 0) return {};
    return {r.x / w, (r.x + r.width) / w, 1 - r.y / h, 1 - (r.y + r.height) / h};
}

ZUIFrameUV ZUITextureInfo::GetUV() const {
    auto mat = material();
    auto tex = mat ? mat->MainTexture() : nullptr;
    if (!tex) return {};
    return FrameUV(rect, static_cast<float>(tex->Width()), static_cast<float>(tex->Height()));
}

// Reuses the first child of that name, so asking again doesn't add duplicates. One already waiting
// to be destroyed is passed over, since its object is about to go.
engine::GameObject* ZUITextureManager::ChildNamed(engine::GameObject* parent, const std::string& name) {
    for (engine::Transform* child : parent->transform->Children())
        if (child->game_object->name == name && !child->IsDestroyPending()) return child->game_object;
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform->SetParent(parent->transform, false);
    return g;
}

void ZUITextureManager::Awake() {
    if (autoLoadWhenAwake) Initialize(textureXml);
}

void ZUITextureManager::Initialize(const TextResource& xml) {
    // A null argument falls back to the component's own textureXml. If that is null too, nothing
    // happens and nothing is logged.
    const TextResource& source = xml.IsNull() ? textureXml : xml;
    if (source.IsNull()) return;
    auto text = source.Text();
    if (!text) {
        engine::Log::Warning("atlas descriptor not found: ", source.path);
        return;
    }
    Initialize(*text);
}

void ZUITextureManager::Initialize(const std::string& content) {
    if (content.empty()) return;
    Descriptor d;
    std::string error;
    if (!ReadDescriptor(content, d, error)) {
        engine::Log::Error("atlas descriptor on ", Name(), " is not readable: ", error);
        return;
    }
    // Every return above this leaves the loaded frames as they were. From here on the old lookups
    // are gone, and a failure leaves whatever was registered before it.
    m_TextureCenter.clear();
    m_TextureHDCenter.clear();
    auto load = [this](const std::vector<TextureEntry>& list, std::map<std::string, engine::Handle<ZUITextureInfo>>& center,
                       const char* which) {
        for (const TextureEntry& tex : list) {
            ZUIMaterialInfo* mat_info = GetSceneObject<ZUIMaterialInfo>(tex.file);
            // The object is named after the bare file entry; only the load path gets the
            // m_materialPath prefix.
            std::string path = m_materialPath.empty() ? tex.file : m_materialPath + "/" + tex.file;
            mat_info->material = engine::Material::Load(path);
            for (const FrameEntry& f : tex.frames) {
                // Names must be unique across all textures of a list, not just within one, because
                // the map is keyed by frame name alone. The two densities have separate maps, so a
                // name may appear once in each.
                if (center.count(f.name)) {
                    engine::Log::Error("atlas on ", Name(), ": frame \"", f.name, "\" repeats in the ", which,
                                       " list; the load stops there");
                    return false;
                }
                ZUITextureInfo* info = GetModule<ZUITextureInfo>(mat_info->game_object, f.name);
                info->rect = {static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.width),
                              static_cast<float>(f.height)};
                center[f.name] = info;
            }
        }
        return true;
    };
    if (!d.standard) {
        engine::Log::Error("atlas descriptor on ", Name(), " has no textureInfo list");
        return;
    }
    // A failed standard list also skips the high-density one, whose map then stays empty.
    if (!load(*d.standard, m_TextureCenter, "standard-density")) return;
    if (!d.high) {
        engine::Log::Error("atlas descriptor on ", Name(), " has no textureInfoHD list");
        return;
    }
    load(*d.high, m_TextureHDCenter, "high-density");
}

// Null for an unknown name, with no fallback to the other density.
ZUITextureInfo* ZUITextureManager::GetTextureInfo(const std::string& name, bool isRetina) const {
    const auto& center = isRetina ? m_TextureHDCenter : m_TextureCenter;
    auto it = center.find(name);
    return it == center.end() ? nullptr : it->second.Get();
}

ZUITextureInfo* ZUITextureManager::GetTextureInfo(const std::string& name) const {
    return GetTextureInfo(name, ZUI::IsRetina());
}
