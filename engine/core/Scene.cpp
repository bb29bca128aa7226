// Scenes and templates as JSON data (see docs/scene-format.md).
#include "engine/core/Fields.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/TemplateReplay.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <map>
#include <unordered_map>

using nlohmann::json;

namespace engine {

namespace {

// A member of the expected JSON kind, else the fallback (logged when present but of another kind).
template <class T>
T MemberOr(const json& object, const char* key, T fallback, const std::string& source) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) return it->get<bool>();
    } else {
        if (it->is_string()) return it->get<std::string>();
    }
    Log::Error(source, ": bad value for \"", key, "\"");
    return fallback;
}

} // namespace

namespace fields {

// Writes only as many floats as the array holds, so the rest of out keeps the caller's defaults.
// out needs room for max_count values. When an element is not a number, the ones before it have
// already been written.
bool ReadFloats(const json& j, float* out, size_t min_count, size_t max_count) {
    if (!j.is_array() || j.size() < min_count || j.size() > max_count) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

// The caller must have checked that j is an object with a "ref" key, since at() throws otherwise.
// A "ref" that is not a string gives null without a message; a path that finds nothing gives null
// and a warning.
GameObject* ResolveRef(const json& j, LoadContext& ctx) {
    const json& ref = j.at("ref");
    if (!ref.is_string()) return nullptr;
    GameObject* g = ctx.FindByPath(ref.get<std::string>());
    if (!g) Log::Warning(ctx.Source(), ": reference not found: ", ref.get<std::string>());
    return g;
}

} // namespace fields

// Three numbers are Euler angles, four are a quaternion stored as x, y, z, w. The constructor
// takes w first, hence the reordering: [0, 0, 0, 1] becomes Quaternion(1, 0, 0, 0), no rotation.
// out is untouched on failure.
bool FieldReader<Quaternion>::Read(const json& j, Quaternion& out, LoadContext&) {
    float v[4] = {0, 0, 0, 1};
    if (!fields::ReadFloats(j, v, 3, 4)) return false;
    out = j.size() == 3 ? Quat::Euler(v[0], v[1], v[2]) : glm::normalize(Quaternion(v[3], v[0], v[1], v[2]));
    return true;
}

// With three numbers the fourth keeps its default, so [1, 0, 0] reads as an opaque red with alpha
// 1.
bool FieldReader<Color>::Read(const json& j, Color& out, LoadContext&) {
    float v[4] = {0, 0, 0, 1};
    if (!fields::ReadFloats(j, v, 3, 4)) return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
}

bool FieldReader<Rect>::Read(const json& j, Rect& out, LoadContext&) {
    float v[4] = {0, 0, 0, 0};
    if (!fields::ReadFloats(j, v, 4, 4)) return false;
    out = Rect{v[0], v[1], v[2], v[3]};
    return true;
}

// Reads one file's objects. Everything is created inactive first, fields and references are
// set, and only then do the objects wake, so Awake sees a complete tree.
class SceneFileLoader final : public LoadContext {
public:
    SceneFileLoader(World& world, std::string source) : world_(world) { SetSource(std::move(source)); }

    // Makes the object, its components and its children depth first, all still switched off;
    // Finish must follow to wake them. A bad part is logged or skipped and the rest is still
    // built, so null comes back only for an entry that is not an object.
    GameObject* Build(const json& entry, Transform* parent) {
        if (!entry.is_object()) {
            Log::Error(Source(), ": an object entry is not an object");
            return nullptr;
        }
        GameObject* g = CreateUnder(MemberOr(entry, "name", std::string("GameObject"), Source()), parent);
        // The wanted state is only noted here. Finish applies it once the whole tree stands.
        created_.push_back({g, MemberOr(entry, "active", true, Source())});
        if (auto it = entry.find("tag"); it != entry.end() && it->is_string()) g->tag = it->get<std::string>();
        if (auto it = entry.find("layer"); it != entry.end() && it->is_number_integer()) g->SetLayer(it->get<int>());
        ReadTransform(entry, *g->transform);
        if (auto it = entry.find("components"); it != entry.end()) {
            if (!it->is_array()) Log::Error(Source(), ": components of ", g->name, " is not a list");
            else
                for (const json& c : *it) BuildComponent(c, *g);
        }
        // Nodes come after the components because a component may be what builds them, and before
        // the children, so a node path cannot reach the children listed in this same entry.
        if (auto it = entry.find("nodes"); it != entry.end() && it->is_array())
            for (const json& node : *it) Patch(node, *g);
        if (auto it = entry.find("children"); it != entry.end() && it->is_array())
            for (const json& child : *it) Build(child, g->transform);
        return g;
    }

