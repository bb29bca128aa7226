/*
 * Fills the store of design tables and answers lookups on it. CheckGameConfig builds the
 * persistent object, whose Awake publishes the instance, and Init then empties the store and runs
 * the loaders in order. LoadTable gets a table's text through ReadTableText, from the enciphered
 * local copy or the shipped resource, and hands it to a parsing callback, falling back to the
 * shipped text when the local one is refused. Shipped texts taken during Init wait in a queue and
 * reach the save folder only after a complete load. The name tables turn words of the files into
 * enumeration values, and the queries at the end read the filled maps.
 */
#include "data/GameConfig.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "data/DataCipher.h"
#include "data/GameData.h"
#include "data/GameVersionCheck.h"
#include "data/Utils.h"
#include "data/config/ConfigXml.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/GameVersion.h"
#include "services/IapCenter.h"
#include "services/MD5Sample.h"
#include "services/wwwClient.h"

// Set by Awake and cleared by OnDestroy, so it is null before the object exists and after it is
// gone.
GameConfig* GameConfig::instance = nullptr;

ENGINE_DEFINE_COMPONENT(GameConfig) {}

namespace {

// "Config/" + the table's name, built in a buffer kept for the next table.
const std::string& ShippedTablePath(const std::string& name) {
    // The returned reference is overwritten by the next call on the same thread, so a caller uses
    // it at once or copies it. Being per thread, two threads cannot overwrite each other's path.
    thread_local std::string path;
    path.assign("Config/").append(name);
    return path;
}

// Each table is scanned: with a score of names, comparing lengths first beats hashing a copy.
template <class E>
using NameTable = std::span<const std::pair<std::string_view, E>>;

NameTable<AvatarType> AvatarNames() {
    // Static storage is required: the span returned below only points at this array and would
    // dangle if the array were local to the call.
    static constexpr std::pair<std::string_view, AvatarType> names[] = {
        {"Human", AvatarType::Human}, {"Doctor", AvatarType::Doctor}, {"Swat", AvatarType::Swat},
        {"Mike", AvatarType::Mike},   {"Armer", AvatarType::Armer},   {"Cowboy", AvatarType::Cowboy},
        {"All", AvatarType::All},
    };
    return names;
}

NameTable<EnemyType> EnemyNames() {
    // These are the spellings of the configuration files, not those of EnemyTypeName: "FatCook"
    // here, "E_FATCOOK" there. E_COUNT and E_HELL_FIRER have no entry, so no text can produce them
    // through this table.
    static constexpr std::pair<std::string_view, EnemyType> names[] = {
        {"Zombie", EnemyType::E_ZOMBIE},
        {"Zombie_E", EnemyType::E_ZOMBIE_E},
        {"Zombie_Commis", EnemyType::E_ZOMBIE_COMMIS},
        {"Zombie_Commis_E", EnemyType::E_ZOMBIE_COMMIS_E},
        {"Nurse", EnemyType::E_NURSE},
        {"Nurse_E", EnemyType::E_NURSE_E},
        {"Boomer", EnemyType::E_BOOMER},
        {"Boomer_E", EnemyType::E_BOOMER_E},
        {"BoomerTimer", EnemyType::E_BOOMER_TIMER},
        {"Crow", EnemyType::E_CROW},
        {"Clown", EnemyType::E_CLOWN},
        {"Clown_E", EnemyType::E_CLOWN_E},
        {"FatCook", EnemyType::E_FATCOOK},
        {"Haoke_A", EnemyType::E_HAOKE_A},
        {"Haoke_B", EnemyType::E_HAOKE_B},
        {"Wrestler", EnemyType::E_WRESTLER},
        {"Halloween", EnemyType::E_HALLOWEEN},
        {"HalloweenSub", EnemyType::E_HALLOWEEN_SUB},
        {"Shark", EnemyType::E_SHARK},
    };
    return names;
}

NameTable<WeaponType> WeaponNames() {
    // The text need not resemble the enumerator: "RPG" is RocketLauncher, "Gatlin" is Gatling,
    // "Mine" is Mines. An entry has to match what the tables write; a changed spelling here sends
    // the old word to the NoGun fallback.
    static constexpr std::pair<std::string_view, WeaponType> names[] = {
        {"Rifle", WeaponType::AssaultRifle},  {"ShotGun", WeaponType::ShotGun},
        {"Pistol", WeaponType::Pistol},       {"RPG", WeaponType::RocketLauncher},
        {"MachineGun", WeaponType::MachineGun}, {"Laser", WeaponType::Laser},
        {"PGM", WeaponType::PGM},             {"Gatlin", WeaponType::Gatling},
        {"Saw", WeaponType::Saw},             {"Baseball", WeaponType::Baseball},
        {"Sword", WeaponType::Sword},         {"M32", WeaponType::M32},
        {"Flame", WeaponType::Flame},         {"Mine", WeaponType::Mines},
        {"Medicine", WeaponType::Medicine},   {"Shield", WeaponType::Shield},
        {"IonCannon", WeaponType::IonCannon}, {"IceGun", WeaponType::IceGun},
    };
    return names;
}

// Where a name sits in its table, by length and end bytes: one comparison finds nearly every name
// of the tables; a miss (an unknown name or two names on one place) scans as before.
inline size_t NamePlace(std::string_view name) {
    // front() and back() need at least one character, so empty text gets place 0 and is settled by
    // the comparisons in Lookup.
    if (name.empty()) return 0;
    // For "Saw": 3 * 7 + 83 ('S') + 119 ('w') * 3 = 461, and 461 & 63 = 13. The mask keeps the
    // result within 0 to 63, matching the 64 places in Lookup; the two sizes must change together.
    return (name.size() * 7 + static_cast<unsigned char>(name.front()) + static_cast<unsigned char>(name.back()) * 3) &
           63;
}

// Tries the one entry remembered for the text's place, then the whole table. The place is only a
// hint and is always confirmed by ConfigSameName, so a collision costs time and not correctness.
template <class E>
E Lookup(NameTable<E> names, std::string_view text, E fallback) {
    struct Places {
        // Zero means that no name falls on the place, which is why positions are stored plus one.
        // The limit of 255 in the loop keeps i + 1 within a byte; names beyond it would still be
        // found by the scan.
        std::array<std::uint8_t, 64> at{}; // position + 1 of the first name on each place
        explicit Places(NameTable<E> table) {
            for (size_t i = 0; i < table.size() && i < 255; ++i)
                if (at[NamePlace(table[i].first)] == 0) at[NamePlace(table[i].first)] = static_cast<std::uint8_t>(i + 1);
        }
    };
    // Built on the first call for each enumeration type and kept. A second table for the same
    // enumeration would be searched with the positions of the first, so it needs its own place
    // list.
    static const Places places(names); // each enumeration has the one table
    const std::uint8_t hint = places.at[NamePlace(text)];
    if (hint != 0 && ConfigSameName(names[hint - 1].first, text)) return names[hint - 1].second;
    for (const auto& [name, value] : names)
        if (ConfigSameName(name, text)) return value;
    return fallback;
}

// The comment texts of the store, for the mission descriptors.
const std::string* QuestComment(MissionType type) {
    // The instance is looked up on each call because the hook set in Awake can be called after the
    // store is gone; the result is then null. The pointers given out refer to members of the
    // store, so they show new text after a reload and must not outlive it.
    const GameConfig* config = GameConfig::Instance();
    if (!config) return nullptr;
    switch (type) {
    case MissionType::Cleaner: return &config->clean_mission_comment;
    case MissionType::Time_ALive: return &config->time_mission_comment;
    case MissionType::Npc_Resources: return &config->res_mission_comment;
    case MissionType::Npc_Convoy: return &config->convoy_mission_comment;
    case MissionType::Boss: return &config->boss_mission_comment;
    default: return nullptr;
    }
}

} // namespace

