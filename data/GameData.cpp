#include "data/GameData.h"

#include "data/Configure.h"
#include "data/DataCipher.h"
#include "data/GameConfig.h"
#include "data/GameDefine.h"
#include "data/Utils.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

// The pipeline is its own class; the profile's names for it forward there.
std::string GameData::Encipher(std::string_view text) { return DataCipher::Scramble(text); }
std::string GameData::DataEncipher(std::string_view text) { return DataCipher::Encode(text); }
std::optional<std::string> GameData::DataDecrypt(std::string_view text, std::string* why) {
    return DataCipher::Decode(text, why);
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
