#pragma once
// A scene object: name, tag, layer, activity, a transform and an ordered list of components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject final : public Object {
public:
    // A new empty object at the root of the current world.
    static GameObject* Create(const std::string& name = "GameObject");

    ~GameObject() override;

    std::string name;
    Tag tag;

    int  Layer() const { return layer_; }
    void SetLayer(int layer);                 // 0..31
    void SetLayerRecursively(int layer);
    bool CompareTag(const std::string& t) const { return tag.Id() == Symbol::Find(t); }
    bool CompareTag(Symbol t) const { return tag.Id() == t; }

    Transform* transform = nullptr;

    bool ActiveSelf() const { return active_self_; }
    bool ActiveInHierarchy() const { return active_in_hierarchy_; }
    void SetActive(bool active);

    // Components.
    template <class T> T* AddComponent() { return AddComponentInstance(std::make_unique<T>()); }
    Component* AddComponent(const std::string& type_name);   // by registered name; none if unknown
    Component* AddComponentInstance(std::unique_ptr<Component> component);
    // The static type tells which per-frame hooks the instance overrides.
    template <class T, class = std::enable_if_t<!std::is_same_v<T, Component>>>
    T* AddComponentInstance(std::unique_ptr<T> component) {
        return static_cast<T*>(Attach(std::move(component), detail::HookMaskOf<T>()));
    }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponent(std::string_view type_name) const;  // by registered name, base types too
    using ComponentList = std::vector<std::unique_ptr<Component>, SlabAllocator<std::unique_ptr<Component>>>;
    const ComponentList& Components() const { return components_; }

    // Messages by method name to every component of this object (0 or 1 argument).
    void SendMessage(std::string_view method, std::any arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(Symbol method, std::any arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // The same to every active object of this subtree.
    void BroadcastMessage(std::string_view method, std::any arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Lookups in the current world.
    static GameObject* Find(const std::string& name_or_path);  // active objects; "A/B" is a path from a root
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T> static T* FindObjectOfType();
    template <class T> static std::vector<T*> FindObjectsOfType();

    bool IsPersistent() const { return persistent_; }
    World* GetWorld() const { return world_; }
    // Counts the components ever added, so a waiting task sees a new one without searching.
    uint32_t ComponentsAdded() const { return components_added_; }

private:
    friend class World;
    friend class Transform;
    friend class SceneFileLoader;
    friend class Component;
    GameObject(World* world, std::string name);
    Component* Attach(std::unique_ptr<Component> component, uint8_t hooks);
    void SetActiveInHierarchy(bool active);
    void AwakeComponent(Component& c);
    // Calls the method on every live component of this object when it is active; true if any had it.
    bool Deliver(Symbol method, const std::any& arg);

    World* world_ = nullptr;
    uint32_t world_index_ = 0; // place in the world's object list
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool persistent_ = false;
    bool unlinking_ = false;   // being destroyed: its children need not leave it one by one
    uint32_t components_added_ = 0;
    ComponentList components_;
    // The registered type of each component, in the same order: a lookup by type reads this
    // short list instead of every component.
    std::vector<const TypeInfo*, SlabAllocator<const TypeInfo*>> component_types_;
};

// Templates -----------------------------------------------------------------------------------

template <class T> T* GameObject::GetComponent() const {
    if constexpr (detail::DeclaresType<T>()) {
        const TypeInfo& wanted = T::StaticType();
        for (size_t i = 0; i < component_types_.size(); ++i)
            if (component_types_[i]->IsA(wanted)) return static_cast<T*>(components_[i].get());
    } else {
        for (auto& c : components_)
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if constexpr (detail::DeclaresType<T>()) {
        const TypeInfo& wanted = T::StaticType();
        for (size_t i = 0; i < component_types_.size(); ++i)
            if (component_types_[i]->IsA(wanted)) out.push_back(static_cast<T*>(components_[i].get()));
    } else {
        for (auto& c : components_)
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform->Children())
        if (T* t = child->game_object->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool include_inactive) const {
    std::vector<T*> out;
    if (!include_inactive && !active_in_hierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform->Children()) {
        auto sub = child->game_object->GetComponentsInChildren<T>(include_inactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform; t; t = t->Parent())
        if (T* c = t->game_object->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return game_object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool include_inactive) const {
    return game_object->GetComponentInChildren<T>(include_inactive);
}
template <class T> T* Component::GetComponentInParent() const { return game_object->GetComponentInParent<T>(); }

} // namespace engine
