// The split rewards of a coop match: the top damage dealer takes the boss's crystals, everyone
// else a share of its gold by damage, and the local player draws a fragment of the boss's weapon
// (rarely the weapon). A failure pays everyone the consolation gold. Each peer builds every row
// from its own damage table; only the local row changes the local profile.
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "coop/CoopBossCfg.h"
#include "coop/GameSceneCoopController.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/WeaponData.h"
#include "engine/core/Log.h"
#include "frontend/AwardPanels.h"
#include "engine/core/Time.h"
#include "player/PlayerController.h"
#include "scene/hud/GameMainPanelController.h"

namespace {

// Log text only; the fragment names are joined with commas, so "a" and "b" print as "a,b".
std::string BossText(const CoopBossCfg& b) {
    std::string fragments;
    for (const auto& f : b.rewards_weapon_fragments) fragments += (fragments.empty() ? "" : ",") + f;
    return "boss_name:" + b.boss_name + " hp_capacity:" + std::to_string(b.hp_capacity) +
           " reward_gold_failed:" + std::to_string(b.reward_gold_failed) + " reward_gold:" + std::to_string(b.reward_gold) +
           " reward_crystal:" + std::to_string(b.reward_crystal) + " reward_weapon:" + b.reward_weapon +
           " rewards_weapon_fragments:" + fragments;
}

// The sum is made in 64 bits, so a large balance plus a large amount can't overflow int before the
// clamp. A negative amount stops at 0, and the result never passes kMaxCash.
void AddCash(GameData& profile, int64_t amount) {
    int64_t total = static_cast<int64_t>(profile.total_cash.GetIntVal()) + amount;
    total = std::clamp<int64_t>(total, 0, GameSceneController::kMaxCash);
    profile.total_cash = GameDataInt(static_cast<int>(total));
}

// Works like AddCash, but the only ceiling is the largest int, which keeps the cast back lossless:
// 2147483640 plus 100 is stored as 2147483647.
void AddCrystal(GameData& profile, int64_t amount) {
    int64_t total = static_cast<int64_t>(profile.total_crystal.GetIntVal()) + amount;
    total = std::clamp<int64_t>(total, 0, std::numeric_limits<int>::max());
    profile.total_crystal = GameDataInt(static_cast<int>(total));
}

// Null covers several cases at once: no configuration, no entry of that name, an empty entry, or a
// row of another type (the dynamic_cast). Callers test this one result and log the missing row
// themselves.
const WeaponFragmentProbsCfg* FragmentRow(const std::string& name) {
    const GameConfig* cfg = GameConfig::Instance();
    const auto* row = cfg ? cfg->ProbsConfig_Set.Find(name) : nullptr;
    return row && *row ? dynamic_cast<const WeaponFragmentProbsCfg*>(row->get()) : nullptr;
}

// Whole seconds elapsed since a scaled-time stamp; the fraction is cut off, so 95.8 gives 95.
int Seconds(float since) {
    return GameSceneCoopController::SaturatedInt(engine::Time::ScaledTime() - static_cast<double>(since));
}

nlohmann::json BossTime(const std::string& boss, float since) {
    nlohmann::json j;
    j["Boss"] = boss;
    j["Time"] = Seconds(since);
    return j;
}

} // namespace

// Casting NaN or an out-of-range double to int is undefined behaviour, so each such value is dealt
// with before the cast. NaN has to be tested by itself because both range comparisons are false
// for it. What remains is truncated toward zero.
int GameSceneCoopController::SaturatedInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The gold is scaled by the fraction of the boss's hit points this damage stands for: 1000 gold,
// 250 damage and 1000 hit points give 250.
int GameSceneCoopController::ShareOf(int reward_gold, float damage, float hp_capacity) {
    // Written as a negated comparison so that NaN is turned away together with zero and negatives,
    // before the division.
    if (!(hp_capacity > 0)) return 0;
    return SaturatedInt(static_cast<double>(reward_gold) * (static_cast<double>(damage) / hp_capacity));
}

