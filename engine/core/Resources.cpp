/*
 * Turns extensionless resource paths into files below the resource root. Locate checks the path
 * before it touches the disk, then probes one extension after another, and LoadText reads whatever
 * Locate found. An empty optional covers a refused path, a missing file and a failed read alike.
 */
#include "engine/core/Resources.h"

#include <string_view>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

bool Resources::IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    // Each part looked at in place: the check runs for every resource read.
    const std::string_view whole(path);
    size_t start = 0;
    // The bound includes the size itself so that a trailing slash is caught: "a/" comes round with
    // start 2, finds an empty part and is refused.
    while (start <= whole.size()) {
        size_t end = whole.find('/', start);
        if (end == std::string_view::npos) end = whole.size();
        const std::string_view part = whole.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string Resources::ResourceRoot() { return Paths::ContentRoot() + "resources/"; }

std::optional<std::string> Resources::Locate(const std::string& resource_path, const char* const* extensions) {
    // Order decides which file wins when several share a name. The empty entry accepts a path that
    // already carries its extension, and the null ends the list.
    static const char* const kText[] = {".xml", ".txt", ".json", ".bytes", ".fnt", "", nullptr};
    if (!IsSafeRelativePath(resource_path)) {
        Log::Warning("resource path refused: ", resource_path);
        return std::nullopt;
    }
    const char* const* exts = extensions ? extensions : kText;
    std::string base = ResourceRoot() + resource_path;
    for (const char* const* e = exts; *e; ++e) {
        std::string candidate = base + *e;
        if (Files::IsFile(candidate)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& resource_path) {
    auto file = Locate(resource_path);
    if (!file) return std::nullopt;
    std::string text;
    if (!Files::ReadAllText(*file, text)) return std::nullopt;
    return text;
}

} // namespace engine
