// The server date, the daily save and the daily-mission prices. The day is the game service's,
// never the device's: a player cannot buy more daily missions by setting the clock forward.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "data/Configure.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "data/Utils.h"
#include "engine/core/Log.h"
#include "services/GameServiceRequests.h"
#include "services/MD5Sample.h"

namespace {

// SaveDailyData and LoadDailyData share these names, so renaming one orphans the entry in daily
// saves already on disk. Without the mission count the file counts as unusable, without the date
// it belongs to no day, and without a lottery count the profile keeps its own value.
constexpr const char* kSection = "Save";
constexpr const char* kKeyDate = "SavDate";
constexpr const char* kKeyDailyMissions = "DailyMissionCount";
constexpr const char* kKeyLotteryResets = "LotteryResetCount";
constexpr const char* kKeyLotteryDraws = "LotteryCount";

// 00:00:00 of the calendar day after `date`.
GameData::DateTime NextMidnight(const GameData::DateTime& date) {
    // The day may overshoot the month here and is carried below. 31 December 2023 becomes day 32,
    // which exceeds 31, so day 1 of month 13, which rolls over to 1 January 2024.
    GameData::DateTime next{date.year, date.month, date.day + 1, 0, 0, 0};
    if (next.day > engine::WallClock::DaysInMonth(next.year, next.month)) {
        next.day = 1;
        if (++next.month > 12) {
            next.month = 1;
            ++next.year;
        }
    }
    return next;
}

// Hours are not wrapped at a day: 3725 gives 01:02:05 and 86400 gives 24:00:00.
std::string FormatSpan(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The whole text must be one decimal int. "12" gives 12, while "12x", " 12", an empty text and a
// number too large for int give none. A minus sign is accepted, so the result can be negative.
std::optional<int> ParseCount(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    int value = 0;
    auto result = std::from_chars(text->data(), text->data() + text->size(), value);
    if (result.ec != std::errc() || result.ptr != text->data() + text->size()) return std::nullopt;
    return value;
}

// The lower limit is inside the range and the upper one outside. Daily mode is not looked at here,
// so callers test it themselves.
bool InCrystalRange(int daily_mission_count) {
    return daily_mission_count >= GameDefine::DAILY_MISSION_FREE_LIMIT &&
           daily_mission_count < GameDefine::DAILY_MISSION_COUNT_LIMIT;
}

} // namespace

// Server date -------------------------------------------------------------------------------

engine::Task GameData::ResetCurServerTime() {
    // The callback writes to this local through a reference. It stays alive in the coroutine's
    // frame while the request is awaited, and stays empty when the reply reports failure.
    std::optional<DateTime> server_now;
    engine::Task request = GameServiceRequests::RequestServerDate(timeserver_url, [&server_now](const ServerDateReply& reply) {
        if (reply.success) server_now = reply.date;
    });
    co_await request;
    ApplyServerDate(server_now);
}

void GameData::ResetCurNistTime() {
    engine::Log::Info("ResetCurNistTime...");
    StartCoroutine(ResetCurServerTime());
}

void GameData::ApplyServerDate(const std::optional<DateTime>& server_now) {
    if (!server_now) {
        engine::Log::Warning("ResetCurServerTime: no usable server date; daily missions stay off");
        // Only the mode is switched off. The dates, the date key and the counters keep what the
        // last successful fetch left in them.
        daily_mode_enable = false;
        if (reset_nist_time_error) reset_nist_time_error();
        return;
    }

    last_checked_date_now = *server_now;
    next_cd_date = NextMidnight(last_checked_date_now);
    // Seconds left in the server's day, from 86400 at 00:00:00 down to 1 at 23:59:59. At 22:30:00
    // it is 86400 - 81000 = 5400, logged as 01:30:00.
    const int wait = 86400 - (last_checked_date_now.hour * 3600 + last_checked_date_now.minute * 60 +
                              last_checked_date_now.second);
    engine::Log::Info("last_checked_date_now:", FormatDateTime(last_checked_date_now));
    engine::Log::Info("next_cd_date:", FormatDateTime(next_cd_date));
    engine::Log::Info("cd:", FormatSpan(wait), " totalSec:", wait);

    // The key has to be set before the load, which compares the file's date with it, and before
    // the save, which writes it.
    cur_save_date = DailyDateKey(last_checked_date_now);
    daily_mode_enable = true;
    if (!LoadDailyData()) SaveDailyData();
    // Called last, so the screen's handler already sees daily mode on and the counters of the
    // current day.
    if (reset_nist_time_finish) reset_nist_time_finish();
}

// Daily save ----------------------------------------------------------------------------------

std::string GameData::DailySavePath() {
    return Utils::SavePath() + MD5Sample::GetMd5String(GameDefine::GAME_SAVE_DAILY_FILE) + ".bytes";
}

std::string GameData::DailyDateKey(const DateTime& date) {
    // Zero-padded: without it 1 November and 11 January ran together into the same key.
    char text[24];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

void GameData::SaveDailyData() {
    Configure doc;
    doc.AddSection(kSection);
    // The date written is the current server day's key, not `save_date`, so the counters must
    // already belong to that day when this runs.
    doc.AddValueSingle(kSection, kKeyDate, cur_save_date);
    doc.AddValueSingle(kSection, kKeyDailyMissions, std::to_string(daily_mission_count));
    doc.AddValueSingle(kSection, kKeyLotteryResets, std::to_string(lottery_reset_count));
    doc.AddValueSingle(kSection, kKeyLotteryDraws, std::to_string(lottery_count));
    Utils::FileWriteString(DailySavePath(), DataEncipher(doc.Save()));
}

bool GameData::LoadDailyData() {
    const std::string path = DailySavePath();
    std::string stored;
    if (!Utils::FileReadString(path, stored)) return false;

    // Read everything first, so a broken file changes no counter.
    std::optional<std::string> file_date;
    std::optional<int> missions, resets, draws;
    bool usable = false;
    if (auto text = DataDecrypt(stored)) {
        Configure doc;
        doc.Load(*text);
        file_date = doc.GetSingle(kSection, kKeyDate);
        missions = ParseCount(doc.GetSingle(kSection, kKeyDailyMissions));
        // An absent count passes silently and a malformed one is logged. Both give none, which
        // leaves the profile's count as it is.
        auto optional_count = [&doc](const char* key) -> std::optional<int> {
            auto text = doc.GetSingle(kSection, key);
            if (!text) return std::nullopt;
            auto value = ParseCount(text);
            if (!value) engine::Log::Warning("LoadDailyData: \"", key, "\" is not a number; the count is kept");
            return value;
        };
        resets = optional_count(kKeyLotteryResets);
        draws = optional_count(kKeyLotteryDraws);
        usable = missions.has_value();
    }

    if (usable) {
        // `save_date` takes the file's day even when that day is over, because the counters copied
        // next belong to it. The reset below then moves both to the current day.
        save_date = file_date.value_or("");
        daily_mission_count = *missions;
        if (resets) lottery_reset_count = *resets;
        if (draws) lottery_count = *draws;
        // A missing date belongs to no day, not even to an empty key.
        if (file_date && *file_date == cur_save_date) return true;
    } else {
        // The counters the profile holds stand in for the file; they still reset below when they
        // belong to another day.
        engine::Log::Error("LoadDailyData: the daily save cannot be read; it is written anew from the profile");
        // Equal keys mean the profile's counters are already the current day's, so they can
        // replace the broken file without handing back used missions.
        if (save_date == cur_save_date) {
            SaveDailyData();
            return true;
        }
    }

    engine::Log::Info("Reset DailyMissionCount!");
    // Reached whenever the stored day differs from the current key, earlier or later. With a file
    // of 20240304 and a key of 20240305, a count of 3 goes back to 0 and the file is rewritten
    // under the new key.
    save_date = cur_save_date;
    daily_mission_count = 0;
    lottery_reset_count = 0;
    lottery_count = 0;
    // This flag is not part of the daily save; it is cleared here along with the day's counters.
    is_daily_cd_crystal = false;
    SaveDailyData();
    return true;
}

// Daily missions ------------------------------------------------------------------------------

GameData::DailyMissionStatus GameData::EnableDailyMission() const {
    if (!daily_mode_enable) return DailyMissionStatus::Disenable;
    // The limits are tested in ascending order, and a count equal to a limit already falls into
    // the next status.
    if (daily_mission_count < GameDefine::DAILY_MISSION_FREE_LIMIT) return DailyMissionStatus::Free;
    if (daily_mission_count < GameDefine::DAILY_MISSION_COUNT_LIMIT) return DailyMissionStatus::CrystalEnable;
    return DailyMissionStatus::CrystalDisenable;
}

int GameData::GetDailyMissionPrice(bool is_hard) const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) {
        engine::Log::Error("GetDailyMissionPrice: no configuration");
        return DAILY_PRICE_UNAVAILABLE;
    }
    // The free status has configured prices of its own, and the paid range below uses the second
    // pair.
    if (EnableDailyMission() == DailyMissionStatus::Free) return is_hard ? cfg->daily_price_hard1 : cfg->daily_price_easy1;
    if (daily_mode_enable && InCrystalRange(daily_mission_count))
        return is_hard ? cfg->daily_price_hard2 : cfg->daily_price_easy2;
    return DAILY_PRICE_UNAVAILABLE;
}

