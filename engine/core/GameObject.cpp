/*
 * Builds scene objects, attaches their components and runs the wake, enable and disable hooks as
 * activity changes. Each object has its own switch, active_self_, and a derived
 * active_in_hierarchy_ that also depends on its parents; SetActive recomputes it and
 * SetActiveInHierarchy carries the result down the Transform tree. Hooks may change the object
 * while a loop runs, so flags are set before a hook is called and lists are walked by index or
 * copied. Messages and the lookups by name or tag pass over inactive objects.
 */
#include "engine/core/GameObject.h"

#include "engine/core/LayerChanges.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject* GameObject::Create(const std::string& name) {
    World* w = World::Current();
    if (!w) {
        Log::Error("no world to create ", name, " in");
        return nullptr;
    }
    return w->CreateObject(name);
}

// The Transform sits first in both lists and is wired by hand instead of through Attach. Its flags
// are preset, so AwakeComponent will not call Awake on it or queue it for a start.
GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world) {
    auto t = std::make_unique<Transform>();
    transform = t.get();
    t->game_object = this;
    t->transform = t.get();
    t->awoken_ = true;
    t->started_ = true;
    t->enable_called_ = true;
    // Room for a few components: most objects get them at once, so the lists grow once.
    components_.reserve(4);
    component_types_.reserve(4);
    components_.push_back(std::move(t));
    component_types_.push_back(&Transform::StaticType());
}

GameObject::~GameObject() = default;

namespace {
uint64_t layer_changes = 0;
} // namespace

uint64_t LayerChangeCount() { return layer_changes; }

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer out of range for ", name, ": ", layer);
        return;
    }
    // Only a real change counts: 0 to 5 adds one, 5 to 5 adds nothing and leaves a reader's copy
    // current.
    if (layer != layer_) ++layer_changes;
    layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : transform->Children()) c->game_object->SetLayerRecursively(layer);
}

// Awake runs once per component, while OnEnable runs again after a disable. The enable conditions
// are read after Awake because that hook may disable the component, deactivate the object or ask
// for destruction. Each flag is set before its hook, so a nested call from inside the hook does
// not run it twice.
void GameObject::AwakeComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enable_called_ && active_in_hierarchy_ && !c.IsDestroyPending()) {
        c.enable_called_ = true;
        if (world_) world_->RefreshPhaseFlags(c);
        c.OnEnable();
        if (!c.started_ && world_) world_->QueueStart(c);
    }
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component) {
    return Attach(std::move(component), 0);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    Component* c = component.get();
    if (!c) return nullptr;
    c->game_object = this;
    c->transform = transform;
    // The static type at the call and the registered type of the instance may differ.
    c->hooks_ = static_cast<uint8_t>(hooks | c->GetType().hooks);
    components_.push_back(std::move(component));
    // Both lists must grow together, since a lookup finds an index in one and reads the other.
    component_types_.push_back(&c->GetType());
    ++components_added_;
    if (world_) world_->Enlist(*c);
    // On an inactive object Awake waits until SetActiveInHierarchy turns it on. Enlist comes first
    // because waking may refresh flags and queue a start in the world.
    if (active_in_hierarchy_) AwakeComponent(*c);
    return c;
}

Component* GameObject::AddComponent(const std::string& type_name) {
    const TypeInfo* type = TypeRegistry::Find(type_name);
    if (!type || !type->create) {
        Log::Error("unknown component type ", type_name, " on ", name);
        return nullptr;
    }
    return AddComponentInstance(type->create());
}

Component* GameObject::GetComponent(std::string_view type_name) const {
    const TypeInfo* type = TypeRegistry::Find(type_name);
    if (!type) return nullptr;
    for (size_t i = 0; i < component_types_.size(); ++i)
        if (component_types_[i]->IsA(*type)) return components_[i].get();
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    Transform* p = transform->Parent();
    bool parent_active = !p || p->game_object->ActiveInHierarchy();
    // Turning on a child of an inactive parent records only its own switch; the child wakes when
    // the parent is turned on.
    SetActiveInHierarchy(active && parent_active);
}