// One weight per fragment, in the same order, for DrawFragment to add up. A fragment already held
// weighs at least as much as a missing one; entries beyond the end of held count as missing.
std::vector<int> GameSceneCoopController::FragmentWeights(const std::vector<std::string>& fragments,
                                                          const std::vector<bool>& held) {
    int n = 0;
    for (bool h : held) n += h ? 1 : 0;
    std::vector<int> weights;
    for (size_t i = 0; i < fragments.size(); ++i) {
        const bool h = i < held.size() && held[i];
        // For three fragments: one held gives 40 for it and 30 for each other, two held give 40,
        // 40 and 20, both summing to 100. None or all three held give 33 each, summing to 99,
        // which still covers rolls 1 to 99 because 100 stands for the weapon.
        weights.push_back(n == 2 ? (h ? 40 : 20) : n == 1 ? (h ? 40 : 30) : 33);
    }
    return weights;
}

// Walks the running sum of the weights and returns the first fragment whose sum reaches the roll.
// With weights 40, 30, 30 and a roll of 55 the sums are 40, then 70, so the second is drawn. A
// roll of 0 or less takes the first; a roll above the total returns an empty string, which
// LocalPrize treats as no prize.
std::string GameSceneCoopController::DrawFragment(const std::vector<std::string>& fragments,
                                                  const std::vector<int>& weights, int roll) {
    int sum = 0;
    for (size_t i = 0; i < fragments.size() && i < weights.size(); ++i) {
        sum += weights[i];
        if (sum >= roll) return fragments[i];
    }
    return {};
}

// Applies the local player's prize to the profile and returns what the result row shows. It also
// leaves notes for OnRewardOkButton: a call sets either the unlock fields or the conversion
// fields, never both. The profile must exist, which MissionReward checks first. fragment_sell is
// only ever set to true here, so the caller has to pass it in as false.
GameReward GameSceneCoopController::LocalPrize(const CoopBossCfg& boss, int roll, const std::string& fragment,
                                               bool& fragment_sell) {
    GameData* profile = GameData::Instance();
    const GameReward none(GameRewardType::NONE, "", 0);
    auto* found = profile->WeaponData_Set.Find(boss.reward_weapon);
    WeaponData* weapon = found && *found ? found->get() : nullptr;
    if (!weapon) {
        engine::Log::Error("coop reward: the reward weapon ", boss.reward_weapon, " has no record; no prize");
        return none;
    }
    // Records an unlock twice: in this controller, so the OK button opens the unlock panel, and in
    // the profile's UnlockList.
    const auto unlocked = [&](const std::string& name) {
        engine::Log::Info("weapon:", name, " is unlocked, it enable combie.");
        unlock_new_weapon_name = name;
        unlock_new_weapon = true;
        profile->UnlockList.push_back({UnlockInGame::UnlockType::Weapon, name});
    };
    // A roll of exactly 100 is the whole weapon; the fragment argument is not looked at in this
    // branch.
    if (roll == 100) {
        if (weapon->exist_state != WeaponExistState::Owned) {
            weapon->LotteryReward(0);
            unlocked(boss.reward_weapon);
        } else {
            // The weapon is owned already, so it becomes cash. Only the amount and images are
            // noted here; the cash itself is added when the player presses OK.
            award_get_changed = true;
            src_img = "Gameui_" + boss.reward_weapon;
            des_img = "Cash_s";
            des_count = weapon->config && weapon->config->sell_price ? weapon->config->sell_price->GetIntVal() : 0;
            if (!weapon->config || !weapon->config->sell_price)
                engine::Log::Error("coop reward: the weapon ", boss.reward_weapon, " has no sell price; converted for 0");
            show_bk = false;
        }
        engine::Log::Info("Get weapon:", boss.reward_weapon);
        return GameReward(GameRewardType::WEAPON, "Gameui_" + boss.reward_weapon, 1);
    }
    if (fragment.empty()) {
        engine::Log::Error("coop reward: the roll ", roll, " reaches no fragment of ", boss.boss_name, "; no prize");
        return none;
    }
    // Looked up before anything is changed, so a fragment without a row leaves the profile as it
    // was.
    const WeaponFragmentProbsCfg* row = FragmentRow(fragment);
    if (!row) {
        engine::Log::Error("coop reward: the fragment ", fragment, " has no configuration row; no prize");
        return none;
    }
    // A fragment is of use only while the boss's weapon is still Locked and this piece is not yet
    // held. Otherwise it is sold for its row's price, again credited on OK, and the result row is
    // marked as sold through fragment_sell.
    if (weapon->exist_state != WeaponExistState::Locked || profile->WeaponFragmentProbs_Set.Contains(fragment)) {
        award_get_changed = true;
        src_img = fragment;
        des_img = "Cash_s";
        des_count = row->sell_price.GetIntVal();
        show_bk = true;
        fragment_sell = true;
    } else {
        const GameConfig* cfg = GameConfig::Instance();
        // The configuration and its entry can be dereferenced without a test because FragmentRow
        // has just found the row through them. The piece is stored before the combine check below,
        // so that the check sees it.
        profile->WeaponFragmentProbs_Set.Set(fragment, GameProb{*cfg->ProbsConfig_Set.Find(fragment), 1});
        engine::Log::Info("check weapon combine:", row->weapon_name);
        auto* owner = profile->WeaponData_Set.Find(row->weapon_name);
        // The order of the conditions matters: Unlock runs only after the combine check has
        // passed, and the unlock is announced only if Unlock reports success.
        if (owner && *owner && profile->CheckFragmentProbCombine(row->weapon_name) && (*owner)->Unlock())
            unlocked(row->weapon_name);
    }
    engine::Log::Info("Get fragment:", fragment, " mySelf:", true);
    // A sold fragment is returned as a prize too; the row shows what was drawn, not what became of
    // it.
    return GameReward(GameRewardType::WEAPONFRAGMENT, row->image_name, 1);
}