bool GameData::EnableEnterDailyMission() const {
    // The price depends on `is_crazy_daily`, so that flag must hold the chosen difficulty before
    // this is asked. The price is compared for free missions too.
    return daily_mode_enable && daily_mission_count < GameDefine::DAILY_MISSION_COUNT_LIMIT &&
           total_crystal >= GetDailyMissionPrice(is_crazy_daily);
}

int GameData::GetDailyCDPrice() const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) {
        engine::Log::Error("GetDailyCDPrice: no configuration");
        return DAILY_PRICE_UNAVAILABLE;
    }
    return daily_mode_enable && InCrystalRange(daily_mission_count) ? cfg->daily_price_cd : DAILY_PRICE_UNAVAILABLE;
}

bool GameData::ResetDailyCD() {
    // Tested apart from the price: with daily mode off the price is 99999, which a total of 100000
    // crystals would cover.
    if (!daily_mode_enable || !InCrystalRange(daily_mission_count)) return false;
    const int price = GetDailyCDPrice();
    if (!(total_crystal >= price)) return false;
    UploadStatistics("zCrystal_SpeedUp", nlohmann::json{{"zCrystalNum", price}});
    // The check above keeps the total from going below zero: 50 crystals at a price of 20 leave
    // 30. The mission count is untouched, since only the wait is bought off.
    total_crystal = total_crystal - price;
    is_daily_cd_crystal = true;
    return true;
}