// Creation and life -------------------------------------------------------------------------------

void GameConfig::CheckGameConfig() {
    // The object's name is the test for "already created": once it is found, later calls skip the
    // load and only run the service checks at the end.
    if (!engine::GameObject::Find("GameConfig")) {
        engine::World* world = engine::World::Current();
        // Without a world nothing can be created, and the return also skips the service checks
        // below. As no object was made, a later call tries again.
        if (!world) {
            engine::Log::Error("CheckGameConfig: no world to create the configuration in");
            return;
        }
        engine::GameObject* object = world->Instantiate("GameConfig");
        // An instantiated object without the component is useless as a store. It is destroyed
        // immediately, and the null pointer leads into the fallback that builds the object in
        // code.
        if (object && !object->GetComponent<GameConfig>()) {
            world->DestroyImmediate(object);
            object = nullptr;
        }
        if (!object) {
            // Without its template the store still works; it is only a component on an object.
            engine::Log::Warning("CheckGameConfig: template \"GameConfig\" is missing; building the object in code");
            object = engine::GameObject::Create("GameConfig");
            object->AddComponent<GameConfig>();
        }
        // This is the name the Find above searches for. Under any other name the next call would
        // build and load a second store.
        object->name = "GameConfig";
        // Init goes through the instance that Awake published, so nothing is loaded if no
        // component has registered itself.
        if (GameConfig* config = Instance()) config->Init();
    }
    wwwClient::CheckWwwClient();
    IapCenter::CheckIapCenter();
    GameVersionCheck::Install();
    GameVersion::CheckGameVersionInstance();
}

