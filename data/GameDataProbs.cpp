// The held drop items of the profile: weapon fragments and their sets, story items, the
// intensifier draw, the weapon lists of the shops, and the currency totals purchases pay from.
#include <algorithm>
#include <string>
#include <utility>

#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

// Finds which fragments and story items the profile holds and uses them up when a set is complete.
// Held items sit in maps by name, and a dynamic cast of each item's configuration tells its kind,
// so items of another kind are passed over. A weapon is combined by counting its parts in order,
// checking that none is missing, then removing the fragments and marking the weapon Owned. The
// weapon lists and currency totals are handed out as pointers into the profile, which stays their
// owner.
constexpr int kMaxFragmentParts = static_cast<int>(WeaponFragmentProbsCfg::WeaponFragmentType::part6);

// The result is null both for an item of another kind and for an item with no configuration, so
// callers need just one check.
const WeaponFragmentProbsCfg* AsFragment(const GameProb& prob) {
    return dynamic_cast<const WeaponFragmentProbsCfg*>(prob.prob_cfg.get());
}

const GameStoryProbsCfg* AsStory(const GameProb& prob) {
    return dynamic_cast<const GameStoryProbsCfg*>(prob.prob_cfg.get());
}

// The map has no erase; rebuilding it keeps the order of what stays.
template <class Pred>
void RemoveProbsIf(OrderedMap<std::string, GameProb>& probs, Pred remove) {
    // The predicate sees each item before it is moved. Since the whole map is replaced, references
    // to its entries must not be kept across this call.
    OrderedMap<std::string, GameProb> kept;
    for (auto& [name, prob] : probs)
        if (!remove(prob)) kept.Set(name, std::move(prob));
    probs = std::move(kept);
}

bool BelongsTo(const GameProb& prob, const std::string& weapon_name) {
    const WeaponFragmentProbsCfg* fragment = AsFragment(prob);
    return fragment && fragment->weapon_name == weapon_name;
}

} // namespace

// The result holds copies, so changing a count in it does not change the profile.
std::vector<GameProb> GameData::GetWeaponFragmentProbs(const std::string& weapon_name) const {
    std::vector<GameProb> held;
    for (const auto& [name, prob] : WeaponFragmentProbs_Set)
        if (BelongsTo(prob, weapon_name)) held.push_back(prob);
    return held;
}

std::vector<WeaponFragmentList> GameData::GetWeaponFragmentProbsState(const std::string& weapon_name) const {
    std::vector<WeaponFragmentList> rows;
    const GameConfig* cfg = GameConfig::Instance();
    if (!cfg) {
        engine::Log::Error("GetWeaponFragmentProbsState: no configuration for ", weapon_name);
        return rows;
    }
    // The rows come from the tables, not from what is held, so a fragment the player lacks still
    // gets a row with count 0. Held items are matched by the prob_name of their configuration.
    for (const auto& fragment : cfg->GetWeaponFragmentProb(weapon_name)) {
        int count = 0;
        for (const auto& [name, prob] : WeaponFragmentProbs_Set)
            if (prob.prob_cfg && prob.prob_cfg->prob_name == fragment->prob_name) count += prob.count;
        rows.emplace_back(fragment->prob_name, count, fragment->image_name);
    }
    return rows;
}

// Slot i of the result holds the count of part i + 1. With three parts needed, two of part 1 and
// one of part 3 held, the result is {2, 0, 1}. No value means the weapon has no usable part count,
// which differs from a list of zeros.
std::optional<std::vector<int>> GameData::GetWeaponFragmentProbsCountOrder(const std::string& weapon_name) const {
    const auto* weapon = WeaponData_Set.Find(weapon_name);
    if (!weapon || !(*weapon)->config) {
        engine::Log::Warning("GetWeaponFragmentProbsCountOrder: no weapon ", weapon_name);
        return std::nullopt;
    }
    const int parts = (*weapon)->config->combination_count;
    if (parts <= 0) return std::nullopt;
    // Only six kinds of part exist, so a row asking for more can never combine; taking its count
    // as an array size would let one broken table row exhaust memory.
    if (parts > kMaxFragmentParts) {
        engine::Log::Error("GetWeaponFragmentProbsCountOrder: ", weapon_name, " asks for ", parts,
                           " parts; there are only ", kMaxFragmentParts, " kinds of part");
        return std::nullopt;
    }

    const std::vector<GameProb> held = GetWeaponFragmentProbs(weapon_name);
    std::vector<int> counts(parts, 0);
    for (int i = 0; i < parts; ++i) {
        const auto part = static_cast<WeaponFragmentProbsCfg::WeaponFragmentType>(i + 1);
        for (const GameProb& prob : held) {
            // AsFragment cannot be null here, because GetWeaponFragmentProbs let only fragments of
            // this weapon through. The first held item of the kind sets the count.
            if (AsFragment(prob)->type == part) {
                counts[i] = prob.count;
                break;
            }
        }
    }
    return counts;
}

