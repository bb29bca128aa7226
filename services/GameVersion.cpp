/*
 * Turns a scrambled version file into an answer on whether this game version is served.
 * CheckRemoteGameVersion gets the bytes from the save folder in editor mode or through the
 * CheckGameVersion coroutine, and both ways meet in TakeVersionFile. The taker has to be installed
 * with SetTaker before a check, or the check ends in the error callback. An accepted text is kept
 * in content and can switch is_test_config, which ConfigDownloadUrl reads afterwards to choose its
 * folder.
 */
#include "services/GameVersion.h"

#include <charconv>
#include <random>

#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "services/MD5Sample.h"
#include "services/ServicesTypes.h"
#include "services/Utf8.h"
#include "services/wwwClient.h"

GameVersion* GameVersion::instance = nullptr;

ENGINE_DEFINE_COMPONENT(GameVersion) {}

namespace {

// The switch is held by address, so the bool must live as long as checks can run; null means the
// local file is not used.
struct TakerSlot {
    GameVersion::Taker take;
    const bool* load_config_save_path = nullptr;
};

TakerSlot& TakerSlotRef() {
    static TakerSlot slot;
    return slot;
}

std::string SaveFolder() {
    std::string dir = engine::Paths::SaveDir();
    // An empty folder stays empty: adding "/" would turn a relative file name into one at the file
    // system root.
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

} // namespace

void GameVersion::SetTaker(Taker taker, const bool* load_config_save_path) {
    TakerSlotRef() = {std::move(taker), load_config_save_path};
}

void GameVersion::CheckGameVersionInstance() {
    // Every scene ensures this object, so the scene types of the services are registered (and
    // linked) wherever scenes load.
    RegisterServicesTypes();
    // An object left from an earlier scene is kept, since Awake makes it survive loads; a second
    // one would take over instance with an empty content.
    if (engine::GameObject::Find("GameVersion") || !engine::World::Current()) return;
    engine::GameObject::Create("GameVersion")->AddComponent<GameVersion>();
}

void GameVersion::Awake() {
    instance = this;
    if (engine::World* world = game_object->GetWorld()) world->DontDestroyOnLoad(game_object);
}

void GameVersion::OnDestroy() {
    // A newer object may already have taken instance, and its pointer must stay.
    if (instance == this) instance = nullptr;
}

std::uint8_t GameVersion::VersionMask() {
    constexpr int kDefault = 0x5A;
    const std::string text = engine::BuildSettings::Get("version_mask");
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one decimal number: "90" passes, while "0x5A" stops at the x and
    // falls back to the default. A mask of 0 would leave the text as it is.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 0x7F) {
        static bool told = false;
        if (!told) engine::Log::Error("build setting version_mask \"", text, "\" is not 1 to 127; using ", kDefault);
        told = true;
        return kDefault;
    }
    return static_cast<std::uint8_t>(value);
}

// XOR undoes itself, so one function serves both directions: under mask 0x5A, "A" (0x41) becomes
// 0x1B, and 0x1B becomes 0x41 again.
std::string GameVersion::Encipher(std::string_view text) { return utf8::XorUtf16Units(text, VersionMask()); }

// Its own generator: a cache query must not take draws from the game's seeded source.
int GameVersion::CacheBuster() {
    static std::minstd_rand generator(std::random_device{}());
    return std::uniform_int_distribution<int>(10, 99998)(generator);
}

std::string GameVersion::VersionFileUrl() {
    return engine::BuildSettings::Get("account_url") + std::string(kVersionFile) +
        "?rand=" + std::to_string(CacheBuster());
}

// Nothing is put between account_url and the folder, so the setting must bring its own final "/".
// The folder follows the last check that set is_test_config.
std::string GameVersion::ConfigDownloadUrl(const std::string& table_file_name) const {
    return engine::BuildSettings::Get("account_url") + (is_test_config ? "ConfigTest/" : "Config/") +
        MD5Sample::GetMd5String(table_file_name) + ".bytes?rand=" + std::to_string(CacheBuster());
}

void GameVersion::CheckRemoteGameVersion(OnServerVersion callback, OnServerVersionError callback_error) {
    const bool* local = TakerSlotRef().load_config_save_path;
    if (engine::BuildSettings::IsEditor() && local && *local) {
        const std::string path = SaveFolder() + std::string(kVersionFile);
        std::string scrambled;
        if (!engine::Files::ReadAllBytes(path, scrambled)) {
            engine::Log::Error("GameVersion: cannot read the local version file ", path);
            if (callback_error) callback_error();
            return;
        }
        TakeVersionFile(scrambled, callback, callback_error);
        return;
    }
    StartCoroutine(CheckGameVersion(std::move(callback), std::move(callback_error)));
}

// The callbacks come by value so that they live in the coroutine frame; the lambdas refer to them
// across the wait, after CheckRemoteGameVersion has returned.
engine::Task GameVersion::CheckGameVersion(OnServerVersion callback, OnServerVersionError callback_error) {
    // The web client logs a transport error with its text.
    co_await wwwClient::SendRequest(
        VersionFileUrl(), std::nullopt,
        [this, &callback, &callback_error](const std::string&, const wwwClient::Bytes& body) {
            TakeVersionFile(std::string(body.begin(), body.end()), callback, callback_error);
        },
        [&callback_error](const std::string&, const wwwClient::Bytes&) {
            if (callback_error) callback_error();
        },
        std::string(kVersionFile));
}

void GameVersion::TakeVersionFile(const std::string& scrambled, const OnServerVersion& callback,
                                  const OnServerVersionError& callback_error) {
    const std::string text = Encipher(scrambled);
    engine::Log::Info("GameVersion: version file\n", text);
    std::optional<Taken> taken;
    if (TakerSlotRef().take)
        taken = TakerSlotRef().take(text);
    else
        engine::Log::Error("GameVersion: no game data takes the version file");
    if (!taken) {
        // The reason is logged by the taker; the last good check stays in force.
        if (callback_error) callback_error();
        return;
    }
    content = text;
    // A valid text that does not serve this version still replaces content and reports false
    // through callback, but leaves the config folder as it was.
    if (taken->served) is_test_config = taken->is_test_config;
    if (callback) callback(taken->served);
}

bool GameVersion::OutputVersionCheckFile() {
    std::optional<std::string> text = engine::Resources::LoadText(std::string(kVersionResource));
    if (!text) {
        engine::Log::Error("OutputVersionCheckFile: no text resource ", kVersionResource);
        return false;
    }
    // Same folder and file name as the editor branch of CheckRemoteGameVersion, which can read
    // this output back.
    const std::string folder = SaveFolder();
    if (!engine::Files::CreateDirectories(folder)) {
        engine::Log::Error("OutputVersionCheckFile: cannot create ", folder);
        return false;
    }
    std::string why;
    if (!engine::Files::WriteAllText(folder + std::string(kVersionFile), Encipher(*text), &why)) {
        engine::Log::Error("OutputVersionCheckFile: ", why);
        return false;
    }
    engine::Log::Info("Morbrik_version.bytes output is ok.");
    return true;
}
