#pragma once
// Persistent player settings (integer, float, text by key), kept in "settings.json" in the save folder.
#include <string>

namespace engine {

class Settings {
public:
    static int         GetInt(const std::string& key, int fallback = 0);
    static float       GetFloat(const std::string& key, float fallback = 0.0f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void        SetInt(const std::string& key, int value);
    static void        SetFloat(const std::string& key, float value);
    static void        SetString(const std::string& key, const std::string& value);
    static bool        HasKey(const std::string& key);
    static void        DeleteKey(const std::string& key);
    static void        DeleteAll();

    // Forgets what was read, so the next call reads the file of the current save folder.
    static void Reload();
};

// Values the build fixes (service hosts, cipher keys and masks, the platform kind), read from
// "build_settings.json" under the content root. Never logged and never written back.
class BuildSettings {
public:
    static std::string Get(const std::string& key, const std::string& fallback = "");
    static int         GetInt(const std::string& key, int fallback = 0);
    static bool        Has(const std::string& key);

    // Overrides one value for this process (tests; --platform on the command line).
    static void Override(const std::string& key, const std::string& value);
    static void ClearOverrides();
    static void Reload();

    // "android" (the default: the phone path) or "editor".
    static std::string Platform();
    // The same as Platform() == "editor", without copying the value (asked on every table read).
    static bool IsEditor();
};

} // namespace engine
