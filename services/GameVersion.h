#pragma once
// The version check on the persistent scene object "GameVersion": fetches the service's scrambled
// version file, unscrambles it and hands the text to the game's data, which checks it whole and
// takes the service addresses, the gift ratio and the announced table versions from it
// (GameVersionCheck, data/), and reports whether this game version is served. No screen starts
// it yet; the coop hall and the cover will.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

class GameVersion : public engine::Component {
    ENGINE_COMPONENT(GameVersion, engine::Component)
public:
    using OnServerVersion = std::function<void(bool status)>;
    using OnServerVersionError = std::function<void()>;

    // This game's own version, which the service must announce.
    static constexpr std::string_view kGameVersion = "2.1.2";
    static constexpr std::string_view kVersionFile = "Morbrik_version.bytes";
    // The plain text the developer tool scrambles.
    static constexpr std::string_view kVersionResource = "Morbrik_version";

    // The game's data takes an unscrambled version text: none when the text fails its check
    // (nothing was taken), else whether this game version is served. The configuration
    // installs it; services sit below the game's data.
    struct Taken {
        bool served = false;
        bool is_test_config = false;
    };
    using Taker = std::function<std::optional<Taken>(const std::string& text)>;
    // `load_config_save_path`: the development switch of the same name, read at each check.
    static void SetTaker(Taker taker, const bool* load_config_save_path = nullptr);

    static GameVersion* Instance() { return instance; }
    // Creates the object "GameVersion" at the origin with the check when there is none.
    static void CheckGameVersionInstance();

    void Awake() override;
    void OnDestroy() override;

    // Starts the check on this object; in editor mode with LOAD_CONFIG_SAVE_PATH on, reads the
    // version file from the save folder instead and answers before it returns.
    void CheckRemoteGameVersion(OnServerVersion callback, OnServerVersionError callback_error);
    // The check as a task the caller starts.
    engine::Task CheckGameVersion(OnServerVersion callback, OnServerVersionError callback_error);
    // Steps after the fetch, on a scrambled text.
    void TakeVersionFile(const std::string& scrambled, const OnServerVersion& callback,
                         const OnServerVersionError& callback_error);

    // Every UTF-16 unit XOR-ed with the version-file mask: scrambles and unscrambles.
    static std::string Encipher(std::string_view text);
    // The build setting "version_mask", 1 to 127 so ASCII stays ASCII.
    static std::uint8_t VersionMask();
    // A random integer from 10 to 99998: the query that defeats caches.
    static int CacheBuster();
    // account_url + "Morbrik_version.bytes?rand=" + a fresh CacheBuster.
    static std::string VersionFileUrl();
    // account_url + "ConfigTest/" or "Config/" + MD5 name of the table's file name + ".bytes?rand=N".
    std::string ConfigDownloadUrl(const std::string& table_file_name) const;

    // Developer tool: the shipped plain text "Morbrik_version", scrambled, written to the save
    // folder as "Morbrik_version.bytes". False, logged, when there is no text or no folder.
    static bool OutputVersionCheckFile();

    std::string content; // the last version text that passed its check, unscrambled
    bool is_test_config = false;

private:
    static GameVersion* instance;
};