void GameObject::SetActiveInHierarchy(bool active) {
    // Returning here also spares the subtree, whose state already follows from this object's.
    if (active_in_hierarchy_ == active) return;
    active_in_hierarchy_ = active;
    if (active) {
        // Index loop: a hook may add components.
        for (size_t i = 0; i < components_.size(); ++i) AwakeComponent(*components_[i]);
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.enable_called_) {
                c.enable_called_ = false;
                if (world_) world_->RefreshPhaseFlags(c);
                c.OnDisable();
            }
        }
        if (world_) world_->StopTasksOfObject(*this);
    }
    // A copy of the list: hooks may reparent. Most objects have no children or a few.
    const std::vector<Transform*>& kids = transform->Children();
    if (kids.empty()) return;
    // Up to 16 children are copied to the stack, 17 or more to the heap. The count is fixed, so a
    // child added by a hook is not visited.
    constexpr size_t kFew = 16;
    Transform* few[kFew];
    std::vector<Transform*> many;
    Transform** list = few;
    const size_t count = kids.size();
    if (count <= kFew) std::copy(kids.begin(), kids.end(), few);
    else list = (many = kids).data();
    for (size_t i = 0; i < count; ++i) {
        GameObject* g = list[i]->game_object;
        // A child that was switched off by itself stays off when its parent comes on.
        g->SetActiveInHierarchy(active && g->active_self_);
    }
}

bool GameObject::Deliver(Symbol method, const std::any& arg) {
    if (!active_in_hierarchy_) return false;
    bool received = false;
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // The |= does not short-circuit, so later components are called even after one has
        // received. An empty any is passed as null, meaning no argument.
        if (!c->IsDestroyPending()) received |= c->CallMethod(method, arg.has_value() ? &arg : nullptr);
    }
    return received;
}

void GameObject::SendMessage(std::string_view method, std::any arg, SendMessageOptions options) {
    Symbol s = Symbol::Find(method);
    if ((!s || !Deliver(s, arg)) && options == SendMessageOptions::RequireReceiver)
        Log::Warning("SendMessage ", method, " has no receiver on ", name);
}

void GameObject::SendMessage(Symbol method, std::any arg, SendMessageOptions options) {
    if (!Deliver(method, arg) && options == SendMessageOptions::RequireReceiver)
        Log::Warning("SendMessage ", method.Str(), " has no receiver on ", name);
}

void GameObject::BroadcastMessage(std::string_view method_name, std::any arg, SendMessageOptions options) {
    const Symbol method = Symbol::Find(method_name);
    bool received = false;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->active_in_hierarchy_) continue;
        if (method) received |= g->Deliver(method, arg);
        auto& kids = g->transform->Children();
        // Pushed last to first, so children are popped in their own order: with A and B, A and its
        // whole subtree come before B. Reading the list after delivery includes a child a receiver
        // has just added.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->game_object);
    }
    if (!received && options == SendMessageOptions::RequireReceiver)
        Log::Warning("BroadcastMessage ", method_name, " has no receiver on ", name);
}

namespace {
// Lookups by name or tag see only live, active objects.
bool Findable(const GameObject& o) { return o.ActiveInHierarchy() && !o.IsDestroyPending(); }
} // namespace

GameObject* GameObject::Find(const std::string& name_or_path) {
    World* w = World::Current();
    if (!w || name_or_path.empty()) return nullptr;
    std::string path = name_or_path;
    bool from_root = path.front() == '/';
    if (from_root) path.erase(0, 1);
    size_t slash = path.find('/');
    if (slash != std::string::npos) {
        // "A/B/C" splits into root "A" and rest "B/C". A root that lacks the rest does not end the
        // search, as another root may share the name.
        std::string root = path.substr(0, slash), rest = path.substr(slash + 1);
        for (auto& o : w->Objects()) {
            if (!o || o->transform->Parent() || o->name != root || !Findable(*o)) continue;
            if (Transform* t = o->transform->Find(rest); t && t->game_object->ActiveInHierarchy()) return t->game_object;
        }
        return nullptr;
    }
    for (auto& o : w->Objects()) {
        // "/A" matches only a root, while "A" matches an object at any depth; the first in the
        // world's list wins.
        if (!o || (from_root && o->transform->Parent())) continue;
        if (o->name == path && Findable(*o)) return o.get();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    World* w = World::Current();
    const Symbol s = Symbol::Find(tag);
    if (!w || !s) return nullptr;
    for (auto& o : w->Objects())
        if (o && o->tag.Id() == s && Findable(*o)) return o.get();
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    World* w = World::Current();
    const Symbol s = Symbol::Find(tag);
    if (!w || !s) return out;
    for (auto& o : w->Objects())
        if (o && o->tag.Id() == s && Findable(*o)) out.push_back(o.get());
    return out;
}

} // namespace engine
