#pragma once
// What the game's data takes from the service's version file (unscrambled by GameVersion in
// services/): it is checked whole first, so a file that lacks a key the check reads, holds fewer
// rows than it announces or a number that does not read changes nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/GameVersion.h"

class GameConfig;
class GameData;

struct VersionFileContent {
    enum class Gate { Normal, Test, Neither };
    std::string ver_android, test_ver_android;
    std::string timeserver_url, statistics_url, redeem_get_url, redeem_accept_url;
    float redeem_award_ratio = 0.0f;
    Gate gate = Gate::Neither;
    // The announced versions of the gate's table, in file order (empty for Neither).
    std::vector<std::pair<std::string, std::string>> announced;
};

class GameVersionCheck {
public:
    static constexpr std::string_view kSection = "Morbrik";

    // None, with the reason in `why`, when the text fails the check.
    static std::optional<VersionFileContent> Read(std::string_view text, std::string* why = nullptr);
    // Takes a checked file into the profile (all four addresses when one differs, then the
    // ratio, each change followed by `save`) and the announced versions into the configuration.
    static GameVersion::Taken Apply(const VersionFileContent& file, GameData& profile, GameConfig& config,
                                    const std::function<void()>& save);
    // Read and Apply on the live profile and configuration; failures logged.
    static std::optional<GameVersion::Taken> Take(const std::string& text);
    // Hands Take to the version check.
    static void Install();
};
