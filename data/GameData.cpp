#include "data/GameData.h"

#include "data/Configure.h"
#include "data/GameConfig.h"
#include "data/GameDefine.h"
#include "data/Utils.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "services/Utf8.h"
#include "services/XXTEAUtils.h"

namespace {

std::uint8_t ScrambleMask() {
    int value = engine::BuildSettings::GetInt("scramble_mask", -1);
    if (value < 0 || value > 255) {
        engine::Log::Error("GameData: build setting scramble_mask is missing or not a byte");
        return 0;
    }
    return static_cast<std::uint8_t>(value);
}

std::string SaveKey() {
    std::string key = engine::BuildSettings::Get("save_key");
    if (key.empty()) engine::Log::Error("GameData: build setting save_key is missing");
    return key;
}

} // namespace

std::string GameData::Encipher(std::string_view text) { return utf8::XorUtf16Units(text, ScrambleMask()); }

std::string GameData::DataEncipher(std::string_view text) {
    if (GameConfig::IsEditorMode() || text.empty()) return std::string(text);
    // Only empty text can fail to encipher, and that is handled above.
    return XXTEAUtils::Encrypt(Encipher(text), SaveKey()).value_or(std::string());
}

std::optional<std::string> GameData::DataDecrypt(std::string_view text, std::string* why) {
    if (GameConfig::IsEditorMode() || text.empty()) return std::string(text);
    std::string error;
    auto plain = XXTEAUtils::Decrypt(text, SaveKey(), &error);
    if (!plain) {
        if (why) *why = error;
        else engine::Log::Error("DataDecrypt: cannot decode the data file: ", error);
        return std::nullopt;
    }
    return Encipher(*plain);
}

bool GameData::CheckSaveDataVersion() {
    std::string stored;
    // No save is a first start, which LoadData reports; an unreadable one it reports too.
    if (!engine::Files::Exists(MainSavePath()) || !engine::Files::ReadAllText(MainSavePath(), stored)) return false;
    std::string why;
    auto text = DataDecrypt(stored, &why);
    if (!text) return true; // its version is unknown: refresh the tables

    Configure save;
    save.Load(*text);
    return save.GetSingle("Save", "Version") != std::optional<std::string>(GameDefine::GAME_VER);
}
