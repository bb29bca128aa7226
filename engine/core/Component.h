#pragma once
// A component: a script or engine part attached to a scene object. The world calls its hooks
// in a fixed order each frame (see World.h).
#include <any>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Type.h"

namespace engine {

class GameObject;
class Transform;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    // Set when the component is added; the component never moves to another object.
    GameObject* game_object = nullptr;
    Transform*  transform = nullptr;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    const std::string& Name() const;

    // Life-cycle hooks. Awake and OnEnable run inside AddComponent / Instantiate when the
    // object is active; Start runs before the first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}

    // Component lookups on the owning object (forwarded to GameObject).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool include_inactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Calls by name through the type registry.
    // True when the method exists; a missing method is logged as a warning.
    bool CallMethod(std::string_view method, const std::any* arg = nullptr);
    void SendMessage(std::string_view method, std::any arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // Scheduled calls by method name, in scaled time.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;
    void CancelInvoke(const std::string& method);
    void CancelInvoke();

    // Resumable tasks owned by this component.
    uint64_t StartCoroutine(Task task);
    uint64_t StartCoroutine(const std::string& method, std::any arg = {});
    void     StopCoroutine(uint64_t id);
    void     StopCoroutine(const std::string& method);
    void     StopAllCoroutines();

private:
    friend class GameObject;
    friend class SceneFileLoader;
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_called_ = false; // OnEnable ran and OnDisable has not
};

template <class T>
TypeInfo* TypeRegistry::Define(const char* name, const TypeInfo* base, void (*bind)(TypeBuilder<T>&)) {
    auto* info = new TypeInfo();
    info->name = name;
    info->base = base;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    TypeBuilder<T> builder(*info);
    bind(builder);
    Add(info);
    return info;
}

template <class T>
template <class R, class M, class... Args>
void TypeBuilder<T>::Call(T& self, M method, Args&&... args) {
    if constexpr (std::is_same_v<R, Task>) {
        self.StartCoroutine((self.*method)(std::forward<Args>(args)...));
    } else {
        (self.*method)(std::forward<Args>(args)...);
    }
}

void ReportMethodArgumentMismatch(Component& self, const std::string& method);

template <class T>
void TypeBuilder<T>::ReportArgumentMismatch(Component& self, const std::string& method) {
    ReportMethodArgumentMismatch(self, method);
}

} // namespace engine