    // Components and a layer for a descendant that already exists (a node a Model built).
    void Patch(const json& entry, GameObject& owner) {
        // An entry that is not an object, or has no usable path, ends up with an empty path and is
        // reported like a node that does not exist.
        const std::string path = entry.is_object() ? MemberOr(entry, "path", std::string(), Source()) : std::string();
        Transform* t = path.empty() ? nullptr : owner.transform->Find(path);
        if (!t) {
            Log::Error(Source(), ": no node \"", path, "\" below ", owner.name);
            return;
        }
        if (auto it = entry.find("layer"); it != entry.end() && it->is_number_integer())
            t->game_object->SetLayer(it->get<int>());
        if (auto it = entry.find("components"); it != entry.end() && it->is_array())
            for (const json& c : *it) BuildComponent(c, *t->game_object);
        // Applied directly, after the node's new components are attached: the node was not made by
        // CreateUnder, so it has no record in created_ for Finish to restore.
        if (auto it = entry.find("active"); it != entry.end() && it->is_boolean()) t->game_object->SetActive(it->get<bool>());
    }

    // Wakes every created object in creation order once the tree and references are complete.
    void Finish() {
        // Has to run before the activation below, or an Awake could see a reference that is not
        // set yet.
        RunDeferred();
        // All flags are restored before the first activation, because Activate reads active_self_
        // and then goes down into children that CreateUnder left switched off.
        for (auto& [g, active] : created_) g->active_self_ = active;
        for (GameObject* root : roots_) Activate(root);
        // A template copied under a parent is not among the roots but wakes all the same.
        if (template_root_ && template_root_->transform->Parent()) Activate(template_root_);
    }

    // For a template, paths start below its root, and an empty path or "." is the root itself. For
    // a scene, the first part names a root object: "A/B/C" looks for "B/C" below a root called
    // "A".
    GameObject* FindByPath(const std::string& path) override {
        if (template_root_) {
            if (path.empty() || path == ".") return template_root_;
            Transform* t = template_root_->transform->Find(path);
            return t ? t->game_object : nullptr;
        }
        size_t slash = path.find('/');
        std::string root = path.substr(0, slash);
        for (GameObject* r : roots_) {
            if (r->name != root) continue;
            if (slash == std::string::npos) return r;
            // Roots may share a name, so a miss below one of them goes on to the next instead of
            // ending the search.
            if (Transform* t = r->transform->Find(path.substr(slash + 1))) return t->game_object;
        }
        return nullptr;
    }

    // Call it after the tree is built and before Finish, which needs it to wake a copy made under
    // a parent. From then on FindByPath searches from this object and no longer from roots_.
    void SetTemplateRoot(GameObject* root) { template_root_ = root; }

private:
    static void SetInactiveForLoad(GameObject* g) {
        g->active_in_hierarchy_ = false;
        g->active_self_ = false;
    }

    // Made switched off and hung under its parent (or kept as a root) until the load is done.
    GameObject* CreateUnder(const std::string& name, Transform* parent) {
        GameObject* g = world_.CreateObject(name);
        SetInactiveForLoad(g);
        if (parent) {
            // Both directions of the link are written by hand and must agree. The local transform
            // is left alone, and children keep the order in which they are created.
            g->transform->parent_ = parent;
            parent->children_.push_back(g->transform);
        } else {
            roots_.push_back(g);
        }
        return g;
    }

