#pragma once
// The player profile: currency totals, the campaign day, the current avatar, the progression
// records of every weapon, avatar and skill, held items, counters, settings, service addresses
// and the hand-over between screens. One persistent instance, created by CheckGameData.
// Also the class-wide names of the data-file pipeline (DataCipher), and the save-version probe
// the configuration runs before any table.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/AvatarData.h"
#include "data/GameDataInt.h"
#include "data/GameEnums.h"
#include "data/OrderedMap.h"
#include "data/SkillData.h"
#include "data/WeaponData.h"
#include "data/WeaponFragmentList.h"
#include "data/config/ProbsConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "services/IapCenter.h"

class Configure;
class QuestInfo;

// One held drop item and how many the player has.
struct GameProb {
    std::shared_ptr<const GameProbsCfg> prob_cfg;
    int count = 0;
};

// One thing the last mission unlocked.
struct UnlockInGame {
    enum class UnlockType : int { Avatar = 0, Weapon = 1 };
    UnlockType Type = UnlockType::Avatar;
    std::string Name;
};

class GameData : public engine::Component {
    ENGINE_COMPONENT(GameData, engine::Component)
public:
    // Every UTF-16 code unit XOR-ed with the scramble mask; its own inverse.
    static std::string Encipher(std::string_view text);

    // Text of a data file as stored: scrambled, enciphered, Base64. Unchanged in editor mode;
    // the empty text stays empty.
    static std::string DataEncipher(std::string_view text);
    // The inverse. None when the text is not Base64 or the save key refuses it; callers then
    // treat the file as unreadable. The reason goes to `why` when given, else to the log.
    static std::optional<std::string> DataDecrypt(std::string_view text, std::string* why = nullptr);

    // True when the main save exists and its "Version" is not the game's, or when it cannot be
    // decoded at all (its version is then unknown). False when there is no readable save file.
    static bool CheckSaveDataVersion();

    // The profile ---------------------------------------------------------------------------
    enum class GameSceneState : int { None = 0, Shop = 1, Gaming = 2 };
    using GamePlayType = ::GamePlayType;
    // Local date and time in whole seconds, no time zone.
    using DateTime = engine::WallClock::Date;

    static GameData* Instance() { return instance; }
    // Creates the persistent profile from its template and builds it, when there is none yet.
    // Every scene calls it right after GameConfig::CheckGameConfig.
    static void CheckGameData();
    // Builds the profile: default records from the tables, the main save over them, unlocks by day.
    void Init();

    const std::string& UserId() const { return user_id; }
    static DateTime GetCurDateTime();
    // Sends one statistics event; nothing waits for the answer.
    void UploadStatistics(const std::string& action_id, const nlohmann::json& action_data);
    // Marks an enemy kind of the loading-screen list as met.
    void CheckEnemyFirstShow(const std::string& enemy_name);
    bool IsHighEffect() const { return true; }

    // The main save: written whole from the profile, read once while the profile is built.
    void SaveData();
    // An earned crystal pack: the crystals, its statistics event, a save.
    void CreditIapPack(IapCenter::IapIdName id, int crystals);
    // False when there was no usable save (the profile then starts new). A save that exists but
    // cannot be read or decoded is moved aside first, so nothing the player owns is written over.
    bool LoadData();
    // A save of another game version: copy every table afresh, reload, save.
    void OnGameDataVersionDifferent();
    // Save folder + MD5 of the save name + ".bytes".
    static std::string MainSavePath();

    // Records by name or type; none when there is no such record.
    WeaponData* GetWeaponData(const std::string& name);
    AvatarData* GetAvatarData(AvatarType type);
    SkillData*  GetSkillData(const std::string& name);

    void Awake() override;
    void OnDestroy() override;
    // Leaving for the background and coming back: a long absence returns to the cover.
    void OnApplicationPause(bool pause) override;

    // What the front end does on coming back after a long absence (sound back up, the loading
    // screen released) before the profile returns to the cover. The front end installs it; the
    // profile knows nothing of screens or sound.
    using LongAbsenceHook = std::function<void()>;
    static void SetLongAbsenceHook(LongAbsenceHook hook);

    // Sees every statistics event as the envelope it is sent as (tests).
    using StatisticsObserver = std::function<void(const std::string& action_id, const std::string& envelope)>;
    static void SetStatisticsObserver(StatisticsObserver observer);
    // Sees every main save written (tests).
    using SaveObserver = std::function<void()>;
    static void SetSaveObserver(SaveObserver observer);