void GameConfig::Awake() {
    instance = this;
    // Lets mission descriptors fetch their comment text from the store through a plain function
    // pointer.
    QuestInfo::comment_source = &QuestComment;
    if (engine::World* world = game_object->GetWorld()) world->DontDestroyOnLoad(game_object);
    // The order is part of the rule, since a skill level admits a prefix of this list: level 0
    // admits only E_ZOMBIE_COMMIS, level 1 adds E_BOOMER_TIMER, and level 10 reaches all eleven.
    // Inserting a kind shifts every later one by a level.
    Skill_Enchant_Monster_List = {
        EnemyType::E_ZOMBIE_COMMIS, EnemyType::E_BOOMER_TIMER, EnemyType::E_ZOMBIE,   EnemyType::E_NURSE,
        EnemyType::E_BOOMER,        EnemyType::E_CLOWN,        EnemyType::E_ZOMBIE_COMMIS_E, EnemyType::E_ZOMBIE_E,
        EnemyType::E_NURSE_E,       EnemyType::E_BOOMER_E,     EnemyType::E_CLOWN_E,
    };
}

void GameConfig::OnDestroy() {
    // Awake always takes over the pointer, so an older component destroyed after a newer one awoke
    // must leave the newer one registered.
    if (instance == this) instance = nullptr;
}

const std::vector<std::string>& GameConfig::TableNames() {
    // The list lives for the whole run, which lets LoadTable give readers the address of an entry
    // instead of a copy.
    static const std::vector<std::string> names = {
        "AvatarCfg",          "WeaponCfg",        "EnemyCfg",           "NpcCfg",
        "GameProbsCfg",       "EnemyWaveBossCfg", "EnemyWaveNpcCfg",    "EnemyWaveNormalCfg",
        "EnemyWaveDailyCfg",  "EnemyWaveBossCoopCfg", "MainQuestCfg",   "SideQuestCfg",
        "SideQuestSpareCfg",  "LotteryCfg",       "CoopBossCfg",        "SkillCfg",
        "MainQuestDifficultyCfg", "SideQuestDifficultyCfg", "DailyQuestDifficultyCfg", "StandardWeaponCfg",
        "EditorModeCfg",
    };
    return names;
}

// Loading -------------------------------------------------------------------------------------------

void GameConfig::Init() {
    // Only the local copies are refreshed for a new version; editor builds read the shipped tables.
    force_update_local = !IsEditorMode() && GameData::CheckSaveDataVersion();
    // Everything is emptied before loading, so after a failure the later tables hold defaults and
    // not rows of the previous load.
    CleanConfig();
    load_error.clear();
    versions_reset.clear();
    missing_copies_ = 0;
    pending_copies_.clear();
    // From here until the flag is cleared, OutputCfgFile only queues its text in pending_copies_.
    defer_copies_ = true;
    try {
        LoadAvatarConfig();
        LoadWeaponConfig();
        LoadEnemyConfig();
        LoadNpcConfig();
        LoadProbsConfig();
        LoadEnemyWaveConfig();
        LoadMainQuestConfig();
        LoadSideQuestConfig();
        LoadSideQuestSpareConfig();
        LoadLotteryConfig();
        LoadCoopBossConfig();
        LoadSkillConfig();
        LoadMainQuestDifficultyConfig();
        LoadSideQuestDifficultyConfig();
        LoadDailyQuestDifficultyConfig();
        LoadStandardWeaponConfig();
        LoadEditorConfig();
    } catch (const ConfigLoadError& e) {
        // The message is kept and not rethrown; load_error being empty is what the rest of Init
        // takes as success.
        load_error = e.what();
    } catch (const std::exception& e) {
        load_error = std::string("unexpected failure: ") + e.what();
    }
    // The refresh applies to this pass only. Left set, a later LoadConfigFile would keep bypassing
    // the local copies.
    force_update_local = false;
    defer_copies_ = false;
    // The queue is moved out and the deferral ended first, because OutputCfgFile below would
    // otherwise append to the queue again instead of writing files. After a failed load the queued
    // texts are simply dropped.
    std::vector<std::pair<std::string, std::string>> copies = std::move(pending_copies_);
    pending_copies_.clear();
    if (load_error.empty())
        for (const auto& [name, text] : copies) OutputCfgFile(name, text);
    // Without a main save this is a first start, which the profile reports.
    if (missing_copies_ > 0 && engine::Files::Exists(GameData::MainSavePath()))
        engine::Log::Info("GameConfig: ", missing_copies_, " local table copies were missing; written from the shipped tables");
    if (!load_error.empty()) {
        engine::Log::Error("GameConfig: loading stopped: ", load_error);
        return;
    }
    engine::Time::SetTargetFrameRate(30);
    // Set last and only on success, so true means that every loader ran to its end.
    Load_finished = true;
}

