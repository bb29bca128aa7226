// The mission map's list of the day, the chosen mission, mission rewards by day type, and the
// exchange of crystals into cash or vouchers.
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/CrystalExchangeCash.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/LevelCurve.h"
#include "data/ShopCurrency.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "scene/QuestInfo.h"

namespace {

// Fills the mission map, stores the mission the player picks, works out its reward and trades one
// currency for another. SetMapMissionList offers a list, and MapSceneQuestInfoWrite takes one
// entry into cur_quest_info and loading_to_scene, charging crystals when it is a daily mission.
// Side and daily cash both start from one enemy reward curve at day_level, which the ratios in
// GameConfig then scale. ForShortfall works out how many crystals a missing amount costs, and
// OnExchgCurrcy moves the amounts between the totals that GetCurrencyTotal points to.
const char* DayTypeName(MissionDayType type) {
    switch (type) {
    case MissionDayType::None: return "None";
    case MissionDayType::Main: return "Main";
    case MissionDayType::Side: return "Side";
    case MissionDayType::Daily: return "Daily";
    case MissionDayType::Tutorial: return "Tutorial";
    }
    return "Unknown";
}

const char* MissionTypeName(MissionType type) {
    switch (type) {
    case MissionType::None: return "None";
    case MissionType::Cleaner: return "Cleaner";
    case MissionType::Time_ALive: return "Time_ALive";
    case MissionType::Npc_Resources: return "Npc_Resources";
    case MissionType::Npc_Convoy: return "Npc_Convoy";
    case MissionType::Boss: return "Boss";
    case MissionType::Coop: return "Coop";
    case MissionType::Tutorial: return "Tutorial";
    case MissionType::MainMission: return "MainMission";
    }
    return "Unknown";
}

} // namespace

using level_curve::Truncate;

// Mission list ---------------------------------------------------------------------------------

void GameData::SetMapMissionList(std::vector<QuestInfo>& list) {
    // Entries are appended and the caller's list is not cleared first. With a configuration the
    // daily entry is added even when the side lookup fails; without one nothing is added.
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) {
        engine::Log::Error("SetMapMissionList: no configuration; the map stays empty");
        return;
    }

    const int d = day_level;
    // The spare side missions repeat in a cycle once the side list runs out.
    const bool from_spare = static_cast<long long>(cfg->Side_Quest_Order.size()) < d;
    const auto& source = from_spare ? cfg->Side_Quest_Order_Spare : cfg->Side_Quest_Order;
    // Keys count from 1, so the day is shifted down, wrapped and shifted up again. With 7 side
    // rows and 4 spare rows, day 7 reads side key 7, while day 10 reads spare key (10 - 1) % 4 + 1
    // = 2. The empty check keeps the modulo from dividing by zero.
    const int key = from_spare && !source.empty() ? (d - 1) % static_cast<int>(source.size()) + 1 : d;
    if (const ConfigRow<QuestInfo>* row = source.Find(key)) {
        // This is a copy, so writing the comment into it leaves the table row as it was.
        QuestInfo side = **row;
        side.SetQuestComment();
        // A side row of type MainMission stands for the main quest under the same key, which
        // replaces it here. If that main row is missing, the side copy stays and is still listed.
        if (side.mission_type == MissionType::MainMission) {
            if (const ConfigRow<QuestInfo>* main = cfg->Main_Quest_Order.Find(key))
                side = **main;
            else
                engine::Log::Error("SetMapMissionList: no main mission for key ", key);
        }
        list.push_back(std::move(side));
    } else {
        engine::Log::Error("SetMapMissionList: no ", from_spare ? "spare side" : "side", " mission for day ", d,
                           " (key ", key, ")");
    }

    static constexpr std::array<const char*, 3> kDailyScenes = {SceneName::MISSION_CHURCH, SceneName::MISSION_DEPOT,
                                                                SceneName::MISSION_JUNKYARD};
    QuestInfo daily;
    daily.mission_type = MissionType::Cleaner;
    daily.mission_day_type = MissionDayType::Daily;
    daily.SetQuestComment();
    // The upper bound comes from the array, so the draw follows the list of scenes when it
    // changes.
    daily.scene_name = kDailyScenes[engine::Random::Range(0, static_cast<int>(kDailyScenes.size()))];
    list.push_back(std::move(daily));
}