    void Activate(GameObject* g) {
        Transform* p = g->transform->Parent();
        // A copy placed under a switched-off parent stays off in the hierarchy even though its own
        // flag is on.
        bool parent_active = !p || p->game_object->ActiveInHierarchy();
        // Wakes the whole subtree: SetActiveInHierarchy recurses into the children.
        g->SetActiveInHierarchy(g->active_self_ && parent_active);
    }

    // Values are local to the parent. A missing or malformed one leaves the transform as it was,
    // and a malformed one is logged as well.
    void ReadTransform(const json& entry, Transform& t) {
        float v[4] = {0, 0, 0, 1};
        if (auto it = entry.find("position"); it != entry.end()) {
            if (fields::ReadFloats(*it, v, 3, 3)) t.local_position_ = Vector3(v[0], v[1], v[2]);
            else Log::Error(Source(), ": bad position on ", t.game_object->name);
        }
        if (auto it = entry.find("rotation"); it != entry.end()) {
            Quaternion q;
            if (FieldReader<Quaternion>::Read(*it, q, *this)) t.local_rotation_ = q;
            else Log::Error(Source(), ": bad rotation on ", t.game_object->name);
        }
        if (auto it = entry.find("scale"); it != entry.end()) {
            if (fields::ReadFloats(*it, v, 3, 3)) t.local_scale_ = Vector3(v[0], v[1], v[2]);
            else Log::Error(Source(), ": bad scale on ", t.game_object->name);
        }
    }

    void BuildComponent(const json& entry, GameObject& g) {
        std::string type_name = entry.is_object() ? MemberOr(entry, "type", std::string(), Source()) : std::string();
        // A missing or non-string type arrives here as an empty name. A registered type without a
        // create function is turned down in the same way as an unknown one.
        const TypeInfo* type = TypeRegistry::Find(type_name);
        if (!type || !type->create) {
            Log::Error(Source(), ": unknown component type \"", type_name, "\" on ", g.name);
            return;
        }
        // The instance is attached first because the field readers write straight into it. A field
        // that fails is logged and the remaining ones are still set.
        Component* c = g.AddComponentInstance(type->create());
        if (auto it = entry.find("enabled"); it != entry.end() && it->is_boolean()) c->enabled_ = it->get<bool>();
        if (auto it = entry.find("fields"); it != entry.end() && it->is_object()) {
            for (auto& [key, value] : it->items()) {
                const FieldInfo* f = type->FindField(key);
                if (!f) {
                    Log::Warning(Source(), ": ", type_name, " has no field ", key);
                    continue;
                }
                if (!f->read(*c, value, *this))
                    Log::Error(Source(), ": bad value for ", type_name, ".", key, " on ", g.name);
            }
        }
    }

public:
    // A template compiled once: every key looked up, every type and field resolved, every
    // transform value read. Field values stay JSON (their readers take JSON) but are reached
    // without a lookup. Only templates that read without a logged fault compile; the others
    // walk their JSON each time, so their messages stay as they are.
    struct CompiledComponent {
        const TypeInfo* type = nullptr;
        int8_t enabled = -1; // -1: as made
        struct Field {
            const FieldInfo* info;
            // Points into the JSON held by TemplateEntry::root, so that document must outlive this
            // and must not be changed or moved.
            const json* value;
            std::shared_ptr<const void> prepared; // null: read from the JSON
        };
        std::vector<Field> fields;
    };
    struct CompiledPatch {
        // Never empty after a successful Compile, but whether the node exists is only known once a
        // copy has been made.
        std::string path;
        int layer = -1; // -1: unchanged
        int8_t active = -1;
        std::vector<CompiledComponent> components;
    };
    struct CompiledNode {
        std::string name;
        std::string tag;
        bool has_tag = false;
        bool active = true;
        int layer = -1;
        // Tell a value that was given from one that was left out; Replay touches only what was
        // given, as the JSON walk does.
        bool has_position = false, has_rotation = false, has_scale = false;
        Vector3 position{0}, scale{1};
        Quaternion rotation{1, 0, 0, 0};
        std::vector<CompiledComponent> components;
        std::vector<CompiledPatch> patches;
        std::vector<CompiledNode> children;
    };

