#pragma once
// What a phone tells or does for the game and a desktop lacks: the network's reachability, the
// system language, the package manager, opening a link, local notifications. Each is a stand-in
// whose default tells the truth about this machine (network on, the language of LANG, nothing
// installed, links recorded but not opened, notifications recorded but never shown), and which
// tests script. The state belongs to the current world, so every test starts from the defaults.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Reachability {
public:
    // On by default: a desktop that cannot reach a service finds out from the request.
    static bool HasNetwork();
    static void SetNetwork(bool reachable);
};

class SystemLanguage {
public:
    // The platform's language name ("English", "ChineseSimplified", "ChineseTraditional", "Chinese",
    // "German"...): a test's choice, else the player setting "system_language", else LANG.
    static std::string Name();
    // This world only; empty goes back to the setting and LANG.
    static void Set(std::string name);
    // A locale as LANG spells it ("zh_CN.UTF-8", "de_DE", "C") to a language name; English for
    // "C", "POSIX", empty and unknown languages.
    static std::string FromLocale(std::string_view locale);
    static bool IsChinese(std::string_view name);
};

class PackageManager {
public:
    enum class Answer { Installed, NotInstalled, Unreachable };
    // Whether the package has a launch intent. Nothing is installed by default.
    static Answer QueryLaunchIntent(const std::string& package);
    // Starts the package when it is installed; false otherwise.
    static bool Launch(const std::string& package);

    static void SetInstalled(std::set<std::string> packages);
    // Unreachable: every query fails before it reaches the package manager.
    static void SetUnreachable(bool unreachable);
    static int QueryCount();
    static const std::vector<std::string>& Launched();
};

class UrlOpener {
public:
    // Only an absolute http or https address of printable ASCII without blanks opens, as one
    // argument and never through a shell; anything else is refused with a logged error naming
    // `source`. On this platform an opened link is recorded and logged, not shown.
    static bool Open(const std::string& url, std::string_view source);
    static bool IsOpenable(std::string_view url);
    static const std::vector<std::string>& Opened();
};

class LocalNotifications {
public:
    struct Notification {
        std::string message;
        std::int64_t delay_seconds = 0;
        std::int64_t due = 0; // wall-clock seconds since the Unix epoch
    };
    static void CancelAll();
    static void Schedule(const std::string& message, std::int64_t delay_seconds);
    // Scheduled and not cancelled, in the order they were scheduled.
    static const std::vector<Notification>& Scheduled();
    static int CancelCount();
};

} // namespace engine
