#pragma once
// The design tables: every row of the 21 configuration files keyed by name, enumeration value or
// level, and the local and announced version of each file. One persistent instance, created by
// CheckGameConfig; read-only once loaded. A reload builds new maps and rows and leaves the old
// rows to whoever still holds them.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coop/CoopBossCfg.h"
#include "data/GameDataInt.h"
#include "data/GameDefine.h"
#include "data/GameEnums.h"
#include "data/OrderedMap.h"
#include "data/config/AvatarConfig.h"
#include "data/config/ProbsConfig.h"
#include "data/config/SkillConfig.h"
#include "data/config/UpgradeConfig.h"
#include "data/config/WeaponConfig.h"
#include "enemies/EnemyConfig.h"
#include "enemies/EnemyWaveInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Settings.h"
#include "engine/math/Math.h"
#include "player/PlayerComboBuff.h"
#include "scene/GameAwardItem.h"
#include "scene/MissionDifficultyInfo.h"
#include "scene/NpcConfig.h"
#include "scene/QuestInfo.h"

class ConfigXmlReader;
class ConfigNode;

// Rows are shared and never changed once loaded.
template <class T> using ConfigRow = std::shared_ptr<const T>;

class GameConfig : public engine::Component {
    ENGINE_COMPONENT(GameConfig, engine::Component)
public:
    // The one configuration, or none before its object was created.
    static GameConfig* Instance() { return instance; }
    // Creates and loads the configuration on first use, then makes sure the web client, the
    // currency-pack centre and the version check exist. Every scene calls it first.
    static void CheckGameConfig();
    // True on every platform that is not a phone; the save files then stay plain text and the
    // tables are read from the shipped resources only.
    static bool IsEditorMode() { return engine::BuildSettings::IsEditor(); }

    void Awake() override;
    void OnDestroy() override;

    // Loads (or reloads) every table. A table that cannot be loaded stops the sequence: the
    // tables before it stay filled, `Load_finished` stays false and `load_error` says why.
    void Init();
    void CleanConfig();
    // The XML text of one table from its local copy or the shipped resource.
    std::string LoadConfigFile(const std::string& name);
    // Writes the enciphered local copy of a table.
    void OutputCfgFile(const std::string& name, const std::string& text);
    // Save folder + MD5 of the table name + ".bytes".
    static std::string LocalCopyPath(const std::string& name);
    // The 21 table files in load order.
    static const std::vector<std::string>& TableNames();

    void LoadAvatarConfig();
    void LoadWeaponConfig();
    void LoadEnemyConfig();
    void LoadNpcConfig();
    void LoadProbsConfig();
    void LoadEnemyWaveConfig();
    void LoadEnemyWaveBossConfig();
    void LoadEnemyWaveNpcConfig();
    void LoadEnemyWaveNormalConfig();
    void LoadEnemyWaveDailyConfig();
    void LoadEnemyWaveBossCoopConfig();
    void LoadMainQuestConfig();
    void LoadSideQuestConfig();
    void LoadSideQuestSpareConfig();
    void LoadLotteryConfig();
    void LoadCoopBossConfig();
    void LoadSkillConfig();
    void LoadMainQuestDifficultyConfig();
    void LoadSideQuestDifficultyConfig();
    void LoadDailyQuestDifficultyConfig();
    void LoadStandardWeaponConfig();
    void LoadEditorConfig();

    // Name tables: a name the table does not list gives its fallback value.
    static AvatarType          GetAvatarTypeFromCfg(std::string_view text);
    static EnemyType           GetEnemyTypeFromCfg(std::string_view text);
    static WeaponType          GetWeaponTypeFromCfg(std::string_view text);
    static GameCurrencyType    GetCurrencyType(std::string_view text);
    static EnemyAttackPriority GetEnemyPriorityFromCfg(std::string_view text);
    static NpcType             GetNpcTypeFromCfg(std::string_view text);
    static SpawnFromType       GetSpawnTypeFromCfg(std::string_view text);
    static EnemyType           GetEnemyTypeFromBossType(CoopBossType type);

    // Row readers used by the loaders; errors stop the table's load.
    static UpgradeConfig   GetUpgradeCfg(const ConfigXmlReader& reader, ConfigNode element);
    static AIUpgradeConfig GetAIUpgradeCfg(const ConfigXmlReader& reader, ConfigNode element);
    static NamedNumbers    GetExCfg(const ConfigXmlReader& reader, ConfigNode element);
    static NamedNumbers    GetEnemyExCfg(const ConfigXmlReader& reader, ConfigNode element, EnemyType type);
    // For a Saw with "skillPara", also writes that integer to `chaisaw_percent`.
    static NamedNumbers    GetWeaponExCfg(const ConfigXmlReader& reader, ConfigNode element, WeaponType type,
                                          int& chaisaw_percent);

