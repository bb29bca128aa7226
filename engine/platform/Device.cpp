/*
 * Simulates device services with in-memory records: setters script the answers, while actions such
 * as starting a package or opening a link append to lists that accessors read back. Everything
 * stored goes through State(), which picks the current world's record, so a change made in one
 * world is not seen in another. Locale parsing and link checking stand apart from that state and
 * depend only on their argument.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// CancelAll empties notifications; queries, launched, opened and cancels only grow for as long as
// the state lives.
struct DeviceState {
    bool network = true;
    std::optional<std::string> language;
    std::set<std::string> installed;
    bool package_manager_unreachable = false;
    int queries = 0;
    std::vector<std::string> launched;
    std::vector<std::string> opened;
    std::vector<LocalNotifications::Notification> notifications;
    int cancels = 0;
};

// Outside any world (a tool, a static helper) the answers are the defaults.
DeviceState& State() {
    if (World* world = World::Current()) return world->Context<DeviceState>();
    // One instance for the whole process, so what is set outside a world stays set for later
    // callers outside a world.
    static DeviceState outside;
    return outside;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values other than EOF, and char may be signed, so the byte
    // goes through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Control characters and bytes outside ASCII shown as "?", so a refused link cannot forge log lines.
std::string Printable(std::string_view text) {
    std::string out(text.substr(0, 256));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return out;
}

} // namespace

bool Reachability::HasNetwork() { return State().network; }
void Reachability::SetNetwork(bool reachable) { State().network = reachable; }

std::string SystemLanguage::Name() {
    DeviceState& state = State();
    if (state.language) return *state.language;
    std::string setting = Settings::GetString("system_language");
    if (!setting.empty()) return setting;
    const char* lang = std::getenv("LANG");
    // getenv returns null when LANG is unset; the empty string put in its place ends up as
    // English.
    return FromLocale(lang ? lang : "");
}

void SystemLanguage::Set(std::string name) {
    if (name.empty())
        State().language.reset();
    else
        State().language = std::move(name);
}

std::string SystemLanguage::FromLocale(std::string_view locale) {
    // Drops the encoding and modifier, then splits language from region: "zh_CN.UTF-8" becomes
    // "zh_cn", then "zh" and "cn", which gives ChineseSimplified. With no separator find_first_of
    // returns npos, so substr keeps the whole text and the region stays empty.
    std::string text = Lower(locale.substr(0, locale.find_first_of(".@")));
    std::string language = text.substr(0, text.find_first_of("_-"));
    std::string region = language.size() < text.size() ? text.substr(language.size() + 1) : std::string();
    if (language == "zh") {
        if (region == "cn" || region == "sg" || region == "hans") return "ChineseSimplified";
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return "ChineseTraditional";
        return "Chinese";
    }
    static const std::pair<const char*, const char*> names[] = {
        {"de", "German"},  {"fr", "French"},     {"es", "Spanish"}, {"it", "Italian"}, {"ja", "Japanese"},
        {"ko", "Korean"},  {"pt", "Portuguese"}, {"ru", "Russian"}, {"nl", "Dutch"},   {"pl", "Polish"},
        {"tr", "Turkish"}, {"sv", "Swedish"},    {"ar", "Arabic"},
    };
    for (const auto& [code, name] : names)
        if (language == code) return name;
    return "English";
}

bool SystemLanguage::IsChinese(std::string_view name) {
    return name == "Chinese" || name == "ChineseSimplified" || name == "ChineseTraditional";
}

PackageManager::Answer PackageManager::QueryLaunchIntent(const std::string& package) {
    DeviceState& state = State();
    // Tested before the counter, so a query that finds the manager unreachable does not show in
    // QueryCount.
    if (state.package_manager_unreachable) return Answer::Unreachable;
    ++state.queries;
    return state.installed.count(package) ? Answer::Installed : Answer::NotInstalled;
}

bool PackageManager::Launch(const std::string& package) {
    // Goes through the same query, so a launch also adds one to QueryCount, installed or not,
    // unless the manager is unreachable.
    if (QueryLaunchIntent(package) != Answer::Installed) return false;
    Log::Info("package manager: starting ", package);
    State().launched.push_back(package);
    return true;
}

void PackageManager::SetInstalled(std::set<std::string> packages) { State().installed = std::move(packages); }
void PackageManager::SetUnreachable(bool unreachable) { State().package_manager_unreachable = unreachable; }
int PackageManager::QueryCount() { return State().queries; }
const std::vector<std::string>& PackageManager::Launched() { return State().launched; }

bool UrlOpener::IsOpenable(std::string_view url) {
    constexpr size_t kMaxLength = 2048;
    std::string head = Lower(url.substr(0, 8));
    size_t host_start = head.rfind("http://", 0) == 0 ? 7 : head.rfind("https://", 0) == 0 ? 8 : 0;
    if (host_start == 0 || url.size() > kMaxLength || url.size() == host_start) return false;
    for (char c : url) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;
    }
    // A host must follow the scheme: not a path, query or user part straight away.
    char first = url[host_start];
    return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

bool UrlOpener::Open(const std::string& url, std::string_view source) {
    if (!IsOpenable(url)) {
        Log::Error(source, ": refused to open \"", Printable(url), "\": only an absolute http or https address opens");
        return false;
    }
    Log::Info(source, ": opening ", url, " (recorded; no browser on this platform)");
    State().opened.push_back(url);
    return true;
}

const std::vector<std::string>& UrlOpener::Opened() { return State().opened; }

void LocalNotifications::CancelAll() {
    DeviceState& state = State();
    state.notifications.clear();
    ++state.cancels;
}

void LocalNotifications::Schedule(const std::string& message, std::int64_t delay_seconds) {
    // The due time is fixed at this moment: a delay of 60 at clock 1000 gives 1060.
    State().notifications.push_back({message, delay_seconds, WallClock::NowSeconds() + delay_seconds});
}

const std::vector<LocalNotifications::Notification>& LocalNotifications::Scheduled() { return State().notifications; }
int LocalNotifications::CancelCount() { return State().cancels; }

} // namespace engine
