#include "engine/core/Settings.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>

using nlohmann::json;

namespace engine {
namespace {

struct SettingsStore {
    std::optional<json> doc;
    std::string path;
};

SettingsStore& Store() {
    static SettingsStore store;
    return store;
}

json& Doc() {
    SettingsStore& s = Store();
    std::string path = Paths::SaveDir() + "settings.json";
    if (!s.doc || s.path != path) {
        s.path = path;
        s.doc = json::object();
        std::string text;
        if (Files::ReadAllText(path, text)) {
            json parsed = json::parse(text, nullptr, false);
            if (parsed.is_object()) s.doc = std::move(parsed);
            else Log::Error("settings file is unreadable, starting from defaults: ", path);
        }
    }
    return *s.doc;
}

void Flush() {
    SettingsStore& s = Store();
    if (!Files::WriteAllText(s.path, Doc().dump(1))) Log::Error("settings write failed: ", s.path);
}

} // namespace

int Settings::GetInt(const std::string& key, int fallback) {
    const json& d = Doc();
    auto it = d.find(key);
    return it != d.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) {
    const json& d = Doc();
    auto it = d.find(key);
    return it != d.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
    const json& d = Doc();
    auto it = d.find(key);
    return it != d.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void Settings::SetInt(const std::string& key, int value) { Doc()[key] = value; Flush(); }
void Settings::SetFloat(const std::string& key, float value) { Doc()[key] = value; Flush(); }
void Settings::SetString(const std::string& key, const std::string& value) { Doc()[key] = value; Flush(); }
bool Settings::HasKey(const std::string& key) { return Doc().contains(key); }
void Settings::DeleteKey(const std::string& key) { Doc().erase(key); Flush(); }
void Settings::DeleteAll() { Doc() = json::object(); Flush(); }
void Settings::Reload() { Store().doc.reset(); }

namespace {

struct BuildStore {
    std::optional<std::map<std::string, std::string>> values;
    std::map<std::string, std::string> overrides;
};

BuildStore& Build() {
    static BuildStore store;
    return store;
}

const std::map<std::string, std::string>& BuildValues() {
    BuildStore& b = Build();
    if (!b.values) {
        b.values.emplace();
        std::string path = Paths::ContentRoot() + "build_settings.json";
        std::string text;
        if (!Files::ReadAllText(path, text)) {
            Log::Error("build settings missing: ", path);
            return *b.values;
        }
        json doc = json::parse(text, nullptr, false);
        if (!doc.is_object()) {
            Log::Error("build settings unreadable: ", path);
            return *b.values;
        }
        for (auto& [k, v] : doc.items()) {
            if (v.is_string()) (*b.values)[k] = v.get<std::string>();
            else if (!v.is_null()) (*b.values)[k] = v.dump();
        }
    }
    return *b.values;
}

} // namespace

std::string BuildSettings::Get(const std::string& key, const std::string& fallback) {
    BuildStore& b = Build();
    if (auto it = b.overrides.find(key); it != b.overrides.end()) return it->second;
    const auto& values = BuildValues();
    auto it = values.find(key);
    return it != values.end() ? it->second : fallback;
}

int BuildSettings::GetInt(const std::string& key, int fallback) {
    std::string v = Get(key);
    if (v.empty()) return fallback;
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        return used == v.size() ? n : fallback;
    } catch (...) {
        return fallback;
    }
}

bool BuildSettings::Has(const std::string& key) {
    return Build().overrides.count(key) || BuildValues().count(key);
}

void BuildSettings::Override(const std::string& key, const std::string& value) { Build().overrides[key] = value; }
void BuildSettings::ClearOverrides() { Build().overrides.clear(); }
void BuildSettings::Reload() { Build().values.reset(); }

std::string BuildSettings::Platform() { return Get("platform", "android"); }

bool BuildSettings::IsEditor() {
    static const std::string key = "platform";
    BuildStore& b = Build();
    if (auto it = b.overrides.find(key); it != b.overrides.end()) return it->second == "editor";
    const auto& values = BuildValues();
    auto it = values.find(key);
    return it != values.end() && it->second == "editor";
}

} // namespace engine
