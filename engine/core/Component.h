#pragma once
// A component: a script or engine part attached to a scene object. The world calls its hooks
// in a fixed order each frame (see World.h).
#include <any>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Type.h"

namespace engine {

class GameObject;
class Transform;
struct TaskState;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
    // State first: with the object's header it fills the first bytes of every component, which
    // is all a frame phase reads before calling the hook.
    friend class GameObject;
    friend class SceneFileLoader;
    friend class World;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enable_called_ = false; // OnEnable ran and OnDisable has not
    uint8_t hooks_ = 0;          // ComponentHook bits of the phases this component is listed in
    bool update_idle_ = false;   // the Update phase passes it by (SetUpdateIdle)
    uint16_t idle_ticket_ = 0;   // counts idle changes: a timed wake of an older one wakes nothing
    // The world's indexes of this component, so that removing it costs no search.
    uint32_t pending_slot_ = UINT32_MAX;
    uint32_t first_call_ = UINT32_MAX;  // scheduled calls, linked through the world's table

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

    // A component whose Update has nothing to do until something wakes it lets the Update phase
    // pass it by, without a call or a read of the component. It keeps its place in the phase,
    // so once awake again it is updated in creation order as before; woken during the phase it
    // is updated in that same pass if its turn has not come yet.
    void SetUpdateIdle(bool idle);
    // Idle until the first frame whose scaled time has reached `scaled_time`: it wakes before
    // that frame's Update phase, or sooner when woken before.
    void SetUpdateIdleUntil(double scaled_time);
    bool UpdateIdle() const { return update_idle_; }

    // Life-cycle hooks. Awake and OnEnable run inside AddComponent / Instantiate when the
    // object is active; Start runs before the first Update. The registry sees which of the
    // per-frame hooks (Update, FixedUpdate, LateUpdate) a type overrides, and only those
    // components are visited in that phase.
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
    bool CallMethod(Symbol method, const std::any* arg = nullptr);
    void SendMessage(std::string_view method, std::any arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(Symbol method, std::any arg = {},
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

    static constexpr uint32_t kNoSlot = UINT32_MAX;

private:
    TaskState* first_task_ = nullptr; // tasks it owns, linked through their states
    uint32_t phase_slot_[3] = {kNoSlot, kNoSlot, kNoSlot};
};

namespace detail {
using Hook = void (Component::*)();
// A hook counts as overridden unless T names it exactly as Component declares it. A hook T
// cannot reach (made private on the way down) was declared again below Component.
template <class T> constexpr uint8_t HookMaskOf() {
    uint8_t mask = 0;
    if constexpr (requires { &T::Update; }) {
        if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) mask |= kHookUpdate;
    } else {
        mask |= kHookUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) mask |= kHookFixedUpdate;
    } else {
        mask |= kHookFixedUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) mask |= kHookLateUpdate;
    } else {
        mask |= kHookLateUpdate;
    }
    return mask;
}

// Types that declare themselves with ENGINE_COMPONENT are matched through the registry;
// anything else (an interface, a class that skipped the macro) falls back to the language.
template <class T> constexpr bool DeclaresType() {
    if constexpr (requires { &T::GetType; })
        return std::is_same_v<decltype(&T::GetType), const TypeInfo& (T::*)() const>;
    else
        return false;
}

template <class T> T* As(Component* c) {
    if constexpr (DeclaresType<T>()) {
        return c->GetType().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}
} // namespace detail

template <class T>
TypeInfo* TypeRegistry::Define(const char* name, const TypeInfo* base, void (*bind)(TypeBuilder<T>&)) {
    auto* info = new TypeInfo();
    info->name = name;
    info->base = base;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    info->hooks = detail::HookMaskOf<T>();
    if constexpr (!std::is_abstract_v<T>) {
        info->cpp_type = &typeid(T);
        if constexpr (requires(T& t) { t.T::Update(); })
            info->update = [](Component& c) { static_cast<T&>(c).T::Update(); };
        if constexpr (requires(T& t) { t.T::FixedUpdate(); })
            info->fixed_update = [](Component& c) { static_cast<T&>(c).T::FixedUpdate(); };
        if constexpr (requires(T& t) { t.T::LateUpdate(); })
            info->late_update = [](Component& c) { static_cast<T&>(c).T::LateUpdate(); };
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
