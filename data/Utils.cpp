#include "data/Utils.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

std::string WithSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir.push_back('/');
    return dir;
}

} // namespace

// Read from the engine each time rather than cached: the engine fixes the folders at start, and
// tests point them at a fresh folder per case.
std::string Utils::SavePath() { return WithSlash(engine::Paths::SaveDir()); }
std::string Utils::DataPath() { return WithSlash(engine::Paths::ContentRoot()); }

void Utils::FileWriteString(const std::string& path, const std::string& text) {
    if (!engine::Files::WriteAllText(path, text)) engine::Log::Error("File write error:", path);
}

bool Utils::FileReadString(const std::string& path, std::string& out) {
    if (!engine::Files::Exists(path)) {
        engine::Log::Warning("file: ", path, " is not exist!");
        return false;
    }
    std::string text;
    if (!engine::Files::IsFile(path) || !engine::Files::ReadAllText(path, text)) {
        engine::Log::Error("Load", path, " error");
        return false;
    }
    out = std::move(text);
    return true;
}

std::string Utils::LoadResourcesFileForText(const std::string& resource_path) {
    return engine::Resources::LoadText(resource_path).value_or("");
}