    // False when the walk would log anything at this point (the template then stays JSON).
    static bool Compile(const json& entry, CompiledNode& out) {
        // A false at any depth fails the whole template. By then out may be half filled, so the
        // caller has to drop it.
        if (!entry.is_object()) return false;
        if (auto it = entry.find("name"); it != entry.end()) {
            if (!it->is_string()) return false;
            out.name = it->get<std::string>();
        } else {
            out.name = "GameObject";
        }
        if (auto it = entry.find("active"); it != entry.end()) {
            if (!it->is_boolean()) return false;
            out.active = it->get<bool>();
        }
        // A tag of the wrong kind does not stop the compile, because Build skips it without a
        // message too. The same goes for the layer.
        if (auto it = entry.find("tag"); it != entry.end() && it->is_string()) {
            out.has_tag = true;
            out.tag = it->get<std::string>();
        }
        if (auto it = entry.find("layer"); it != entry.end() && it->is_number_integer()) out.layer = it->get<int>();
        float v[4] = {0, 0, 0, 1};
        if (auto it = entry.find("position"); it != entry.end()) {
            if (!fields::ReadFloats(*it, v, 3, 3)) return false;
            out.has_position = true;
            out.position = Vector3(v[0], v[1], v[2]);
        }
        if (auto it = entry.find("rotation"); it != entry.end()) {
            float q[4] = {0, 0, 0, 1};
            if (!fields::ReadFloats(*it, q, 3, 4)) return false;
            out.has_rotation = true;
            // Must choose and order the numbers exactly as FieldReader<Quaternion>::Read does, or
            // a replayed copy would be turned differently from one built from JSON.
            out.rotation =
                it->size() == 3 ? Quat::Euler(q[0], q[1], q[2]) : glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
        }
        if (auto it = entry.find("scale"); it != entry.end()) {
            if (!fields::ReadFloats(*it, v, 3, 3)) return false;
            out.has_scale = true;
            out.scale = Vector3(v[0], v[1], v[2]);
        }
        if (auto it = entry.find("components"); it != entry.end()) {
            // Here a wrong kind refuses the template, while a node's components further down are
            // just passed over. That follows Build, which logs this case, and Patch, which does
            // not.
            if (!it->is_array()) return false;
            for (const json& c : *it)
                if (!CompileComponent(c, out.components.emplace_back())) return false;
        }
        if (auto it = entry.find("nodes"); it != entry.end() && it->is_array())
            for (const json& node : *it) {
                if (!node.is_object()) return false;
                auto path = node.find("path");
                // Patch would report a missing or empty path, so such a template stays with the
                // JSON walk.
                if (path == node.end() || !path->is_string() || path->get_ref<const std::string&>().empty())
                    return false;
                CompiledPatch& patch = out.patches.emplace_back();
                patch.path = path->get<std::string>();
                if (auto l = node.find("layer"); l != node.end() && l->is_number_integer()) patch.layer = l->get<int>();
                if (auto cs = node.find("components"); cs != node.end() && cs->is_array())
                    for (const json& c : *cs)
                        if (!CompileComponent(c, patch.components.emplace_back())) return false;
                if (auto a = node.find("active"); a != node.end() && a->is_boolean()) patch.active = a->get<bool>();
            }
        if (auto it = entry.find("children"); it != entry.end() && it->is_array())
            for (const json& child : *it)
                if (!Compile(child, out.children.emplace_back())) return false;
        return true;
    }