    // Fields, as the profile declares them.
    DateTime    last_checked_date_now{};
    DateTime    next_cd_date{};
    std::string cur_save_date;
    std::string save_date;
    int         daily_mission_count = 0;
    int         lottery_reset_count = 0;
    int         lottery_count = 0;
    bool        daily_mode_enable = false;
    bool        is_crazy_daily = false;
    GameDataInt total_cash{0};
    GameDataInt total_crystal{0};
    GameDataInt total_voucher{0};
    int         tapjoyPoints = 0;
    int         day_level = 0;
    AvatarType  cur_avatar = AvatarType::None;
    OrderedMap<std::string, std::unique_ptr<WeaponData>> WeaponData_Set;
    OrderedMap<AvatarType, std::unique_ptr<AvatarData>>  AvatarData_Set;
    OrderedMap<std::string, GameProb> GameStoryProbs_Set;
    OrderedMap<std::string, GameProb> WeaponFragmentProbs_Set;
    OrderedMap<std::string, GameProb> WeaponIntensifierProbs_Set;
    OrderedMap<std::string, int>      Enemy_Loading_Set;   // 0 not met yet, 1 met
    GameSceneState scene_state = GameSceneState::None;
    std::string    loading_to_scene = "test_new1";
    std::shared_ptr<QuestInfo> cur_quest_info;
    std::function<void()> reset_nist_time_error;
    std::function<void()> reset_nist_time_finish;
    float       sensitivity_ratio = 0.4f;
    bool        is_enter_tutorial = true;
    bool        show_ui_tutorial = true;
    bool        show_ui_tutorial_weapon = true;
    bool        is_daily_cd_crystal = false;
    std::string user_id;
    std::string NickName;
    int         FightStrength = 0;
    std::string game_version = "1.0";
    int         enter_shop_count = 0;
    std::string timeserver_url;
    std::string statistics_url;
    std::string redeem_get_url;
    std::string redeem_accept_url;
    float       redeem_change_ratio = 0.2f;
    DateTime    finally_save_date{};
    std::vector<UnlockInGame> UnlockList;
    OrderedMap<std::string, std::unique_ptr<SkillData>> Skill_Avatar_Set;
    bool         showUpdatePoster = false;
    GamePlayType cur_game_type = GamePlayType::Normal;
    CoopBossType cur_coop_boss = CoopBossType::E_NONE;
    std::vector<std::string> lottery_seat_state;

    GameData();

private:
    struct MainSave;

    // The whole main save as text, from the profile as it is now.
    std::string BuildSaveText();
    // Reads every entry the profile takes from a loaded document; false with the reason when a
    // required entry is missing or not a number. Nothing is changed until all of it has read.
    bool ReadMainSave(const Configure& doc, MainSave& out, std::string& error) const;
    void ApplyMainSave(const MainSave& save);
    // Keeps an unusable main save under a new name before a new profile is written.
    void SetAsideUnusableSave(const std::string& path, const std::string& reason);

    // "YYYY-MM-DD hh:mm:ss", as the save and the logs show a date.
    static std::string FormatDateTime(const DateTime& t);

    static GameData* instance;
    // Set when an unusable save could not be moved aside: saving would write over it.
    bool save_blocked_ = false;

    // Purchases and upgrades -----------------------------------------------------------------
    // Held fragments and story items, and the weapon lists the shops show. The purchases
    // themselves are operations of the weapon, avatar and skill records.
public:
    // The held fragments of a weapon, in the order the profile holds them.
    std::vector<GameProb> GetWeaponFragmentProbs(const std::string& weapon_name) const;
    // One row per configured fragment of the weapon, in table order; 0 for a part not held.
    std::vector<WeaponFragmentList> GetWeaponFragmentProbsState(const std::string& weapon_name) const;
    // The held count of each part; none for a weapon that has no parts (or claims more than six).
    std::optional<std::vector<int>> GetWeaponFragmentProbsCountOrder(const std::string& weapon_name) const;
    // Whether every part of a Locked weapon is held.
    bool CheckFragmentProbCombine(const std::string& weapon_name) const;
    // A complete set of fragments becomes the weapon (Owned). No event, no save.
    bool WeaponCombine(const std::string& weapon_name);
    // Uses up the story items of a level once their weight reaches 10.
    bool CheckStoryProbCombine(int level);
    std::vector<WeaponData*> GetOwnerWeapons();
    std::vector<WeaponData*> GetCouldIntensifierWeapons();
    // Draws one of the records by intensifier weight and logs it; hands nothing out.
    void DropIntensifierRandom(const std::vector<WeaponData*>& weapons);
    // Every record that is not a secondary weapon, whatever its state.
    std::vector<WeaponData*> GetPrimaryWeapons();
    std::vector<WeaponData*> GetSecondaryWeaponsFor(AvatarType avatar);

