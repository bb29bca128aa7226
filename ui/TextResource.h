#pragma once
// A reference to a text resource by its path ("UI/Atlas/UIBase"); empty is none. Scene files
// give it as a string.
#include <optional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Resources.h"

struct TextResource {
    std::string path;

    bool IsNull() const { return path.empty(); }
    std::optional<std::string> Text() const {
        if (path.empty()) return std::nullopt;
        return engine::Resources::LoadText(path);
    }
};

template <> struct engine::FieldReader<TextResource> {
    static bool Read(const nlohmann::json& j, TextResource& out, LoadContext&) {
        if (j.is_null()) {
            out.path.clear();
            return true;
        }
        if (!j.is_string()) return false;
        out.path = j.get<std::string>();
        return true;
    }
};