// Gives the fields new empty values. The two version maps are left alone: ReadTableText fills in a
// version only where none is present, so one set earlier survives a reload.
void GameConfig::CleanConfig() {
    WeaponConfig_Set = {};
    AvatarConfig_Set = {};
    EnemyConfig_Set = {};
    NpcConfig_Set = {};
    EnemyWaveInfo_Normal_Set = {};
    EnemyWaveInfo_Boss_Set = {};
    EnemyWaveInfo_Npc_Set = {};
    EnemyWaveInfo_Daily_Set = {};
    EnemyWaveInfo_Boss_Coop_Set = {};
    EnemyWave_Interval_Normal = {};
    EnemyWave_Interval_Boss = {};
    EnemyWave_Interval_Npc = {};
    EnemyWave_Interval_Daily = {};
    EnemyWave_Interval_Boss_Coop = {};
    ProbsConfig_Set = {};
    Side_Quest_Order = {};
    Side_Quest_Order_Spare = {};
    Main_Quest_Order = {};
    Player_Combo_Buff_Info = {};
    clean_mission_comment.clear();
    time_mission_comment.clear();
    convoy_mission_comment.clear();
    res_mission_comment.clear();
    boss_mission_comment.clear();
    Main_Quest_Difficulty_Set = {};
    Side_Quest_Hp_Difficulty_Set = {};
    Side_Quest_Dmg_Difficulty_Set = {};
    Daily_Quest_Hp_Difficulty_Set = {};
    Daily_Quest_Dmg_Difficulty_Set = {};
    Standard_Weapon_Dps_Set = {};
    Standard_Weapon_Price_Set = {};
    Standard_Weapon_Price_Voucher_Set = {};
    Standard_Weapon_Dps_Info = {};
    Standard_Weapon_Price_Info = {};
    Standard_Weapon_Price_Voucher_Info = {};
    Standary_Enemy_Info = {};
    Avatar_Hp_Up_Info = {};
    Avatar_Up_Price_Info = {};
    Avatar_Up_Hp_Price_Info = {};
    Avatar_Up_Damage_Price_Info = {};
    Avatar_Up_Armor_Price_Info = {};
    Skill_Up_Price_Info = {};
    Mission_Enemy_Reward_Info = {};
    Mission_Finish_Reward_Info = {};
    Avatar_Up_Info_Set = {};
    Standary_Enemy_Count_Set = {};
    Enemy_Loading_Set = {};
    Channel_Scene_Color_Set = {};
    monster_hatred_ratio = 0;
    bullet_package_ratio = 0;
    hp_package_ratio = 0;
    cash_package_val = 0;
    init_cash = init_voucher = init_crystal = 0;
    daily_price_easy1 = daily_price_easy2 = daily_price_hard1 = daily_price_hard2 = daily_price_cd = 0;
    editor_mode = EditorMode{};
    rebirth_god_time = 0;
    // This and the two exchange rates below restart from non-zero defaults, which repeat the
    // initialisers in the class; change both places together.
    chaisaw_skill_percent = 20;
    crystal_to_cash = 1;
    crystal_to_voucher = 1;
    Skill_Avatar_Set = {};
    Skill_Monster_Set = {};
    Coop_Boss_Cfg_Set = {};
    Lottery_Seat_Count_Set = {};
    Lottery_Seat_Weight_Set = {};
    Lottery_AwardItem_Set = {};
    lottery_free_percent = 0;
    lottery_crystal_percent = 0;
    Load_finished = false;
}