// Refusal comes before any change: on false, cur_quest_info, loading_to_scene, the crystals and
// the daily counter are all as they were. Missions that are not daily are accepted without a check
// or a charge.
bool GameData::MapSceneQuestInfoWrite(const QuestInfo& info) {
    engine::Log::Info("info:", DayTypeName(info.mission_day_type), " ff:", MissionTypeName(info.mission_type));
    const bool daily = info.mission_day_type == MissionDayType::Daily;
    int price = 0;
    if (daily) {
        // Checked here too, not only by the screen: entering must never take more than is held
        // or charge the price that stands for "not available".
        if (!EnableEnterDailyMission()) {
            // This only picks the message. When the mode is on and the count is below the limit,
            // the refusal is put down to crystals.
            if (daily_mode_enable && daily_mission_count < GameDefine::DAILY_MISSION_COUNT_LIMIT)
                engine::Log::Warning("Enter daily mission not enough crystal.");
            else
                engine::Log::Warning("Enter daily mission refused: no daily mission can be played now.");
            return false;
        }
        // Read once, before the counter moves, so the amount reported and the amount charged are
        // the same.
        price = GetDailyMissionPrice(is_crazy_daily);
    }

    // The profile keeps its own copy, so the map's list may be dropped or refilled afterwards.
    cur_quest_info = std::make_shared<QuestInfo>(info);
    loading_to_scene = info.scene_name;
    if (daily) {
        UploadStatistics("zCrystal_DaiLy", nlohmann::json{{"zCrystalNum", price}});
        total_crystal = total_crystal - price;
        ++daily_mission_count;
        // Runs after both the charge and the new count, so the daily data is saved from the
        // updated state.
        SaveDailyData();
    }
    return true;
}

// Rewards --------------------------------------------------------------------------------------

float GameData::GetSideEnemyStandardReward() const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) {
        engine::Log::Error("GetSideEnemyStandardReward: no configuration");
        return 0.0f;
    }
    const StandaryEnemyInfo& e = cfg->Standary_Enemy_Info;
    // The curve is C + A * (day - B)^K. With C = 10, A = 2, B = 1 and K = 2, day 4 gives 10 + 2 *
    // 9 = 28. A day below ParaB with a fractional ParaK makes pow return NaN; that is logged below
    // and still returned.
    const float reward = e.ParaC + e.ParaA * std::pow(static_cast<float>(day_level) - e.ParaB, e.ParaK);
    if (!std::isfinite(reward))
        engine::Log::Error("GetSideEnemyStandardReward: the StandardMonster curve has no value on day ", day_level);
    return reward;
}

float GameData::GetSideEnemyStandardRewardTotal() const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) return 0.0f;
    // The count query logs a level it has no row for.
    const std::optional<float> count = cfg->GetStandaryEnemyCount(day_level);
    return count ? GetSideEnemyStandardReward() * *count : 0.0f;
}

// 0 follows the profile's own is_crazy_daily, while 1 and 2 force the normal or the hard ratio
// whatever the profile says. Any other number gives no value, and both reward methods then pay 0.
std::optional<bool> GameData::DailyRewardIsHard(int crazy_daily) const {
    switch (crazy_daily) {
    case 0: return is_crazy_daily;
    case 1: return false;
    case 2: return true;
    default: return std::nullopt;
    }
}

// The day type picks the source. Main reads the day's difficulty row and Tutorial a fixed
// configured sum; Daily, Side and None scale the enemy total, so 350 with a side_ratio of 2 pays
// 700.
int GameData::GetMissionRewardCash(MissionType mission_type, MissionDayType mission_day_type, int crazy_daily) const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) {
        engine::Log::Error("GetMissionRewardCash: no configuration");
        return 0;
    }
    const MissionFinishRewardInfo& ratios = cfg->Mission_Finish_Reward_Info;
    switch (mission_day_type) {
    case MissionDayType::Main:
        if (const auto* row = cfg->Main_Quest_Difficulty_Set.Find(day_level)) return Truncate((*row)->finish_reward);
        engine::Log::Error("GetMissionRewardCash: no main difficulty row for day ", day_level);
        return 0;
    case MissionDayType::Tutorial: return cfg->init_cash;
    case MissionDayType::Daily: {
        const std::optional<bool> hard = DailyRewardIsHard(crazy_daily);
        if (!hard) return 0;
        return Truncate(GetSideEnemyStandardRewardTotal() * (*hard ? ratios.daily_ratio_b : ratios.daily_ratio_a));
    }
    case MissionDayType::Side:
    case MissionDayType::None: return Truncate(GetSideEnemyStandardRewardTotal() * ratios.side_ratio);
    }
    // Reached only by a value that none of the cases names.
    return 0;
}

// Neither day_level nor the enemy curve plays a part here: main missions give one crystal, the
// tutorial gives the configured amount, and the rest give none.
int GameData::GetMissionRewardCrystal(MissionType mission_type, MissionDayType mission_day_type) const {
    switch (mission_day_type) {
    case MissionDayType::Main: return 1;
    case MissionDayType::Tutorial: {
        const GameConfig* cfg = GameConfig::Instance();
        return cfg ? cfg->init_crystal : 0;
    }
    default: return 0;
    }
}

