// The four standard values that scale every enemy of a single-player mission.
#include <cstdlib>

#include "data/AvatarData.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "scene/GameSceneController.h"
#include "scene/MissionDifficultyInfo.h"

namespace {

// The row of a level-range table: the last key not above the day. Below the first key the
// first row serves; an empty table gives none. Both are data errors worth a line in the log.
template <class Row>
const Row* RangeRow(const OrderedMap<int, ConfigRow<Row>>& table, int day, const char* name) {
    // No break: each present row with a key not above the day replaces the one before, so the last
    // in iteration order wins. With keys 1, 5 and 10 read in that order, day 7 ends on row 5.
    // Empty rows are passed over, leaving the earlier choice in place.
    const Row* row = nullptr;
    for (const auto& [key, value] : table)
        if (key <= day && value) row = value.get();
    if (row) return row;
    // The empty test must come first, as begin() of an empty table must not be read.
    if (table.empty() || !table.begin()->second) {
        engine::Log::Error("mission difficulty: ", name, " has no rows; using the default");
        return nullptr;
    }
    engine::Log::Error("mission difficulty: ", name, " has no row for day ", day, "; using its first row, key ",
                       table.begin()->first);
    return table.begin()->second.get();
}

// The main-day row of the day, else the row of the nearest day (the lower one on a tie).
const MainQuestDifficultyInfo* MainRow(const GameConfig& cfg, int day) {
    const auto& table = cfg.Main_Quest_Difficulty_Set;
    // Two tests: the key may be absent, or present with an empty row. Both go on to the
    // nearest-day search.
    if (const auto* row = table.Find(day); row && *row) return row->get();
    const MainQuestDifficultyInfo* best = nullptr;
    int best_key = 0;
    for (const auto& [key, value] : table) {
        if (!value) continue;
        // Until a row is chosen best_gap is measured from key 0 and means nothing; the test of
        // best below keeps it from counting.
        const int gap = std::abs(key - day), best_gap = std::abs(best_key - day);
        // The key comparison makes a tie independent of table order: for day 5 with rows 3 and 7,
        // both gaps are 2 and row 3 wins.
        if (!best || gap < best_gap || (gap == best_gap && key < best_key)) {
            best = value.get();
            best_key = key;
        }
    }
    // An empty table is not logged here; the caller reports it when it gets null.
    if (best)
        engine::Log::Error("mission difficulty: no main-day row for day ", day, "; using the row of day ", best_key);
    return best;
}

} // namespace

// Sets standard hp, damage, reward and reward total from the day level. A main day derives them
// from one row of player figures; other days use straight lines over the day. Without a profile or
// configuration, or outside the Normal game type, the four values keep what they held.
void GameSceneController::ResetMissionDifficulty() {
    GameData* profile = GameData::Instance();
    const GameConfig* cfg = GameConfig::Instance();
    if (!profile || !cfg) {
        engine::Log::Error("mission difficulty: no profile or configuration");
        return;
    }
    if (profile->cur_game_type != GamePlayType::Normal) return;
    const int d = profile->day_level;
    const float r = profile->GetSideEnemyStandardReward();
    const float t = profile->GetSideEnemyStandardRewardTotal();
    // Both are stored before the branch: the side branch replaces only the reward and leaves this
    // total to the last step.
    enemy_standard_reward = r;
    enemy_standard_reward_total = t;

    const QuestInfo* quest = CurQuest();
    const MissionDayType day_type = quest ? quest->mission_day_type : mission_day_type;
    // A main day without any row leaves this null and falls to the else branch, where daily is
    // false and so the side tables serve.
    const MainQuestDifficultyInfo* main = day_type == MissionDayType::Main ? MainRow(*cfg, d) : nullptr;
    if (day_type == MissionDayType::Main && !main)
        engine::Log::Error("mission difficulty: the main-day table has no rows; using the side-day rule");

    if (main) {
        const MainQuestDifficultyInfo& m = *main;
        // Hp is what the player deals in the wanted kill time: 4 s at 30 + 20 damage per second
        // with a combo factor of 1.5 gives 300.
        enemy_standard_hp = m.killTime * (m.playerDps + m.weaponDps) * m.comboVal;
        // The damage rate that empties the player's hp in deathTime: 100 hp over 20 s gives 5. A
        // zero time gives 0 instead of a division by zero.
        enemy_standard_dps = m.deathTime != 0 ? m.playerHp / m.deathTime : 0;
        // Scales the side reward by the ratio of the two totals: a row reward of 1000 against a
        // side total of 200 turns 10 into 50.
        enemy_standard_reward = t != 0 ? m.reward / t * r : 0;
        enemy_standard_reward_total = m.reward;
    } else {
        const bool daily = day_type == MissionDayType::Daily;
        // Default-made rows stand in for a missing one, so the formulas below need no null test.
        // They are static because h and dm keep their address.
        static const SideQuestHpDifficultyInfo no_hp{};
        static const SideQuestDmgDifficultyInfo no_dmg{};
        const SideQuestHpDifficultyInfo* h =
            daily ? RangeRow(cfg->Daily_Quest_Hp_Difficulty_Set, d, "the daily hp table")
                  : RangeRow(cfg->Side_Quest_Hp_Difficulty_Set, d, "the side hp table");
        const SideQuestDmgDifficultyInfo* dm =
            daily ? RangeRow(cfg->Daily_Quest_Dmg_Difficulty_Set, d, "the daily damage table")
                  : RangeRow(cfg->Side_Quest_Dmg_Difficulty_Set, d, "the side damage table");
        if (!h) h = &no_hp;
        if (!dm) dm = &no_dmg;
        // Stays 1 on a daily day, so the avatar's factor acts on side-rule damage only.
        float fix = 1;
        if (!daily) {
            if (auto* found = profile->AvatarData_Set.Find(profile->cur_avatar); found && *found && (*found)->config)
                fix = (*found)->config->fix_val;
            else
                // Enemies that could not hurt would hide the fault; they hurt as on a daily day.
                engine::Log::Error("mission difficulty: the avatar ", static_cast<int>(profile->cur_avatar),
                                   " has no configuration row; enemy damage is not scaled for it");
        }
        // A straight line through hpParaA at day hp_n: with 100, a slope of 10 and hp_n 5, day 8
        // gives 130. A day below hp_n makes the difference negative. Damage follows the same
        // pattern, times fix.
        enemy_standard_hp = h->hpParaA + h->hpParaB * static_cast<float>(d - h->hp_n);
        enemy_standard_dps = fix * (dm->dmgParaA + dm->dmgParaB * static_cast<float>(d - dm->dmg_n));
        const MissionEnemyRewardInfo& ratio = cfg->Mission_Enemy_Reward_Info;
        enemy_standard_reward = r * (daily ? (profile->is_crazy_daily ? ratio.daily_ratio_b : ratio.daily_ratio_a)
                                           : ratio.side_ratio);
    }
    // Applies to both branches and must stay last, as the main reward divides by the unscaled side
    // total. The total is assigned afresh on each run, so calling again does not compound the
    // factor.
    enemy_standard_reward_total = 4 * enemy_standard_reward_total;
}