std::string GameConfig::LocalCopyPath(const std::string& name) {
    // Reading, writing and setting aside all use this path. A change to the formula would make
    // every existing copy count as missing and be written again from the shipped tables.
    return Utils::SavePath() + MD5Sample::GetMd5String(name) + ".bytes";
}

std::string GameConfig::LoadConfigFile(const std::string& name) {
    // The origin of the text is dropped here. A copy that cannot be deciphered is still replaced,
    // but the text is not parsed, so the fallback for a refused table exists only in LoadTable.
    bool from_local = false;
    return ReadTableText(name, from_local);
}

std::string GameConfig::ReadTableText(const std::string& name, bool& from_local) {
    from_local = false;
    // A table seen for the first time starts at the shipped version; versions already present are
    // kept.
    if (!Config_Version_Set.Contains(name)) Config_Version_Set.Set(name, GameDefine::GAME_CFG_VER);
    if (!Remote_Config_Version_Set.Contains(name)) Remote_Config_Version_Set.Set(name, GameDefine::GAME_CFG_VER);
    // Editor mode returns before any local file is looked at, and from_local stays false, so a
    // parse error goes straight to the caller of LoadTable.
    if (IsEditorMode()) return Utils::LoadResourcesFileForText(ShippedTablePath(name));

    const std::string path = LocalCopyPath(name);
    std::string stored;
    // A missing copy is a first start (or a cleared folder), not a fault: no message per table.
    const bool missing = !force_update_local && !engine::Files::Exists(path);
    // Counted for the single summary line in Init. A forced refresh does not count as missing.
    if (missing) ++missing_copies_;
    // The conditions are tested in order, so the file is opened only when it exists and no refresh
    // is forced. A failed read of an existing file also ends here and is replaced from the shipped
    // table.
    if (force_update_local || missing || !Utils::FileReadString(path, stored)) {
        std::string text = CopyShippedTable(name);
        Config_Version_Set.Set(name, GameDefine::GAME_CFG_VER);
        // Here the announced version is reset as well, unlike in ReplaceDamagedCopy, which leaves
        // it standing.
        Remote_Config_Version_Set.Set(name, GameDefine::GAME_CFG_VER);
        versions_reset.insert(name);
        return text;
    }
    std::string why;
    // Passing `why` keeps the cipher from logging on its own; the reason becomes part of the one
    // message about the damaged copy.
    std::optional<std::string> text = DataCipher::Decode(stored, &why);
    if (!text) {
        // The damaged file is moved away before the shipped text is written to the same path. In
        // the reverse order, a copy written at once would itself be moved aside.
        ReplaceDamagedCopy(name, "it cannot be deciphered (" + why + ")");
        return CopyShippedTable(name);
    }
    // Set only after successful deciphering: it tells LoadTable that the shipped table is still
    // available as a second try.
    from_local = true;
    return *text;
}

void GameConfig::ReplaceDamagedCopy(const std::string& name, const std::string& what) {
    const std::string path = LocalCopyPath(name);
    const std::string aside = path + ".damaged";
    // Clears the place for the move, so at most one damaged file is kept per table, the latest.
    engine::Files::Remove(aside);
    if (engine::Files::Move(path, aside))
        engine::Log::Error("GameConfig: the local copy of ", name, " (", path, ") is damaged: ", what,
                           "; kept as ", aside, " and the shipped table is used");
    else
        engine::Log::Error("GameConfig: the local copy of ", name, " (", path, ") is damaged: ", what,
                           "; it could not be kept aside and the shipped table replaces it");
    // The announced version stays, so the next version check downloads the table again.
    Config_Version_Set.Set(name, GameDefine::GAME_CFG_VER);
    // Marks the local version as reset by this load even if the file could not be moved.
    versions_reset.insert(name);
}

std::string GameConfig::CopyShippedTable(const std::string& name) {
    std::string text = Utils::LoadResourcesFileForText(ShippedTablePath(name));
    // An empty text is returned but never written, so a missing resource cannot become a local
    // copy.
    if (text.empty()) {
        engine::Log::Error("GameConfig: the shipped table Config/", name, " is missing");
        return text;
    }
    OutputCfgFile(name, text);
    return text;
}

