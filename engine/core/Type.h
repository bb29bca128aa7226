#pragma once
// The registry of component types by name, with the methods they let be called by name (UI
// events, messages, scheduled calls, clip events) and the fields scene files may set.
// Each component class declares itself with ENGINE_COMPONENT and registers in one block:
//
//   class Door : public Component {
//       ENGINE_COMPONENT(Door, Component)
//   public:
//       void Open();
//       float speed = 1;
//   };
//   ENGINE_DEFINE_COMPONENT(Door) {
//       b.Method("Open", &Door::Open);
//       b.Field("speed", &Door::speed);
//   }
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Symbol.h"
#include "engine/core/Task.h"

namespace engine {

class Component;
class GameObject;

// Resolves references while a scene or a template is read.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // A path from the file's roots ("Player/Bip01/Spine"), or, in a template, from its root
    // ("" or "." is the root itself).
    virtual GameObject* FindByPath(const std::string& path) = 0;
    // References are set once every object of the file exists.
    void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    void RunDeferred();
    const std::string& Source() const { return source_; }
    void SetSource(std::string source) { source_ = std::move(source); }

private:
    std::vector<std::function<void()>> deferred_;
    std::string source_;
};

struct MethodInfo {
    std::string name;
    int arity = 0;
    bool is_task = false;
    std::function<void(Component&, const std::any*)> invoke;
    const std::type_info* arg_type = nullptr; // the argument's type for one-argument methods
    Symbol symbol;                            // the interned name
};

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const nlohmann::json&, LoadContext&)> read;
    // Optional, for values costly to read: a template reads the value once (null when the value
    // would not read cleanly, so copies read the JSON and log as before) and each copy applies it.
    std::function<std::shared_ptr<const void>(const nlohmann::json&)> prepare;
    std::function<void(Component&, const void*)> apply;
};

// The per-frame hooks a component type overrides; only those types are visited in that phase.
enum ComponentHook : uint8_t {
    kHookUpdate = 1,
    kHookFixedUpdate = 2,
    kHookLateUpdate = 4,
    kAllHooks = kHookUpdate | kHookFixedUpdate | kHookLateUpdate,
};

class TypeInfo {
public:
    std::string name;
    Symbol symbol;
    const TypeInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create; // empty for abstract types
    std::vector<MethodInfo> methods;
    std::vector<FieldInfo> fields;
    uint8_t hooks = 0; // ComponentHook bits
    int depth = 0;     // base types above this one
    // The per-frame hooks of exactly this class, called without a virtual lookup: a phase keeps
    // the one an instance needs beside its entry, so the call does not wait on the instance's
    // and its type's memory. Set when the class can be made and its hook can be named from
    // outside; an instance of another class (a subclass that did not declare itself) is
    // called through the virtual table.
    using HookCall = void (*)(Component&);
    const std::type_info* cpp_type = nullptr;
    HookCall update = nullptr, fixed_update = nullptr, late_update = nullptr;

    const MethodInfo* FindMethod(std::string_view method) const; // searches base types too
    const MethodInfo* FindMethod(Symbol method) const;
    const FieldInfo*  FindField(std::string_view field) const;
    bool IsA(const TypeInfo& other) const {
        if (this == &other) return true;
        if (other.depth >= depth) return false;
        const TypeInfo* t = this;
        for (int d = depth; d > other.depth; --d) t = t->base;
        return t == &other;
    }

    // Fills the method table by symbol (own methods hide the base types' ones of that name).
    void IndexMethods();

private:
    // Sorted by symbol id: a handful of integers to search, near each other in memory.
    std::vector<std::pair<uint32_t, const MethodInfo*>> method_index_;
};

template <class T> class TypeBuilder;

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();

    template <class T>
    static TypeInfo* Define(const char* name, const TypeInfo* base, void (*bind)(TypeBuilder<T>&));

private:
    static void Add(TypeInfo* info);
};