    // Queries. The two level-range queries log an error and give none for a level with no row.
    std::optional<float> GetStandaryEnemyCount(int level) const;
    std::optional<float> GetAvatarUpBattleTime(int avatar_level) const;
    std::vector<ConfigRow<WeaponFragmentProbsCfg>> GetWeaponFragmentProb(const std::string& weapon_name) const;
    std::vector<ConfigRow<GameAwardItem>> GetLotteryAwardWithLevel(int level) const;

    // Tables, in the order the store declares them.
    OrderedMap<std::string, ConfigRow<WeaponConfig>> WeaponConfig_Set;
    OrderedMap<AvatarType, ConfigRow<AvatarConfig>>  AvatarConfig_Set;
    OrderedMap<EnemyType, ConfigRow<EnemyConfig>>    EnemyConfig_Set;
    OrderedMap<NpcType, ConfigRow<NpcConfig>>        NpcConfig_Set;
    OrderedMap<int, ConfigRow<EnemyWaveInfoList>>    EnemyWaveInfo_Normal_Set;
    OrderedMap<int, ConfigRow<EnemyWaveInfoList>>    EnemyWaveInfo_Boss_Set;
    OrderedMap<int, ConfigRow<EnemyWaveInfoList>>    EnemyWaveInfo_Npc_Set;
    OrderedMap<int, ConfigRow<EnemyWaveInfoList>>    EnemyWaveInfo_Daily_Set;
    OrderedMap<int, ConfigRow<EnemyWaveInfoList>>    EnemyWaveInfo_Boss_Coop_Set;
    EnemyWaveIntervalInfo EnemyWave_Interval_Normal;
    EnemyWaveIntervalInfo EnemyWave_Interval_Boss;
    EnemyWaveIntervalInfo EnemyWave_Interval_Npc;
    EnemyWaveIntervalInfo EnemyWave_Interval_Daily;
    EnemyWaveIntervalInfo EnemyWave_Interval_Boss_Coop;
    OrderedMap<std::string, ConfigRow<GameProbsCfg>> ProbsConfig_Set;
    OrderedMap<int, ConfigRow<QuestInfo>>            Side_Quest_Order;
    OrderedMap<int, ConfigRow<QuestInfo>>            Side_Quest_Order_Spare;
    OrderedMap<int, ConfigRow<QuestInfo>>            Main_Quest_Order;
    OrderedMap<int, ConfigRow<PlayerComboBuff>>      Player_Combo_Buff_Info;
    std::string clean_mission_comment;
    std::string time_mission_comment;
    std::string convoy_mission_comment;
    std::string res_mission_comment;
    std::string boss_mission_comment;
    OrderedMap<int, ConfigRow<MainQuestDifficultyInfo>>    Main_Quest_Difficulty_Set;
    OrderedMap<int, ConfigRow<SideQuestHpDifficultyInfo>>  Side_Quest_Hp_Difficulty_Set;
    OrderedMap<int, ConfigRow<SideQuestDmgDifficultyInfo>> Side_Quest_Dmg_Difficulty_Set;
    OrderedMap<int, ConfigRow<SideQuestHpDifficultyInfo>>  Daily_Quest_Hp_Difficulty_Set;
    OrderedMap<int, ConfigRow<SideQuestDmgDifficultyInfo>> Daily_Quest_Dmg_Difficulty_Set;
    OrderedMap<int, ConfigRow<StandardWeaponDpsInfo>>      Standard_Weapon_Dps_Set;
    OrderedMap<int, ConfigRow<StandardWeaponPriceInfo>>    Standard_Weapon_Price_Set;
    OrderedMap<int, ConfigRow<StandardWeaponPriceInfo>>    Standard_Weapon_Price_Voucher_Set;
    // Expanded per level of the reference weapon "MP5"; the price maps start at level 2.
    OrderedMap<int, float> Standard_Weapon_Dps_Info;
    OrderedMap<int, float> Standard_Weapon_Price_Info;
    OrderedMap<int, float> Standard_Weapon_Price_Voucher_Info;
    StandaryEnemyInfo       Standary_Enemy_Info;
    AvatarHpUpInfo          Avatar_Hp_Up_Info;
    AvatarUpPriceInfo       Avatar_Up_Price_Info;
    AvatarUpPriceInfo       Avatar_Up_Hp_Price_Info;
    AvatarUpPriceInfo       Avatar_Up_Damage_Price_Info;
    AvatarUpPriceInfo       Avatar_Up_Armor_Price_Info;
    AvatarUpPriceInfo       Skill_Up_Price_Info;
    MissionEnemyRewardInfo  Mission_Enemy_Reward_Info;
    MissionFinishRewardInfo Mission_Finish_Reward_Info;
    OrderedMap<int, ConfigRow<AvatarUpInfo>>           Avatar_Up_Info_Set;
    OrderedMap<int, ConfigRow<StandaryEnemyCountInfo>> Standary_Enemy_Count_Set;
    OrderedMap<int, std::string>                       Enemy_Loading_Set;
    // Table name -> version of its local copy / version the game service announces.
    OrderedMap<std::string, std::string> Config_Version_Set;
    OrderedMap<std::string, std::string> Remote_Config_Version_Set;
    OrderedMap<std::string, engine::Color32> Channel_Scene_Color_Set;
    float monster_hatred_ratio = 0;
    float bullet_package_ratio = 0;
    float hp_package_ratio = 0;
    int   cash_package_val = 0;
    int   init_cash = 0;
    int   init_voucher = 0;
    int   init_crystal = 0;
    int   daily_price_easy1 = 0;
    int   daily_price_easy2 = 0;
    int   daily_price_hard1 = 0;
    int   daily_price_hard2 = 0;
    int   daily_price_cd = 0;
    EditorMode editor_mode;
    float rebirth_god_time = 0;
    bool  Load_finished = false;
    bool  force_update_local = false;
    int   chaisaw_skill_percent = 20;
    float crystal_to_cash = 1;
    float crystal_to_voucher = 1;
    OrderedMap<std::string, ConfigRow<SkillConfig>> Skill_Avatar_Set;
    OrderedMap<std::string, ConfigRow<SkillConfig>> Skill_Monster_Set;
    // The charm skill admits an enemy kind among the first (skill level + 1) entries.
    std::vector<EnemyType> Skill_Enchant_Monster_List;
    OrderedMap<EnemyType, ConfigRow<CoopBossCfg>> Coop_Boss_Cfg_Set;
    OrderedMap<int, int> Lottery_Seat_Count_Set;
    OrderedMap<int, int> Lottery_Seat_Weight_Set;
    OrderedMap<std::string, ConfigRow<GameAwardItem>> Lottery_AwardItem_Set;
    int lottery_free_percent = 0;
    int lottery_crystal_percent = 0;
    GameDataInt lottery_reset_price{0};
    GameDataInt lottery_price{0};
    GameDataInt lottery_award_count{20};
    GameDataInt lottery_count_award{50};
    // Room groups are numbered from 8001 plus this; set by the coop hall.
    int server_group_index = 0;

