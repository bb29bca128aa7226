/*
 * Fills and searches the registry of component types, and runs the work a load has put off. Add
 * interns a type's name, has IndexMethods build its method table and enters the type in two maps;
 * Find uses the one keyed by symbol and All the one keyed by name. FindMethod searches the
 * prepared table, while FindField walks up the base types.
 */
#include "engine/core/Type.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <map>

namespace engine {

void LoadContext::RunDeferred() {
    // Deferred work may defer more (nested templates); run until none is left.
    while (!deferred_.empty()) {
        // The batch is moved out first because a callback may call Defer, and growing the vector
        // being looped over would invalidate the loop.
        auto batch = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : batch) fn();
    }
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    Symbol s = Symbol::Find(method);
    return s ? FindMethod(s) : nullptr;
}

const MethodInfo* TypeInfo::FindMethod(Symbol method) const {
    auto it = std::lower_bound(method_index_.begin(), method_index_.end(), method.Id(),
                               [](const auto& entry, uint32_t id) { return entry.first < id; });
    return it != method_index_.end() && it->first == method.Id() ? it->second : nullptr;
}

// The table holds pointers into the methods vectors of this type and its bases, so it must be
// built after their last method is added: a later push_back may move the entries.
void TypeInfo::IndexMethods() {
    method_index_.clear();
    depth = 0;
    for (const TypeInfo* t = base; t; t = t->base) ++depth;
    // Nearest first, and the stable sort keeps that order: a type's own method hides a base
    // method of the same name.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods) method_index_.emplace_back(m.symbol.Id(), &m);
    std::stable_sort(method_index_.begin(), method_index_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    method_index_.erase(std::unique(method_index_.begin(), method_index_.end(),
                                    [](const auto& a, const auto& b) { return a.first == b.first; }),
                        method_index_.end());
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

namespace {
std::map<std::string, TypeInfo*, std::less<>>& Types() {
    // Built on first use, so types registering during static initialisation find the map ready
    // whatever the order of object files.
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
// By interned name, for lookups at run time.
std::unordered_map<Symbol, TypeInfo*>& TypesBySymbol() {
    static std::unordered_map<Symbol, TypeInfo*> types;
    return types;
}
} // namespace

void TypeRegistry::Add(TypeInfo* info) {
    auto& types = Types();
    // A second type of the same name is logged and then replaces the first.
    if (types.count(info->name)) Log::Error("component type registered twice: ", info->name);
    info->symbol = Symbol(info->name);
    info->IndexMethods();
    types[info->name] = info;
    TypesBySymbol()[info->symbol] = info;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    const Symbol s = Symbol::Find(name);
    if (!s) return nullptr;
    auto& types = TypesBySymbol();
    auto it = types.find(s);
    return it != types.end() ? it->second : nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : Types()) out.push_back(info);
    return out;
}

void ReportMethodArgumentMismatch(Component& self, const std::string& method) {
    Log::Warning("method ", method, " of ", self.GetType().name, " on ", self.Name(),
                 " called without an argument of its type");
}

} // namespace engine