    // The total a currency kind is paid from; none for a kind that is no currency.
    GameDataInt*       GetCurrencyTotal(GameCurrencyType type);
    const GameDataInt* GetCurrencyTotal(GameCurrencyType type) const;
    // Removes every held fragment that belongs to the weapon.
    void RemoveWeaponFragmentProbs(const std::string& weapon_name);

    // Server date and daily missions ---------------------------------------------------------
    // Daily missions and the lottery's allowances count per day of the game service's calendar.
    // Daily mode is on only after a successful server-date fetch; the daily save holds the
    // day's counters under the date key they belong to.
public:
    enum class DailyMissionStatus : int { Disenable = 0, Free = 1, CrystalEnable = 2, CrystalDisenable = 3 };
    // The price of an offer that is not available now.
    static constexpr int DAILY_PRICE_UNAVAILABLE = 99999;

    // Fetches the server date from `timeserver_url`. The calling screen starts the task, shows
    // its busy indicator and sets `reset_nist_time_finish` / `reset_nist_time_error`.
    engine::Task ResetCurServerTime();
    // The same task started on the profile itself.
    void ResetCurNistTime();
    // What the task does with the answer: the server's date and time, or none when the fetch
    // failed. Turns daily mode on or off, loads or starts the daily save, calls back.
    void ApplyServerDate(const std::optional<DateTime>& server_now);

    // The daily save: section "Save" with the date key and the three counters.
    void SaveDailyData();
    // False when there is no daily save yet. A new day resets the counters and rewrites it.
    bool LoadDailyData();
    // Save folder + MD5 of the daily save name + ".bytes".
    static std::string DailySavePath();
    // Year, month and day as YYYYMMDD.
    static std::string DailyDateKey(const DateTime& date);

    DailyMissionStatus EnableDailyMission() const;
    // Crystals; DAILY_PRICE_UNAVAILABLE when no daily mission can be played now.
    int  GetDailyMissionPrice(bool is_hard) const;
    bool EnableEnterDailyMission() const;
    // Crystals to skip the wait until the next daily mission.
    int  GetDailyCDPrice() const;
    // Buys off the wait: charges, sends its event, does not save.
    bool ResetDailyCD();

    // Missions, rewards and exchange ---------------------------------------------------------
    // The mission map's list of the day, the chosen mission, what each kind of day pays, and
    // the exchange of crystals into the other currencies.
public:
    // Appends the day's side (or main) mission and a daily mission.
    void SetMapMissionList(std::vector<QuestInfo>& list);
    // Makes the mission current and, for a daily mission, charges its entry and writes the daily
    // save. A daily mission that cannot be entered now (daily mode off, none left today, or
    // crystals short of the price) is refused: false, and nothing changes.
    bool MapSceneQuestInfoWrite(const QuestInfo& info);

    // The standard reward of one enemy on the current day, and that times the day's count.
    float GetSideEnemyStandardReward() const;
    float GetSideEnemyStandardRewardTotal() const;
    // By day type only; the mission kind is not used. crazy_daily: 2 hard, 1 easy,
    // 0 `is_crazy_daily`; any other value pays nothing for a daily mission.
    int GetMissionRewardCash(MissionType mission_type, MissionDayType mission_day_type, int crazy_daily) const;
    int GetMissionRewardCrystal(MissionType mission_type, MissionDayType mission_day_type) const;
    int GetMissionRewardVoucher(MissionType mission_type, MissionDayType mission_day_type, int crazy_daily) const;

    // Takes src_count of one currency and gives des_count of another; does not save. Refused
    // (false, nothing changes) when the source total is short of src_count or either kind is
    // no currency.
    bool OnExchgCurrcy(GameCurrencyType src_type, GameCurrencyType des_type, int src_count, int des_count);

private:
    // Whether a daily reward is the hard one; none for a crazy_daily that names no difficulty.
    std::optional<bool> DailyRewardIsHard(int crazy_daily) const;
};