    // Why the last Init stopped, naming the table and the element; empty after a complete load.
    std::string load_error;
    // Tables whose local copy the last Init took from the shipped resources (missing, damaged,
    // or a refresh): their local version is the shipped one now, and the main save must not
    // restore the version of the copy that was replaced, or its repair download never happens.
    std::set<std::string> versions_reset;

private:
    static GameConfig* instance;
    // Local copies the last Init found missing; said once, not once per table.
    int missing_copies_ = 0;
    // While Init loads, shipped tables become local copies only once every table has parsed, so
    // a broken shipped table leaves the save folder as it was.
    bool defer_copies_ = false;
    std::vector<std::pair<std::string, std::string>> pending_copies_;

    // Loads one table: `read` parses the reader's document and commits its fields only once the
    // whole table has been read. A local copy that cannot be read is replaced by the shipped table.
    void LoadTable(std::string_view name, const std::function<void(const ConfigXmlReader&)>& read);
    // The text of a table; `from_local` tells whether it came from the local copy.
    std::string ReadTableText(const std::string& name, bool& from_local);
    // The shipped text, written out as the local copy.
    std::string CopyShippedTable(const std::string& name);
    // Keeps a damaged local copy aside, says so once, and resets its local version.
    void ReplaceDamagedCopy(const std::string& name, const std::string& what);
    void LoadWaveTable(std::string_view name, const char* row_tag,
                       OrderedMap<int, ConfigRow<EnemyWaveInfoList>>& table, EnemyWaveIntervalInfo& interval);
    OrderedMap<int, ConfigRow<QuestInfo>> ReadSideQuestRows(const ConfigXmlReader& reader) const;
};