bool GameData::CheckFragmentProbCombine(const std::string& weapon_name) const {
    const auto* weapon = WeaponData_Set.Find(weapon_name);
    if (!weapon) {
        engine::Log::Warning("CheckFragmentProbCombine: no weapon ", weapon_name);
        return false;
    }
    // Any state other than Locked refuses, so fragments found later for an owned weapon are not
    // used up.
    if ((*weapon)->exist_state != WeaponExistState::Locked) {
        engine::Log::Info("Weapon:", weapon_name, "can not combine,it is already combined.");
        return false;
    }
    const auto counts = GetWeaponFragmentProbsCountOrder(weapon_name);
    if (!counts) return false;
    // Each part is needed at least once, so {2, 0, 1} fails however many of part 1 are held.
    for (int count : *counts)
        if (count <= 0) return false;
    return true;
}

// The check must come first, since removal cannot be undone. It also proves that the weapon
// exists, which is why the lookup below is used without a null test. Surplus fragments go as well:
// of two copies of part 1, neither is left.
bool GameData::WeaponCombine(const std::string& weapon_name) {
    if (!CheckFragmentProbCombine(weapon_name)) return false;
    RemoveWeaponFragmentProbs(weapon_name);
    (*WeaponData_Set.Find(weapon_name))->exist_state = WeaponExistState::Owned;
    return true;
}

void GameData::RemoveWeaponFragmentProbs(const std::string& weapon_name) {
    RemoveProbsIf(WeaponFragmentProbs_Set, [&](const GameProb& prob) { return BelongsTo(prob, weapon_name); });
}

// On success this also spends the items, so it is more than a query: the level's items are all
// removed, any weight above 10 included, and a second call returns false until enough are found
// again.
bool GameData::CheckStoryProbCombine(int level) {
    auto of_level = [level](const GameProb& prob) {
        const GameStoryProbsCfg* story = AsStory(prob);
        return story && story->level == level;
    };
    long long weight = 0;
    // Each item counts weight times number held: two of weight 3 and one of weight 4 reach exactly
    // 10, which is enough. The product is taken in 64 bits so large counts cannot overflow it.
    for (const auto& [name, prob] : GameStoryProbs_Set)
        if (of_level(prob)) weight += static_cast<long long>(AsStory(prob)->weight) * prob.count;
    if (weight < 10) return false;
    RemoveProbsIf(GameStoryProbs_Set, of_level);
    return true;
}

// The pointers stay valid only while the records remain in WeaponData_Set, which Init clears and
// refills.
std::vector<WeaponData*> GameData::GetOwnerWeapons() {
    std::vector<WeaponData*> owned;
    for (auto& [name, weapon] : WeaponData_Set)
        if (weapon->exist_state == WeaponExistState::Owned) owned.push_back(weapon.get());
    return owned;
}

// Only weapons the player owns can be strengthened.
std::vector<WeaponData*> GameData::GetCouldIntensifierWeapons() { return GetOwnerWeapons(); }

void GameData::DropIntensifierRandom(const std::vector<WeaponData*>& weapons) {
    long long total = 0;
    for (const WeaponData* weapon : weapons) total += weapon->intensifier_drop_weight;
    // The total is summed in 64 bits and capped here to the largest int, the type of the draw.
    const int draw = engine::Random::Range(1, static_cast<int>(std::min<long long>(total, 2147483647LL)));
    long long running = 0;
    for (const WeaponData* weapon : weapons) {
        running += weapon->intensifier_drop_weight;
        // Each weapon covers a stretch as long as its weight. With weights 5, 3 and 2, a draw of 6
        // passes the first at 5 and stops at the second, where the running sum is 8.
        if (running >= draw) {
            engine::Log::Info("drop intensifier, weapon name:", weapon->weapon_name);
            return;
        }
    }
}

// Neither this list nor the secondary one looks at exist_state, so locked weapons are included.
// Only the secondary list depends on the avatar.
std::vector<WeaponData*> GameData::GetPrimaryWeapons() {
    std::vector<WeaponData*> primary;
    for (auto& [name, weapon] : WeaponData_Set)
        if (!weapon->is_secondary) primary.push_back(weapon.get());
    return primary;
}

std::vector<WeaponData*> GameData::GetSecondaryWeaponsFor(AvatarType avatar) {
    std::vector<WeaponData*> secondary;
    for (auto& [name, weapon] : WeaponData_Set)
        if (weapon->is_secondary && weapon->owner == avatar) secondary.push_back(weapon.get());
    return secondary;
}

// A pointer is returned so that a caller can charge or credit the total in place. None has no
// total and gives null, which callers must test.
GameDataInt* GameData::GetCurrencyTotal(GameCurrencyType type) {
    switch (type) {
    case GameCurrencyType::Cash: return &total_cash;
    case GameCurrencyType::Voucher: return &total_voucher;
    case GameCurrencyType::Crystal: return &total_crystal;
    case GameCurrencyType::None: break;
    }
    return nullptr;
}

const GameDataInt* GameData::GetCurrencyTotal(GameCurrencyType type) const {
    // Dropping const is harmless here: the other overload only takes addresses, and the result is
    // const again.
    return const_cast<GameData*>(this)->GetCurrencyTotal(type);
}