    // Follows the steps of Build in the same order: object, transform, components, nodes, then
    // children. A change to one of the two needs the same change in the other, since either may
    // serve the same template.
    GameObject* Replay(const CompiledNode& node, Transform* parent) {
        GameObject* g = CreateUnder(node.name, parent);
        created_.push_back({g, node.active});
        if (node.has_tag) g->tag = node.tag;
        if (node.layer >= 0) g->SetLayer(node.layer);
        Transform& t = *g->transform;
        if (node.has_position) t.local_position_ = node.position;
        if (node.has_rotation) t.local_rotation_ = node.rotation;
        if (node.has_scale) t.local_scale_ = node.scale;
        for (const CompiledComponent& c : node.components) ReplayComponent(c, *g);
        for (const CompiledPatch& patch : node.patches) {
            // Looked up anew for each copy, after the components above have had the chance to
            // build the node.
            Transform* target = g->transform->Find(patch.path);
            if (!target) {
                Log::Error(Source(), ": no node \"", patch.path, "\" below ", g->name);
                continue;
            }
            if (patch.layer >= 0) target->game_object->SetLayer(patch.layer);
            for (const CompiledComponent& c : patch.components) ReplayComponent(c, *target->game_object);
            if (patch.active >= 0) target->game_object->SetActive(patch.active != 0);
        }
        for (const CompiledNode& child : node.children) Replay(child, g->transform);
        return g;
    }

private:
    // Refuses whatever BuildComponent would log about the type or an unknown field name. Field
    // values are not tried through read here, so ReplayComponent still checks its result.
    static bool CompileComponent(const json& entry, CompiledComponent& out) {
        if (!entry.is_object()) return false;
        auto type_name = entry.find("type");
        if (type_name == entry.end() || !type_name->is_string()) return false;
        out.type = TypeRegistry::Find(type_name->get_ref<const std::string&>());
        if (!out.type || !out.type->create) return false;
        // The flag becomes 1 or 0; -1 stays when the key is absent or not a boolean, and
        // ReplayComponent then leaves the component as it was made.
        if (auto it = entry.find("enabled"); it != entry.end() && it->is_boolean()) out.enabled = it->get<bool>();
        if (auto it = entry.find("fields"); it != entry.end() && it->is_object())
            for (auto f = it->begin(); f != it->end(); ++f) {
                const FieldInfo* field = out.type->FindField(f.key());
                if (!field) return false;
                // Keeps the address of the value, not a copy, so the document must already be in
                // its final place. A field without a prepare function gets null and is read from
                // the JSON for each copy.
                out.fields.push_back({field, &f.value(), field->prepare ? field->prepare(f.value()) : nullptr});
            }
        return true;
    }

    void ReplayComponent(const CompiledComponent& entry, GameObject& g) {
        Component* c = g.AddComponentInstance(entry.type->create());
        if (entry.enabled >= 0) c->enabled_ = entry.enabled != 0;
        for (const CompiledComponent::Field& f : entry.fields) {
            if (f.prepared) {
                // The prepared value has lost its type, so it may only go to the apply of the same
                // FieldInfo whose prepare made it. All copies share it, hence the const.
                f.info->apply(*c, f.prepared.get());
                continue;
            }
            if (!f.info->read(*c, *f.value, *this))
                Log::Error(Source(), ": bad value for ", entry.type->name, ".", f.info->name, " on ", g.name);
        }
    }