// Pays the local player for a win, then builds one result row per entry of the damage table. The
// money is credited before the rows are made, so the local row only repeats amounts that are
// already in the profile.
void GameSceneCoopController::MissionReward() {
    if (rewards_paid) {
        engine::Log::Warning("coop reward: paid already");
        return;
    }
    GameData* profile = GameData::Instance();
    const CoopBossCfg* boss = RoomBossCfg();
    if (!profile || !boss) {
        engine::Log::Error("coop reward: no profile or no boss row; nothing paid");
        return;
    }
    // Set only once the profile and boss row are known, so a call that found neither pays nothing
    // and doesn't block a later one. MissionRewardFailed tests the same flag, so a match pays as a
    // win or as a failure, not both.
    rewards_paid = true;
    engine::Log::Info("Coop boss reward:", BossText(*boss));
    if (!(boss->hp_capacity > 0))
        engine::Log::Error("coop reward: ", boss->boss_name, " has hp_capacity ", boss->hp_capacity, "; every share is 0");

    // The network identity comes first, then the player controller's; with neither, the id is 0.
    const int my_id = znetObj ? znetObj->Myself().Id() : player_controller ? player_controller->player_id.id : 0;
    // The top: strictly more than the best so far, from 0, so ties keep the earlier entry and
    // nobody tops a win without damage.
    const PlayerID* top = nullptr;
    float best = 0;
    for (const auto& [id, damage] : Player_damage_Set)
        if (damage > best) {
            best = damage;
            top = &id;
        }
    // The local player may be missing from the table; the damage then counts as 0 and so does the
    // gold share.
    const PlayerID* mine = nullptr;
    for (const auto& [id, damage] : Player_damage_Set)
        if (id.id == my_id) mine = &id;
    const float my_damage = mine ? Player_damage_Set.at(*mine) : 0;
    // Either crystals or gold, never both: the top dealer gets no share of the gold.
    if (top && top->id == my_id) AddCrystal(*profile, boss->reward_crystal);
    else AddCash(*profile, ShareOf(boss->reward_gold, my_damage, boss->hp_capacity));

    const std::vector<std::string>& fragments = boss->rewards_weapon_fragments;
    // Taken before LocalPrize can add the new fragment, so the weights reflect what the player
    // held before this draw.
    std::vector<bool> held;
    for (const auto& f : fragments) held.push_back(profile->WeaponFragmentProbs_Set.Contains(f));
    if (fragments.size() != 3)
        engine::Log::Error("coop reward: ", boss->boss_name, " lists ", fragments.size(), " fragments, not 3");
    // Without a roll source the roll is 0, which can't win the weapon and draws the first fragment
    // if there is one.
    const int roll = fragment_roll ? fragment_roll() : 0;
    const std::string drawn = roll == 100 ? std::string() : DrawFragment(fragments, FragmentWeights(fragments, held), roll);

    reward_rows.clear();
    for (const auto& [id, damage] : Player_damage_Set) {
        const bool myself = id.id == my_id;
        bool sold = false;
        std::optional<GameReward> prize;
        if (myself) {
            GameReward won = LocalPrize(*boss, roll, drawn, sold);
            if (won.reward_type != GameRewardType::NONE) prize = won;
        } else if (fragments.empty()) {
            engine::Log::Error("coop reward: ", boss->boss_name, " lists no fragments; no prize for ", id.name);
        } else {
            // For other players the fragment is only for display and nothing is stored. The pick
            // is clamped to a valid index, so with three fragments a pick of 7 shows the last one.
            const int pick = other_fragment_pick ? other_fragment_pick(static_cast<int>(fragments.size())) : 0;
            const std::string& shown = fragments[static_cast<size_t>(std::clamp<int>(pick, 0, int(fragments.size()) - 1))];
            if (const WeaponFragmentProbsCfg* f = FragmentRow(shown)) {
                engine::Log::Info("Get fragment:", shown, " mySelf:", false);
                prize = GameReward(GameRewardType::WEAPONFRAGMENT, f->image_name, 1);
            } else {
                engine::Log::Error("coop reward: the fragment ", shown, " has no configuration row; no prize shown");
            }
        }
        auto money = GameRewardCoop::RewardMoneyType::CASH;
        int count = 0;
        // Compares addresses, not ids: top points at a key inside Player_damage_Set, so this works
        // only while the loop binds by reference and the table isn't changed in between.
        if (top && &id == top) {
            money = GameRewardCoop::RewardMoneyType::CRYSTAL;
            count = boss->reward_crystal;
        } else {
            // The same formula that credited the local player, so the row agrees with the cash
            // paid, short of the cap in AddCash.
            reward_cash_temp = ShareOf(boss->reward_gold, damage, boss->hp_capacity);
            count = reward_cash_temp;
        }
        reward_rows.emplace_back(id.type, id.state, id.name, SaturatedInt(damage), money, count, prize, myself, sold);
    }
    ShowResultRows();
    profile->UploadStatistics("Coop_Mission_Win",
                              BossTime(boss->boss_name, coop_start_time));
}

