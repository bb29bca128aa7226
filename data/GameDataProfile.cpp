// The profile's life: creation, the default records, unlocks by day, statistics and the
// pause and resume rule.
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "scene/QuestInfo.h"
#include "services/DevicePlugin.h"
#include "services/GameServiceRequests.h"
#include "services/IapCenter.h"
#include "services/PushNotification.h"

// Creates the one profile object, fills it and reacts to purchases, pauses and resumes.
// CheckGameData builds the object once the tables are loaded, and Init then sets defaults from the
// tables, lays the save over them and applies the unlocks of the day. That order matters, because
// saved rows are taken only for records that already exist. Statistics go through UploadStatistics
// to an optional observer and to the service, and the observer and absence hook are shared by the
// whole process, outside any profile.
GameData* GameData::instance = nullptr;

ENGINE_DEFINE_COMPONENT(GameData) {}

namespace {

// A static inside a function is built on first use, so an observer can be set before a profile
// exists.
GameData::StatisticsObserver& Observer() {
    static GameData::StatisticsObserver observer;
    return observer;
}

GameData::LongAbsenceHook& AbsenceHook() {
    static GameData::LongAbsenceHook hook;
    return hook;
}

// A long absence sends the player back to the cover.
constexpr std::int64_t kLongAbsenceSeconds = 120 * 60;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as months of the year before, so a year runs from March and its
    // leap day comes last. 1970-01-01 thus becomes year 1969.
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are shifted first: year -1 gives (-1
    // - 399) / 400 = -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // (153 * m + 2) / 5 counts the days before a month numbered from March: 0 for March, 31 for
    // April and 306 for January.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The last number moves day 0 to 1970-01-01. For that date the era is 4, giving 584388, and
    // the day within the era is 135080; their sum is exactly 719468.
    return era * 146097 + doe - 719468;
}

// The local date and time as a count of seconds, as the device shows it (no time zone).
std::int64_t LocalSeconds(const GameData::DateTime& t) {
    // Only differences between two such values mean anything. A change of the device's time zone
    // or summer time between the readings shows up in the difference.
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

std::string FormatSpan(std::int64_t seconds) {
    char text[48];
    // Hours are not wrapped into days: 7325 seconds prints as 2:02:05 and 90000 as 25:00:00.
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

} // namespace

// These defaults hold for a new profile. ApplyMainSave replaces them with the addresses found in
// the save.
GameData::GameData()
    : timeserver_url(GameServiceRequests::DefaultTimeserverUrl()),
      statistics_url(GameServiceRequests::DefaultStatisticsUrl()),
      redeem_get_url(GameServiceRequests::DefaultRedeemGetUrl()),
      redeem_accept_url(GameServiceRequests::DefaultRedeemAcceptUrl()) {}

void GameData::Awake() {
    instance = this;
    if (engine::World* world = engine::World::Current()) world->DontDestroyOnLoad(game_object);
    // Gives the first resume a time to measure from, even if nothing has been saved yet.
    finally_save_date = GetCurDateTime();
    // The callback looks the profile up when a purchase arrives instead of capturing this one,
    // because it can outlive the object.
    IapCenter::SetCrediting([](IapCenter::IapIdName id, int crystals) {
        if (GameData* profile = Instance()) profile->CreditIapPack(id, crystals);
        else engine::Log::Error("IapCenter: no profile to credit ", crystals, " crystals to");
    });
}

void GameData::CreditIapPack(IapCenter::IapIdName id, int crystals) {
    total_crystal = total_crystal + crystals;
    UploadStatistics("IAP_Buy_" + IapCenter::IdName(id), {{"zCrystalNum", crystals}});
    // Saved at once, after the total has changed, so that the written save already holds the
    // purchased crystals.
    SaveData();
}

void GameData::OnDestroy() {
    // If another profile has taken over the pointer in the meantime, it is left alone.
    if (instance == this) instance = nullptr;
}

void GameData::CheckGameData() {
    // Calling this again is harmless, as an object with this name ends the call here.
    if (engine::GameObject::Find("GameData")) return;
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg || !cfg->Load_finished) {
        // A profile built from partial tables would drop every record they lack at its next save.
        engine::Log::Error("CheckGameData: the tables are not loaded; the profile is not built");
        return;
    }
    engine::World* world = engine::World::Current();
    if (!world) {
        engine::Log::Error("CheckGameData: no world to create the profile in");
        return;
    }
    engine::GameObject* object = world->Instantiate("GameData");
    if (!object || !object->GetComponent<GameData>()) {
        engine::Log::Warning("CheckGameData: the template GameData is missing; making the profile directly");
        // A template that lacks the component is destroyed before the replacement is made, so two
        // objects are not left behind.
        if (object) world->DestroyImmediate(object);
        object = world->CreateObject("GameData");
        object->AddComponent<GameData>();
    }
    // The lookup at the top goes by this name, so it is set whatever name the object was created
    // with.
    object->name = "GameData";
    if (GameData* profile = object->GetComponent<GameData>()) profile->Init();
}

void GameData::Init() {
    GameConfig* cfg = GameConfig::Instance();
    if (!cfg) {
        engine::Log::Error("GameData.Init: the configuration does not exist; the profile stays empty");
        return;
    }
    if (!cfg->Load_finished) {
        engine::Log::Error("GameData.Init: the tables are incomplete; the profile is not built");
        return;
    }
    // Defaults come first because LoadData changes nothing when it fails, and what is set here
    // then is the new profile.
    daily_mission_count = 0;
    day_level = 1;
    total_cash = GameDataInt(0);
    total_crystal = GameDataInt(0);
    total_voucher = GameDataInt(0);
    cur_avatar = AvatarType::Human;

    AvatarData_Set.Clear();
    for (const auto& [type, row] : cfg->AvatarConfig_Set) {
        auto avatar = std::make_unique<AvatarData>();
        avatar->show_name = row->show_name;
        avatar->avatar_name = row->avatar_name;
        avatar->avatar_type = row->avatar_type;
        avatar->config = row;
        avatar->level = 1;
        avatar->cur_exp = GameDataInt(0);
        avatar->exist_state = row->exist_state;
        avatar->primary_equipment = "MP5";
        // Two slots: the table's first skill and "null" for an empty second one. ApplyMainSave
        // writes to both by index.
        avatar->skill_list = {row->first_skill, "null"};
        AvatarData_Set.Set(type, std::move(avatar));
    }

    Skill_Avatar_Set.Clear();
    for (const auto& [name, row] : cfg->Skill_Avatar_Set) {
        auto skill = std::make_unique<SkillData>();
        skill->skill_name = row->skill_name;
        skill->config = row;
        skill->level = 1;
        skill->exist_state = row->exist_state;
        skill->ResetData();
        Skill_Avatar_Set.Set(name, std::move(skill));
    }

    WeaponData_Set.Clear();
    for (const auto& [name, row] : cfg->WeaponConfig_Set) {
        WeaponData_Set.Set(name, WeaponData::CreateDefault(row));
    }

    Enemy_Loading_Set.Clear();
    // The key is the table's value, the enemy's name, and 0 means not yet seen.
    for (const auto& [key, enemy_name] : cfg->Enemy_Loading_Set) Enemy_Loading_Set.Set(enemy_name, 0);

    lottery_seat_state.assign(GameDefine::LOTTERY_SEAT_COUNT, "null");
    cur_quest_info = std::make_shared<QuestInfo>();
    cur_quest_info->mission_type = MissionType::Cleaner;
    // While this is true, OnApplicationPause does nothing beyond its log line.
    is_enter_tutorial = true;
    // Set before loading, so a new profile matches the current version and skips the version step
    // below. A loaded save overwrites it with its own.
    game_version = GameDefine::GAME_VER;
    // Not part of the save; it is asked of the device at each Init, and the first statistics call
    // below needs it.
    user_id = DevicePlugin::GetUUID();

    if (!LoadData()) {
        // A new profile. (The larger look sensitivity is for tall iPhone screens, which this
        // platform never is.)
        SaveData();
        UploadStatistics("FirstTime", nlohmann::json::object());
        showUpdatePoster = true;
    }

    engine::Log::Info("game_version:", game_version);
    if (game_version != GameDefine::GAME_VER) {
        // Changed before the call, because OnGameDataVersionDifferent ends by saving and that save
        // must carry the new version.
        game_version = GameDefine::GAME_VER;
        OnGameDataVersionDifferent();
        showUpdatePoster = true;
    }

    for (auto& [name, weapon] : WeaponData_Set) {
        // The unlock day must have passed: at day_level 5 a weapon with unlock_day 4 opens and one
        // with 5 stays locked. A negative day never opens a weapon here.
        const int unlock_day = weapon->config->unlock_day;
        if (weapon->exist_state == WeaponExistState::Locked && unlock_day >= 0 && unlock_day < day_level)
            weapon->Unlock();
        // Runs for unlocked and locked weapons alike, and only after the saved levels are in
        // place.
        weapon->ResetData();
    }
    // Avatars have no lower bound: an unlock day of -1 unlocks on day 1.
    for (auto& [type, avatar] : AvatarData_Set) {
        if (avatar->exist_state == AvatarExistState::Locked && avatar->config->unlockDay < day_level)
            avatar->Unlock();
        avatar->ResetData();
    }
}

GameData::DateTime GameData::GetCurDateTime() { return engine::WallClock::LocalNow(); }

void GameData::SetStatisticsObserver(StatisticsObserver observer) { Observer() = std::move(observer); }

void GameData::UploadStatistics(const std::string& action_id, const nlohmann::json& action_data) {
    // The observer is told even when there is no address and nothing is sent.
    if (Observer()) Observer()(action_id, GameServiceRequests::BuildStatisticsEnvelope(action_id, action_data, user_id));
    if (statistics_url.empty()) {
        engine::Log::Warning("UploadStatistics: no statistics address; ", action_id, " not sent");
        return;
    }
    GameServiceRequests::SendStatistics(statistics_url, action_id, action_data, user_id);
}

void GameData::CheckEnemyFirstShow(const std::string& enemy_name) {
    // Names that have no entry are ignored, not added.
    int* seen = Enemy_Loading_Set.Find(enemy_name);
    if (seen && *seen != 1) *seen = 1;
}

// The record still belongs to the set; null means there is no weapon of that name.
WeaponData* GameData::GetWeaponData(const std::string& name) {
    auto* found = WeaponData_Set.Find(name);
    return found ? found->get() : nullptr;
}

AvatarData* GameData::GetAvatarData(AvatarType type) {
    auto* found = AvatarData_Set.Find(type);
    return found ? found->get() : nullptr;
}

SkillData* GameData::GetSkillData(const std::string& name) {
    auto* found = Skill_Avatar_Set.Find(name);
    return found ? found->get() : nullptr;
}

void GameData::SetLongAbsenceHook(LongAbsenceHook hook) { AbsenceHook() = std::move(hook); }

void GameData::OnApplicationPause(bool pause) {
    engine::Log::Info("OnApplicationPause:", pause ? "True" : "False");
    if (is_enter_tutorial) return;
    const DateTime now = GetCurDateTime();
    if (pause) {
        // Kept in memory only. BuildSaveText moves the same time forward, so a resume measures
        // from whichever came last.
        finally_save_date = now;
        UploadStatistics("Logout", nlohmann::json{{"count", 1}});
        return;
    }
    // Absolute, so a clock set back counts as a long absence too.
    const std::int64_t span = std::llabs(LocalSeconds(now) - LocalSeconds(finally_save_date));
    engine::Log::Info("cur_date_tem:", FormatDateTime(now), " finally_save_date:", FormatDateTime(finally_save_date),
                      " time_tem:", FormatSpan(span));
    // The limit itself counts: 7200 seconds away returns to the cover, 7199 does not.
    if (span >= kLongAbsenceSeconds) {
        engine::Log::Info("Long time no see.");
        if (const LongAbsenceHook& hook = AbsenceHook()) hook();
        // A time scale lowered before the pause would otherwise still apply when the cover loads.
        engine::Time::SetTimeScale(1.0f);
        if (engine::World* world = engine::World::Current()) world->LoadScene(SceneName::GAME_COVER);
    }
    PushNotification::ReSetNotifications();
}