    World& world_;
    // Objects made without a parent, in creation order; a template copied under a parent is not in
    // here.
    std::vector<GameObject*> roots_;
    // Each object this loader made, with the active state it is to have once Finish runs.
    std::vector<std::pair<GameObject*, bool>> created_;
    // Null while a scene is loading, which is how FindByPath tells the two cases apart.
    GameObject* template_root_ = nullptr;
};

namespace {

// A parsed template, its compiled form when it compiles, and what each copy is called.
struct TemplateEntry {
    // Must stay unchanged while compiled exists, because the compiled fields point into it.
    json root;
    // Null when the template did not compile; copies are then built from root.
    std::unique_ptr<SceneFileLoader::CompiledNode> compiled;
    std::string source;     // "template <path>"
    std::string clone_name; // "<file name>(Clone)"
};

// Parsed templates, kept per world.
struct TemplateCache {
    // Keyed by full file name. A map keeps its entries in place as it grows, so the pointers in
    // by_path and those handed to callers stay good.
    std::map<std::string, TemplateEntry> docs;
    // By the path as asked for, while the content root is the one they were found under: a
    // copy costs one short hash, not a walk over long file names.
    std::unordered_map<std::string, const TemplateEntry*> by_path;
    std::string by_path_root;
    bool replay = true;
};

const TemplateEntry* LoadTemplateFile(World& world, const std::string& path);

const TemplateEntry* LoadTemplate(World& world, const std::string& path) {
    TemplateCache& cache = world.Context<TemplateCache>();
    // Under another content root the same short path may mean another file, so the short names are
    // dropped. The parsed documents can stay, as their keys contain the root.
    if (cache.by_path_root != Paths::ContentRoot()) {
        cache.by_path.clear();
        cache.by_path_root = Paths::ContentRoot();
    }
    if (auto it = cache.by_path.find(path); it != cache.by_path.end()) return it->second;
    const TemplateEntry* entry = LoadTemplateFile(world, path);
    // Failures are not remembered: the next request tries the file again and logs again.
    if (entry) cache.by_path.emplace(path, entry);
    return entry;
}

const TemplateEntry* LoadTemplateFile(World& world, const std::string& path) {
    if (!Resources::IsSafeRelativePath(path)) {
        Log::Error("template path refused: ", path);
        return nullptr;
    }
    auto& docs = world.Context<TemplateCache>().docs;
    std::string file = Resources::ResourceRoot() + path + ".json";
    if (auto it = docs.find(file); it != docs.end()) return &it->second;
    std::string text;
    if (!Files::ReadAllText(file, text)) {
        Log::Error("no template at ", path);
        return nullptr;
    }
    // Parsing with exceptions off turns malformed text into a discarded value, which fails the
    // is_object test below and is reported as unreadable.
    json doc = json::parse(text, nullptr, false);
    const json* root = nullptr;
    if (doc.is_object() && doc.contains("root")) root = &doc["root"];
    if (!root || !root->is_object()) {
        Log::Error("template ", path, " is not readable");
        return nullptr;
    }
    // The entry is added only after every check has passed, so the cache never holds a template
    // without a root object.
    TemplateEntry& entry = docs[file];
    // Takes just the "root" part; the rest of the document goes away with doc. The local root
    // pointer must not be used after this, since what it points to has been moved from.
    entry.root = std::move(doc["root"]);
    // Compiled from the stored document: the description points into it.
    auto compiled = std::make_unique<SceneFileLoader::CompiledNode>();
    if (SceneFileLoader::Compile(entry.root, *compiled)) entry.compiled = std::move(compiled);
    entry.source = "template " + path;
    size_t slash = path.rfind('/');
    // For "ui/Panel" the slash is at 2, so the name starts at 3 and becomes "Panel(Clone)". A path
    // without a slash is used whole.
    entry.clone_name = path.substr(slash == std::string::npos ? 0 : slash + 1) + "(Clone)";
    return &entry;
}

} // namespace

// Affects only later copies in this world. The compiled forms are kept, so replay can be turned
// back on without loading anything again.
void SetTemplateReplay(World& world, bool on) { world.Context<TemplateCache>().replay = on; }

namespace {
// One hold shared by all worlds, made on first use. While it is empty, LoadScene goes straight on
// to its own checks.
World::SceneLoadHold& SceneHold() {
    static World::SceneLoadHold hold;
    return hold;
}
} // namespace

void World::SetSceneLoadHold(SceneLoadHold hold) { SceneHold() = std::move(hold); }

// True means the request was accepted, not that the scene is up: it may be held or waiting, and
// LoadSceneNow reports a file it cannot use only in the log.
bool World::LoadScene(const std::string& name) {
    // The hold is asked before the name is checked, so it can also take names that have no scene
    // file.
    if (SceneHold() && SceneHold()(name)) {
        Log::Info("scene load held: ", name);
        return true;
    }
    if (!Resources::IsSafeRelativePath(name)) {
        Log::Error("scene name refused: ", name);
        return false;
    }
    if (!Files::IsFile(Paths::ContentRoot() + "scenes/" + name + ".json")) {
        Log::Error("no scene named ", name);
        return false;
    }
    // Loading destroys objects at once, which must not happen to those whose code is running in
    // this frame. Only the name is kept, so a later request in the same frame replaces an earlier
    // one.
    if (in_frame_) pending_scene_ = name;
    else LoadSceneNow(name);
    return true;
}

void World::LoadSceneNow(const std::string& name) {
    CurrentScope scope(this);
    std::string path = Paths::ContentRoot() + "scenes/" + name + ".json";
    std::string text;
    if (!Files::ReadAllText(path, text)) {
        Log::Error("scene unreadable: ", name);
        return;
    }
    json doc = json::parse(text, nullptr, false);
    // Checked before anything is torn down, so an unusable file leaves the current scene running.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        Log::Error("scene ", name, " is not a scene file");
        return;
    }
    // The old scene's assets stay until the new one is built, so what both use is read once.
    auto old_assets = std::move(scene_assets_);
    // A moved-from container may still hold something, so it is emptied explicitly before the new
    // scene's assets are collected in it.
    scene_assets_.clear();
    // Gathered first, as destroying roots changes the set being walked. Handles rather than
    // pointers, because destroying one root may take another with it; its handle then answers none
    // and is skipped below.
    std::vector<Handle<GameObject>> roots;
    for (GameObject* root : RootObjects())
        if (!root->persistent_) roots.emplace_back(root);
    for (auto& root : roots)
        if (root) DestroyNow(root.Get());
    // The name and load time are set before the build, so code that wakes with the new scene
    // already sees them.
    scene_name_ = name;
    time_.level_load = time_.scaled;
    SceneFileLoader loader(*this, "scene " + name);
    // All entries are built before the single Finish, so a reference may point to an object that
    // comes later in the file.
    for (const json& entry : doc["objects"]) loader.Build(entry, nullptr);
    loader.Finish();
}