void GameConfig::OutputCfgFile(const std::string& name, const std::string& text) {
    // The queue holds plain text; the encoding is done when Init calls again with the deferral
    // off.
    if (defer_copies_) {
        pending_copies_.emplace_back(name, text);
        return;
    }
    // The copy can always be rebuilt from the shipped table, so it is not flushed on its own.
    Utils::FileWriteRebuildable(LocalCopyPath(name), DataCipher::Encode(text));
}

void GameConfig::LoadTable(std::string_view table, const std::function<void(const ConfigXmlReader&)>& read) {
    // The name as the list of tables holds it: no copy per load, and the readers name it as is.
    const std::string* listed = nullptr;
    for (const std::string& n : TableNames())
        if (n == table) {
            // Points into the static list, so the address stays valid for as long as the readers
            // below need it.
            listed = &n;
            break;
        }
    // A name outside the list gets its own string, declared at function level so that it outlives
    // both readers, which receive its address.
    const std::string unlisted = listed ? std::string() : std::string(table);
    const std::string& name = listed ? *listed : unlisted;
    bool from_local = false;
    std::string text = ReadTableText(name, from_local);
    if (from_local) {
        // The callback may run twice, first on the local text and then on the shipped one. It must
        // therefore store nothing until its table is completely read, or rows of the refused text
        // would mix with the shipped ones. Only ConfigLoadError leads to the second try; other
        // exceptions leave at once.
        try {
            ConfigXmlReader reader(&name, std::move(text));
            read(reader);
            return;
        } catch (const ConfigLoadError& e) {
            // A damaged or refused download must not stop every later start: the shipped table
            // takes its place and becomes the local copy again.
            ReplaceDamagedCopy(name, std::string("its table is refused: ") + e.what());
            // The text was moved into the first reader, so it has to be assigned anew before the
            // second one is built.
            text = CopyShippedTable(name);
        }
    }
    // Reached with shipped text, or in editor mode with the resource. There is nothing left to
    // fall back on, so an error here leaves the method and, during Init, stops the loading.
    ConfigXmlReader reader(&name, std::move(text));
    read(reader);
}

// Name tables ---------------------------------------------------------------------------------------

AvatarType GameConfig::GetAvatarTypeFromCfg(std::string_view text) {
    return Lookup(AvatarNames(), text, AvatarType::None);
}

EnemyType GameConfig::GetEnemyTypeFromCfg(std::string_view text) {
    return Lookup(EnemyNames(), text, EnemyType::E_NONE);
}

WeaponType GameConfig::GetWeaponTypeFromCfg(std::string_view text) {
    return Lookup(WeaponNames(), text, WeaponType::NoGun);
}

GameCurrencyType GameConfig::GetCurrencyType(std::string_view text) {
    // The comparison is exact: "1" is Cash, while "01" or "1 " gives None.
    if (text == "1") return GameCurrencyType::Cash;
    if (text == "2") return GameCurrencyType::Voucher;
    if (text == "3") return GameCurrencyType::Crystal;
    return GameCurrencyType::None;
}

EnemyAttackPriority GameConfig::GetEnemyPriorityFromCfg(std::string_view text) {
    // There is no "unknown" result: any text other than "Hostage", even "hostage", means Player.
    return text == "Hostage" ? EnemyAttackPriority::Hostage : EnemyAttackPriority::Player;
}

NpcType GameConfig::GetNpcTypeFromCfg(std::string_view text) {
    if (text == "follower") return NpcType::N_FOLLOWER;
    if (text == "worker") return NpcType::N_WORKER;
    return NpcType::N_NONE;
}

SpawnFromType GameConfig::GetSpawnTypeFromCfg(std::string_view text) {
    // As with the priority, everything except the exact word "nest" falls to the default, here
    // Grave.
    return text == "nest" ? SpawnFromType::Nest : SpawnFromType::Grave;
}

EnemyType GameConfig::GetEnemyTypeFromBossType(CoopBossType type) {
    // A boss type not listed here, including one added later, gives E_NONE until it gets its own
    // case.
    switch (type) {
    case CoopBossType::E_FATCOOK: return EnemyType::E_FATCOOK;
    case CoopBossType::E_HAOKE_A: return EnemyType::E_HAOKE_A;
    case CoopBossType::E_WRESTLER: return EnemyType::E_WRESTLER;
    case CoopBossType::E_HALLOWEEN: return EnemyType::E_HALLOWEEN;
    case CoopBossType::E_SHARK: return EnemyType::E_SHARK;
    default: return EnemyType::E_NONE;
    }
}

