#pragma once
// How scene and template files set component fields. Values in the files:
//   numbers and booleans as JSON values, enums as their numbers, text as strings,
//   vectors as arrays [x, y(, z(, w))], rotations as Euler degrees [x, y, z] or [x, y, z, w],
//   colours as [r, g, b(, a)] in 0..1, rects as [x, y, width, height], lists as arrays,
//   references to objects of the same file as {"ref": "Path/To/Object"} (a component
//   reference takes the first component of the field's type on that object).
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Type.h"
#include "engine/math/Math.h"

namespace engine {

namespace fields {
bool ReadFloats(const nlohmann::json& j, float* out, size_t min_count, size_t max_count);
// The object a {"ref": path} names; none for a null path, logged when the path finds nothing.
GameObject* ResolveRef(const nlohmann::json& j, LoadContext& ctx);
} // namespace fields

template <class V>
struct FieldReader<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_enum_v<V>>> {
    static bool Read(const nlohmann::json& j, V& out, LoadContext&) {
        if constexpr (std::is_same_v<V, bool>) {
            if (j.is_boolean()) { out = j.get<bool>(); return true; }
            if (j.is_number_integer()) { out = j.get<int>() != 0; return true; }
            return false;
        } else if constexpr (std::is_enum_v<V>) {
            if (!j.is_number_integer()) return false;
            out = static_cast<V>(j.get<int>());
            return true;
        } else {
            if (!j.is_number()) return false;
            out = j.get<V>();
            return true;
        }
    }
};

template <> struct FieldReader<std::string> {
    static bool Read(const nlohmann::json& j, std::string& out, LoadContext&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
};

template <int N> struct FieldReader<glm::vec<N, float, glm::defaultp>> {
    static bool Read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out, LoadContext&) {
        float v[4] = {0, 0, 0, 0};
        if (!fields::ReadFloats(j, v, N, N)) return false;
        for (int i = 0; i < N; ++i) out[i] = v[i];
        return true;
    }
};

template <> struct FieldReader<Quaternion> {
    static bool Read(const nlohmann::json& j, Quaternion& out, LoadContext&);
};
template <> struct FieldReader<Color> {
    static bool Read(const nlohmann::json& j, Color& out, LoadContext&);
};
template <> struct FieldReader<Rect> {
    static bool Read(const nlohmann::json& j, Rect& out, LoadContext&);
};

template <class V> struct FieldReader<std::vector<V>> {
    static bool Read(const nlohmann::json& j, std::vector<V>& out, LoadContext& ctx) {
        if (!j.is_array()) return false;
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldReader<V>::Read(j[i], out[i], ctx)) return false;
        return true;
    }
};

// References resolve once every object of the file exists.
template <class T> struct ReferenceTarget {
    static T* From(GameObject* g) {
        if constexpr (std::is_same_v<T, GameObject>) return g;
        else if constexpr (std::is_same_v<T, Transform>) return g->transform;
        else return g->GetComponent<T>();
    }
};

namespace fields {
// Reads {"ref": path} (or null) into `slot` once the file's objects exist.
template <class T, class Slot>
bool ReadReference(const nlohmann::json& j, Slot& slot, LoadContext& ctx) {
    if (j.is_null()) {
        slot = Slot{};
        return true;
    }
    if (!j.is_object() || !j.contains("ref")) return false;
    ctx.Defer([&slot, ref = j, &ctx] {
        GameObject* g = ResolveRef(ref, ctx);
        slot = g ? Slot(ReferenceTarget<T>::From(g)) : Slot{};
    });
    return true;
}
} // namespace fields

template <class T> struct FieldReader<Handle<T>> {
    static bool Read(const nlohmann::json& j, Handle<T>& out, LoadContext& ctx) {
        return fields::ReadReference<T>(j, out, ctx);
    }
};

template <class T> struct FieldReader<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static bool Read(const nlohmann::json& j, T*& out, LoadContext& ctx) { return fields::ReadReference<T>(j, out, ctx); }
};

} // namespace engine