// Everyone gets the same fixed gold whatever their damage, with no crystals and no prize. The
// local player is credited even without an entry in the damage table, though no row is shown then.
void GameSceneCoopController::MissionRewardFailed() {
    if (rewards_paid) {
        engine::Log::Warning("coop reward: paid already");
        return;
    }
    GameData* profile = GameData::Instance();
    const CoopBossCfg* boss = RoomBossCfg();
    if (!profile || !boss) {
        engine::Log::Error("coop reward: no profile or no boss row; nothing paid");
        return;
    }
    rewards_paid = true;
    engine::Log::Info("Coop boss reward:", BossText(*boss));
    AddCash(*profile, boss->reward_gold_failed);
    const int my_id = znetObj ? znetObj->Myself().Id() : player_controller ? player_controller->player_id.id : 0;
    reward_rows.clear();
    for (const auto& [id, damage] : Player_damage_Set)
        reward_rows.emplace_back(id.type, id.state, id.name, SaturatedInt(damage), GameRewardCoop::RewardMoneyType::CASH,
                                 boss->reward_gold_failed, std::nullopt, id.id == my_id, false);
    ShowResultRows();
    profile->UploadStatistics("Coop_Mission_Failed",
                              BossTime(boss->boss_name, coop_start_time));
}

// Without a panel the rows are still built and the payment stands; just nothing is displayed.
void GameSceneCoopController::ShowResultRows() {
    if (reward_coop_panel) reward_coop_panel->ResetGameReward(reward_rows);
}

// Chooses what follows the result screen: the unlock panel, the conversion panel, or the shop
// directly.
void GameSceneCoopController::OnRewardOkButton() {
    if (unlock_new_weapon) {
        ShowUnlockWeaponPanel();
        return;
    }
    if (award_get_changed) {
        // Credited once, and saved with it: leaving before the next save must not lose it.
        award_get_changed = false;
        if (GameData* profile = GameData::Instance()) {
            AddCash(*profile, des_count);
            profile->SaveData();
        }
        // The conversion panel is attached to the object above the main panel; the parent stays
        // null when either is missing.
        engine::GameObject* parent = game_main_panel && game_main_panel->transform->Parent()
                                         ? game_main_panel->transform->Parent()->game_object
                                         : nullptr;
        // When the panel opens, its button leads on to the shop. When it can't be shown, control
        // falls through to GoShopScene so the player isn't stuck here.
        if (AwardChangePanel::ShowAwardChangePanel(parent, [this] { OnAwardChangeButton(); }, src_img, des_img, des_count,
                                                   show_bk))
            return;
    }
    GoShopScene();
}

// The converted cash was added and saved before the panel opened, so only the scene change is
// left.
void GameSceneCoopController::OnAwardChangeButton() { GoShopScene(); }
