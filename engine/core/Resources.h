#pragma once
// Packaged resources under the content root's "resources/" folder, found by path without extension,
// the way scripts name them ("Config/AvatarCfg", "SoundEvent/UI_click").
#include <optional>
#include <string>

namespace engine {

class Resources {
public:
    // The file behind a resource path: the first of the known extensions that exists.
    // None when the path is unsafe (absolute, "..", backslash, NUL) or nothing is there.
    static std::optional<std::string> Locate(const std::string& resource_path,
                                             const char* const* extensions = nullptr);

    // Text of a text resource (.xml, .txt, .json, .bytes, .fnt); none when missing.
    static std::optional<std::string> LoadText(const std::string& resource_path);

    // A relative path that stays inside its root: no "..", no absolute or empty parts.
    static bool IsSafeRelativePath(const std::string& path);

    static std::string ResourceRoot();
};

} // namespace engine