// Row readers ---------------------------------------------------------------------------------------

UpgradeConfig GameConfig::GetUpgradeCfg(const ConfigXmlReader& reader, ConfigNode element) {
    return reader.ReadUpgrade(element);
}

AIUpgradeConfig GameConfig::GetAIUpgradeCfg(const ConfigXmlReader& reader, ConfigNode element) {
    return reader.ReadAIUpgrade(element);
}

NamedNumbers GameConfig::GetExCfg(const ConfigXmlReader& reader, ConfigNode element) {
    return reader.ReadNamedNumbers(element);
}

NamedNumbers GameConfig::GetEnemyExCfg(const ConfigXmlReader& reader, ConfigNode element, EnemyType) {
    // The enemy kind is accepted but unused: the numbers are read the same way for all kinds.
    return reader.ReadNamedNumbers(element);
}

NamedNumbers GameConfig::GetWeaponExCfg(const ConfigXmlReader& reader, ConfigNode element, WeaponType type,
                                        int& chaisaw_percent) {
    NamedNumbers table = reader.ReadNamedNumbers(element);
    // The percentage is one value passed by reference and not part of the returned table; for
    // other weapon types it is left untouched.
    if (type == WeaponType::Saw) reader.OptionalInt(element, "skillPara", chaisaw_percent);
    return table;
}

// Queries -------------------------------------------------------------------------------------------

std::optional<float> GameConfig::GetStandaryEnemyCount(int level) const {
    auto key = FindLevelRangeKey(Standary_Enemy_Count_Set, level);
    if (!key) {
        engine::Log::Error("GetStandaryEnemyCount: no StandardMonsterCount row for level ", level);
        return std::nullopt;
    }
    const auto& row = *Standary_Enemy_Count_Set.Find(*key);
    // Linear from the start of the range: with a row keyed 10, base_val 5 and para 0.5, level 13
    // gives 5 + (13 - 10) * 0.5 = 6.5. Subtracting as long long avoids int overflow for extreme
    // levels.
    return row->base_val + static_cast<float>(static_cast<long long>(level) - *key) * row->para;
}

std::optional<float> GameConfig::GetAvatarUpBattleTime(int avatar_level) const {
    auto key = FindLevelRangeKey(Avatar_Up_Info_Set, avatar_level);
    if (!key) {
        engine::Log::Error("GetAvatarUpBattleTime: no AvatarExp row for level ", avatar_level);
        return std::nullopt;
    }
    const auto& row = *Avatar_Up_Info_Set.Find(*key);
    // The same line as in GetStandaryEnemyCount, with ParaA as the value at the row's key and
    // ParaB as the step per level.
    return row->ParaA + static_cast<float>(static_cast<long long>(avatar_level) - *key) * row->ParaB;
}

std::vector<ConfigRow<WeaponFragmentProbsCfg>> GameConfig::GetWeaponFragmentProb(const std::string& weapon_name) const {
    std::vector<ConfigRow<WeaponFragmentProbsCfg>> out;
    for (const auto& [name, prob] : ProbsConfig_Set) {
        // This test must come before the cast below, which is not checked at run time: a row
        // marked WeaponFragment has to be a WeaponFragmentProbsCfg.
        if (prob->prob_type != GameProbsCfg::ProbType::WeaponFragment) continue;
        auto fragment = std::static_pointer_cast<const WeaponFragmentProbsCfg>(prob);
        // The rows are shared, not copied, so the result stays valid across a reload. A weapon
        // without fragments gives an empty list and no error.
        if (fragment->weapon_name == weapon_name) out.push_back(std::move(fragment));
    }
    return out;
}

std::vector<ConfigRow<GameAwardItem>> GameConfig::GetLotteryAwardWithLevel(int level) const {
    std::vector<ConfigRow<GameAwardItem>> out;
    // The level must match exactly; unlike the range queries above, a level without awards does
    // not borrow those of a lower one and gives an empty list.
    for (const auto& [name, item] : Lottery_AwardItem_Set)
        if (item->award_level == level) out.push_back(item);
    return out;
}