// Reads one field value from scene data; specialised in Fields.h.
template <class V, class Enable = void> struct FieldReader;

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class R, class C>
    void Method(const char* name, R (C::*method)()) {
        static_assert(std::is_base_of_v<C, T>);
        MethodInfo m{name, 0, std::is_same_v<R, Task>, {}, nullptr, Symbol(name)};
        m.invoke = [method](Component& self, const std::any*) { Call<R>(static_cast<T&>(self), method); };
        info_.methods.push_back(std::move(m));
    }

    template <class R, class C, class A>
    void Method(const char* name, R (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using Arg = std::decay_t<A>;
        MethodInfo m{name, 1, std::is_same_v<R, Task>, {}, nullptr, Symbol(name)};
        m.arg_type = &typeid(Arg);
        std::string method_name = name;
        m.invoke = [method, method_name](Component& self, const std::any* arg) {
            const Arg* value = arg ? std::any_cast<Arg>(arg) : nullptr;
            if (!value) {
                ReportArgumentMismatch(self, method_name);
                return;
            }
            Call<R>(static_cast<T&>(self), method, *value);
        };
        info_.methods.push_back(std::move(m));
    }

    template <class V, class C>
    void Field(const char* name, V C::*member) {
        info_.fields.push_back({name, [member](Component& self, const nlohmann::json& j, LoadContext& ctx) {
                                    return FieldReader<V>::Read(j, static_cast<T&>(self).*member, ctx);
                                },
                                {}, {}});
    }

    // A field read by the type itself.
    void FieldCustom(const char* name, std::function<bool(T&, const nlohmann::json&, LoadContext&)> read) {
        info_.fields.push_back({name, [read](Component& self, const nlohmann::json& j, LoadContext& ctx) {
                                    return read(static_cast<T&>(self), j, ctx);
                                },
                                {}, {}});
    }

    // A field read by the type itself, with a form prepared once per template; `prepare` must
    // accept exactly what `read` would take without a logged fault, and `apply` of it must do
    // what `read` does.
    template <class P>
    void FieldPrepared(const char* name, std::function<bool(T&, const nlohmann::json&, LoadContext&)> read,
                       std::function<bool(const nlohmann::json&, P&)> prepare, std::function<void(T&, const P&)> apply) {
        FieldCustom(name, std::move(read));
        FieldInfo& f = info_.fields.back();
        f.prepare = [prepare](const nlohmann::json& j) -> std::shared_ptr<const void> {
            auto value = std::make_shared<P>();
            if (!prepare(j, *value)) return nullptr;
            return value;
        };
        f.apply = [apply](Component& self, const void* value) {
            apply(static_cast<T&>(self), *static_cast<const P*>(value));
        };
    }

private:
    template <class R, class M, class... Args>
    static void Call(T& self, M method, Args&&... args);
    static void ReportArgumentMismatch(Component& self, const std::string& method);

    TypeInfo& info_;
};

} // namespace engine

#define ENGINE_COMPONENT(Type, Base)                                                      \
public:                                                                                   \
    using Super = Base;                                                                   \
    static const ::engine::TypeInfo& StaticType();                                        \
    const ::engine::TypeInfo& GetType() const override { return StaticType(); }           \
    static void BindType(::engine::TypeBuilder<Type>& b);                                 \
                                                                                          \
private:

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

// Registers the type when its object file is linked. Types that only scene files name should
// also be listed in their folder's Register...Types() function: a static library drops object
// files nothing refers to.
#define ENGINE_DEFINE_COMPONENT(Type)                                                     \
    [[maybe_unused]] static const ::engine::TypeInfo& ENGINE_CONCAT(engine_registrar_, __LINE__) = \
        Type::StaticType();                                                               \
    const ::engine::TypeInfo& Type::StaticType() {                                        \
        static ::engine::TypeInfo* info =                                                 \
            ::engine::TypeRegistry::Define<Type>(#Type, &Type::Super::StaticType(), &Type::BindType); \
        return *info;                                                                     \
    }                                                                                     \
    void Type::BindType([[maybe_unused]] ::engine::TypeBuilder<Type>& b)