int GameData::GetMissionRewardVoucher(MissionType mission_type, MissionDayType mission_day_type,
                                      int crazy_daily) const {
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) {
        engine::Log::Error("GetMissionRewardVoucher: no configuration");
        return 0;
    }
    const MissionFinishRewardInfo& ratios = cfg->Mission_Finish_Reward_Info;
    switch (mission_day_type) {
    case MissionDayType::Main: return 0;
    case MissionDayType::Tutorial: return cfg->init_voucher;
    case MissionDayType::Daily: {
        const std::optional<bool> hard = DailyRewardIsHard(crazy_daily);
        if (!hard) return 0;
        // Unlike the cash reward, this does not grow with the day. A base of 2 with a ratio of 1
        // for normal and 2 for hard gives 2 or 4 vouchers.
        return Truncate(ratios.daily_ratio_voucher_base *
                        (*hard ? ratios.daily_ratio_voucher_b : ratios.daily_ratio_voucher_a));
    }
    case MissionDayType::Side:
    case MissionDayType::None: return 1;
    }
    return 0;
}

// Currency exchange ----------------------------------------------------------------------------

bool GameData::OnExchgCurrcy(GameCurrencyType src_type, GameCurrencyType des_type, int src_count, int des_count) {
    using shop_currency::CurrencyName;
    // Both pointers lead straight to the profile's totals, so the assignments below change what
    // the player holds. GetCurrencyTotal gives null for a type that has no total, such as None.
    GameDataInt* source = GetCurrencyTotal(src_type);
    GameDataInt* destination = GetCurrencyTotal(des_type);
    // Either half alone would take currency for nothing or give it for nothing.
    if (!source || !destination) {
        engine::Log::Warning("ExchgCurrcy refused: ", CurrencyName(src_type), " to ", CurrencyName(des_type),
                             " is no exchange");
        return false;
    }
    // Spending exactly what is held is allowed; only a larger amount is refused, before either
    // total has changed.
    if (*source < src_count) {
        engine::Log::Warning("ExchgCurrcy refused: src type:", CurrencyName(src_type), " count:", src_count,
                             " is more than the ", source->GetIntVal(), " held");
        return false;
    }

    *source = *source - src_count;
    // Spending everything also ends up here: 50 held minus 50 gives 0, so the warning is logged
    // for that exchange too.
    if (*source <= 0) {
        engine::Log::Warning("ExchgCurrcy warning src type:", CurrencyName(src_type), " count:", src_count);
        *source = GameDataInt(0);
    }

    *destination = *destination + des_count;
    // Only gains of cash or vouchers are reported. The method itself writes no save.
    switch (des_type) {
    case GameCurrencyType::Cash:
        UploadStatistics("zCrystal_Gold", nlohmann::json{{"zCrystalNum", src_count}, {"GoldNum", des_count}});
        break;
    case GameCurrencyType::Voucher:
        UploadStatistics("zCrystal_Vouchers", nlohmann::json{{"zCrystalNum", src_count}, {"VouchersNum", des_count}});
        break;
    default: break;
    }
    return true;
}

CrystalExchangeCash CrystalExchangeCash::ForShortfall(GameCurrencyType currency, int shortfall) {
    CrystalExchangeCash offer;
    // An offer with its default values is returned for other currencies and when nothing is
    // missing.
    if (!shop_currency::IsCashOrVoucher(currency) || shortfall <= 0) return offer;
    const GameConfig* cfg = GameConfig::Instance();
    float rate = 1.0f;
    if (cfg) rate = currency == GameCurrencyType::Cash ? cfg->crystal_to_cash : cfg->crystal_to_voucher;
    // Written as a negated comparison so that NaN is caught along with zero and negative rates.
    // The division below then has a finite, positive divisor.
    if (!(rate > 0.0f) || !std::isfinite(rate)) {
        engine::Log::Error("CrystalExchangeCash: the exchange rate is not a positive number; one crystal per unit");
        rate = 1.0f;
    }
    offer.CashOrVoucher = currency == GameCurrencyType::Cash;
    (offer.CashOrVoucher ? offer.Cash : offer.Voucher) = shortfall;
    // The rate is units per crystal, and the result is rounded up so the crystals cover the whole
    // shortfall: 250 missing at 100 per crystal is 2.5, which costs 3. The offer still grants 250,
    // not 300.
    offer.Crystal = Truncate(std::ceil(static_cast<float>(shortfall) / rate));
    return offer;
}
