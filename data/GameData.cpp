#include "data/GameData.h"

#include "data/Configure.h"
#include "data/DataCipher.h"
#include "data/GameConfig.h"
#include "data/GameDefine.h"
#include "data/Utils.h"
#include "engine/core/Log.h"

// The pipeline is its own class; the profile's names for it forward there.
std::string GameData::Encipher(std::string_view text) { return DataCipher::Scramble(text); }
std::string GameData::DataEncipher(std::string_view text) { return DataCipher::Encode(text); }
std::optional<std::string> GameData::DataDecrypt(std::string_view text) { return DataCipher::Decode(text); }

bool GameData::CheckSaveDataVersion() {
    std::string stored;
    if (!Utils::FileReadString(MainSavePath(), stored)) return false;
    auto text = DataDecrypt(stored);
    if (!text) {
        engine::Log::Warning("CheckSaveDataVersion: the main save cannot be decoded; its tables are refreshed");
        return true;
    }
    Configure save;
    save.Load(*text);
    return save.GetSingle("Save", "Version") != std::optional<std::string>(GameDefine::GAME_VER);
}