void World::KeepForScene(std::shared_ptr<const void> asset) {
    if (!asset) return;
    // Read before the move below, which empties asset. Keeping the same asset twice changes
    // nothing, since try_emplace leaves an existing entry alone.
    const void* key = asset.get();
    scene_assets_.try_emplace(key, std::move(asset));
}

GameObject* World::Instantiate(const std::string& template_path, Transform* parent) {
    return InstantiateTemplate(template_path, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const std::string& template_path, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    return InstantiateTemplate(template_path, parent, &position, &rotation);
}

// Shared by both Instantiate forms. A null position or rotation keeps what the template says,
// relative to the parent; null is returned when the template cannot be loaded.
GameObject* World::InstantiateTemplate(const std::string& template_path, Transform* parent, const Vector3* position,
                                       const Quaternion* rotation) {
    CurrentScope scope(this);
    const TemplateEntry* entry = LoadTemplate(*this, template_path);
    if (!entry) return nullptr;
    SceneFileLoader loader(*this, entry->source);
    // Both paths lead to the same Finish; the JSON walk serves templates that did not compile and
    // worlds with replay switched off.
    const bool replay = Context<TemplateCache>().replay && entry->compiled;
    GameObject* root = replay ? loader.Replay(*entry->compiled, parent)
                                                           : loader.Build(entry->root, parent);
    if (!root) return nullptr;
    // Name and placement are set before Finish, so Awake sees the final ones. The new name does
    // not upset references, as template paths leave out the root's name.
    root->name = entry->clone_name;
    if (position) root->transform->SetPosition(*position);
    if (rotation) root->transform->SetRotation(*rotation);
    loader.SetTemplateRoot(root);
    loader.Finish();
    return root;
}

} // namespace engine
