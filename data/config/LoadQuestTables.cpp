// GameProbsCfg, the three mission files, the three difficulty files, LotteryCfg and CoopBossCfg.
#include <algorithm>

#include "data/GameConfig.h"
#include "data/config/ConfigXml.h"
#include "data/config/RowSchema.h"
#include "data/config/TableRules.h"

namespace {

// The three kinds of drop item share one map, so a name found there may still belong to a story
// item or an intensifier; prob_type settles it. An unknown name gives false. The lottery and coop
// loaders pass ProbsConfig_Set, so GameProbsCfg has to be loaded before them: while that map is
// empty, every fragment name they list is rejected.
bool IsFragment(const OrderedMap<std::string, ConfigRow<GameProbsCfg>>& probs, const std::string& name) {
    const ConfigRow<GameProbsCfg>* prob = probs.Find(name);
    return prob && (*prob)->prob_type == GameProbsCfg::ProbType::WeaponFragment;
}

const RowSchema<GameStoryProbsCfg>& StoryRow() {
    using P = GameStoryProbsCfg;
    // Built on the first call and then shared by every later load, like the other static schemas
    // here. It holds no state of a reading; that lives in the cursor the caller passes.
    static const RowSchema<P> schema = RowSchema<P>()
                                           .Text("name", &P::prob_name)
                                           .Int("level", &P::level)
                                           .Int("weight", &P::weight)
                                           .Text("image", &P::image_name);
    return schema;
}

const RowSchema<WeaponFragmentProbsCfg>& FragmentRow() {
    using P = WeaponFragmentProbsCfg;
    // An absent sellPrice leaves the row's own default of 0, while an absent name, weapon or image
    // is stored as empty text. An empty weapon still has to pass the lookup in LoadProbsConfig.
    static const RowSchema<P> schema = RowSchema<P>()
                                           .Text("name", &P::prob_name)
                                           .Text("weapon", &P::weapon_name)
                                           .Text("image", &P::image_name)
                                           .Enum("type", &P::type)
                                           .OptionalAmount("sellPrice", &P::sell_price);
    return schema;
}

const RowSchema<WeaponIntensifierProbsCfg>& IntensifierRow() {
    using P = WeaponIntensifierProbsCfg;
    static const RowSchema<P> schema = RowSchema<P>()
                                           .Text("name", &P::prob_name)
                                           .Text("weapon", &P::weapon_name)
                                           .Int("weight", &P::weight)
                                           .Text("image", &P::image_name);
    return schema;
}

// The fields the main and the side lists share.
RowSchema<QuestInfo> QuestRow() {
    // Returned by value so that each caller can extend its own copy. With all three fields
    // optional, an absent attribute leaves the default of QuestInfo, and for an absent boss
    // GetEnemyTypeFromCfg is not called at all.
    return RowSchema<QuestInfo>()
        .OptionalText("scene", &QuestInfo::scene_name)
        .OptionalEnum("mode", &QuestInfo::mission_type)
        .OptionalNamed("boss", &QuestInfo::boss_type, &GameConfig::GetEnemyTypeFromCfg);
}

const RowSchema<QuestInfo>& MainQuestRow() {
    // The chained calls return a reference to the temporary from QuestRow(), so the finished
    // description is copied into the static before that temporary ends.
    static const RowSchema<QuestInfo> schema =
        QuestRow()
            .OptionalText("comment", &QuestInfo::mission_tag)
            .OptionalNamed("avatar", &QuestInfo::avatar, &GameConfig::GetAvatarTypeFromCfg)
            .OptionalText("prob", &QuestInfo::reward_prob)
            .OptionalText("weapon", &QuestInfo::reward_weapon);
    return schema;
}

const RowSchema<QuestInfo>& SideQuestRow() {
    // Attributes without a field in the schema are skipped, so a comment, avatar, prob or weapon
    // written on a side row has no effect and those members keep their defaults.
    static const RowSchema<QuestInfo> schema = QuestRow();
    return schema;
}

const RowSchema<MainQuestDifficultyInfo>& MainDifficultyRow() {
    using D = MainQuestDifficultyInfo;
    // The closing step runs after the fields above it are filled, so it sees the deathTime just
    // read. Written as !(x > 0), the test rejects NaN as well as zero and negative numbers; x <= 0
    // would let NaN through.
    static const RowSchema<D> schema = RowSchema<D>()
                                           .Float("playerHp", &D::playerHp)
                                           .Float("playerDps", &D::playerDps)
                                           .Float("weaponDps", &D::weaponDps)
                                           .Float("killTime", &D::killTime)
                                           .Float("deathTime", &D::deathTime)
                                           .Float("comboVal", &D::comboVal)
                                           .Float("reward", &D::reward)
                                           .Float("finishReward", &D::finish_reward)
                                           .Then([](const ConfigXmlReader& r, ConfigNode row, D& d) {
                                               // The standard enemy's damage per second is playerHp / deathTime.
                                               if (!(d.deathTime > 0)) r.Fail(row, "deathTime must be above 0");
                                           });
    return schema;
}

const RowSchema<SideQuestHpDifficultyInfo>& HpDifficultyRow() {
    using D = SideQuestHpDifficultyInfo;
    // The key of the row, levelRange, is not a field of the struct. ReadHpRows has it read
    // separately and uses it as the map key.
    static const RowSchema<D> schema =
        RowSchema<D>().Int("hpN", &D::hp_n).Float("hpParaA", &D::hpParaA).Float("hpParaB", &D::hpParaB);
    return schema;
}

const RowSchema<SideQuestDmgDifficultyInfo>& DmgDifficultyRow() {
    using D = SideQuestDmgDifficultyInfo;
    static const RowSchema<D> schema =
        RowSchema<D>().Int("dmgN", &D::dmg_n).Float("dmgParaA", &D::dmgParaA).Float("dmgParaB", &D::dmgParaB);
    return schema;
}

const RowSchema<GameAwardItem>& AwardRow() {
    using A = GameAwardItem;
    static const RowSchema<A> schema = RowSchema<A>()
                                           .Text("name", &A::award_name)
                                           .Int("level", &A::award_level)
                                           .Enum("awardType", &A::award_type)
                                           .Int("count", &A::award_count);
    return schema;
}

const RowSchema<CoopBossCfg>& CoopBossRow() {
    using B = CoopBossCfg;
    // The name attribute fills two fields, the text and the enemy type looked up from it. The
    // unary plus turns the lambda into a plain function pointer, which selects the ColumnFunction
    // overload of Column; without it the call would be ambiguous with the std::function one.
    static const RowSchema<B> schema =
        RowSchema<B>()
            .Text("name", &B::boss_name)
            .Named("name", &B::boss_type, &GameConfig::GetEnemyTypeFromCfg)
            .Text("showName", &B::boss_show_name)
            .Float("hp", &B::hp_capacity)
            .Float("damageBase", &B::damage_base)
            .Int("day", &B::day_level)
            .Int("rewardGoldFaile", &B::reward_gold_failed)
            .Int("rewardGold", &B::reward_gold)
            .Int("rewardCrystal", &B::reward_crystal)
            .Text("rewardsWeapon", &B::reward_weapon)
            .Column("rewardsWeaponFragments",
                    +[](const ConfigXmlReader&, ConfigNode, ConfigAttr a, B& b) {
                        // Every piece is kept, empty ones included.
                        const std::string_view fragments = a.value();
                        // There is one more piece than there are bars: "a||b" has two bars and
                        // gives "a", "" and "b". Empty text gives a single empty piece, so the
                        // list has at least one entry after this step.
                        b.rewards_weapon_fragments.reserve(
                            static_cast<size_t>(std::count(fragments.begin(), fragments.end(), '|')) + 1);
                        size_t start = 0;
                        while (true) {
                            size_t bar = fragments.find('|', start);
                            // At the last piece bar is npos, and npos - start is still larger than
                            // what remains, so substr stops at the end of the text. For "a|b" the
                            // first pass takes 1 character from 0, the second takes the rest from
                            // 2. After a trailing bar start equals the size, which substr accepts
                            // and answers with an empty piece.
                            b.rewards_weapon_fragments.emplace_back(fragments.substr(start, bar - start));
                            // Tested only after the piece is stored, otherwise the text behind the
                            // last bar would be lost.
                            if (bar == std::string_view::npos) break;
                            start = bar + 1;
                        }
                    })
            .Then([](const ConfigXmlReader& r, ConfigNode row, B& b) {
                // The scenes are nearly always all there is below a boss.
                b.scene_list.reserve(row.element()->descendants);
                // Scenes are not compared with each other, so one listed twice stays in the list
                // twice and weighs double in a random pick.
                r.ForEach(row, "scene", [&](ConfigNode scene) { b.scene_list.push_back(r.Text(scene, "val")); });
            });
    return schema;
}

} // namespace

// Like the loaders below, this reads and checks everything into locals and assigns the members
// only at the end, so a table that fails half way leaves the previous values untouched. The weapon
// checks use WeaponConfig_Set, which must already be filled.
void GameConfig::LoadProbsConfig() {
    LoadTable("GameProbsCfg", [this](const ConfigXmlReader& r) {
        OrderedMap<std::string, ConfigRow<GameProbsCfg>> probs;
        RowSchema<GameStoryProbsCfg>::Cursor story_cursor;
        const auto& story_rows = r.Rows("GameStory");
        // One map takes all three kinds, hence the sum of the row counts. Set lets a later row
        // replace an earlier one of the same name, so with the order story, fragment, intensifier,
        // an intensifier named like a fragment wins and IsFragment then answers false for that
        // name.
        probs.Reserve(story_rows.size() + r.Rows("WeaponFragment").size() + r.Rows("WeaponIntensifier").size());
        RowBlock<GameStoryProbsCfg> story_block(story_rows.size());
        for (ConfigNode row : story_rows) {
            auto p = story_block.Make(StoryRow(), r, row, &story_cursor);
            const std::string& key = p->prob_name; // moved into the map, the row stays where it is
            probs.Set(key, std::move(p));
        }
        // Each schema needs its own cursor, because a cursor remembers slot numbers that mean
        // something only within one schema: image is slot 3 of StoryRow but slot 2 of FragmentRow.
        RowSchema<WeaponFragmentProbsCfg>::Cursor fragment_cursor;
        const auto& fragment_rows = r.Rows("WeaponFragment");
        RowBlock<WeaponFragmentProbsCfg> fragment_block(fragment_rows.size());
        for (ConfigNode row : fragment_rows) {
            auto p = fragment_block.Make(FragmentRow(), r, row, &fragment_cursor);
            // The lottery and the coop reward look the fragment's weapon up in the profile.
            if (!WeaponConfig_Set.Contains(p->weapon_name)) r.Fail(row, "unknown weapon \"" + p->weapon_name + "\"");
            const std::string& key = p->prob_name; // moved into the map, the row stays where it is
            probs.Set(key, std::move(p));
        }
        RowSchema<WeaponIntensifierProbsCfg>::Cursor intensifier_cursor;
        const auto& intensifier_rows = r.Rows("WeaponIntensifier");
        RowBlock<WeaponIntensifierProbsCfg> intensifier_block(intensifier_rows.size());
        for (ConfigNode row : intensifier_rows) {
            auto p = intensifier_block.Make(IntensifierRow(), r, row, &intensifier_cursor);
            if (!WeaponConfig_Set.Contains(p->weapon_name)) r.Fail(row, "unknown weapon \"" + p->weapon_name + "\"");
            const std::string& key = p->prob_name; // moved into the map, the row stays where it is
            probs.Set(key, std::move(p));
        }
        // Read before the first member is assigned, so a missing package element cannot leave new
        // items next to old ratios.
        float hp = r.Float(r.RequireSingle("HpPackage"), "ratio");
        float bullet = r.Float(r.RequireSingle("ButtletPackage"), "ratio");
        int cash = r.Int(r.RequireSingle("CashPackage"), "val");

        ProbsConfig_Set = std::move(probs);
        hp_package_ratio = hp;
        bullet_package_ratio = bullet;
        cash_package_val = cash;
    });
}

// WeaponConfig_Set must be filled before this runs, and this must run before LoadSideQuestConfig,
// which looks main mission days up in Main_Quest_Order. Gaps between levels are not checked here;
// that lookup finds the ones that matter.
void GameConfig::LoadMainQuestConfig() {
    LoadTable("MainQuestCfg", [this](const ConfigXmlReader& r) {
        OrderedMap<int, ConfigRow<QuestInfo>> quests;
        RowSchema<QuestInfo>::Cursor cursor;
        const auto rows = r.Rows("MainQuest");
        quests.Reserve(rows.size());
        RowBlock<QuestInfo> block(rows.size());
        for (ConfigNode row : rows) {
            int level = r.Int(row, "level");
            auto q = block.Take();
            // No attribute fills the day type, so it is set by hand. This is also why the row
            // comes from Take instead of Make: the caller gets it as constructed and reads the
            // attributes into it afterwards.
            q->mission_day_type = MissionDayType::Main;
            MainQuestRow().Read(r, row, *q, &cursor);
            // Winning unlocks the profile's weapon of that name.
            if (!q->reward_weapon.empty() && !WeaponConfig_Set.Contains(q->reward_weapon))
                r.Fail(row, "unknown reward weapon \"" + q->reward_weapon + "\"");
            // A repeated level does not fail: the later row replaces the earlier one.
            quests.Set(level, std::move(q));
        }
        Main_Quest_Order = std::move(quests);
    });
}

// Serves both the side list and the spare list, which use the same tag and row layout. It returns
// a local map and changes no member, so each caller can apply its own key checks before storing
// the result.
OrderedMap<int, ConfigRow<QuestInfo>> GameConfig::ReadSideQuestRows(const ConfigXmlReader& r) const {
    OrderedMap<int, ConfigRow<QuestInfo>> quests;
    RowSchema<QuestInfo>::Cursor cursor;
    const auto rows = r.Rows("SideQuestOrder");
    quests.Reserve(rows.size());
    RowBlock<QuestInfo> block(rows.size());
    for (ConfigNode row : rows) {
        int level = r.Int(row, "level");
        auto q = block.Take();
        q->mission_day_type = MissionDayType::Side;
        SideQuestRow().Read(r, row, *q, &cursor);
        quests.Set(level, std::move(q));
    }
    return quests;
}

void GameConfig::LoadSideQuestConfig() {
    LoadTable("SideQuestCfg", [this](const ConfigXmlReader& r) {
        OrderedMap<int, ConfigRow<QuestInfo>> quests = ReadSideQuestRows(r);
        // The map takes the entry of the day itself while the list lasts.
        table_rules::RequireKeysOneToN(r, quests, "SideQuestOrder");
        // The same day number is the key in both lists: if day 7 of the side list is a main
        // mission, MainQuestCfg needs a row with level 7. Main_Quest_Order must therefore be
        // loaded first.
        for (const auto& [level, quest] : quests)
            if (quest->mission_type == MissionType::MainMission && !Main_Quest_Order.Contains(level))
                r.Fail(r.Root(), "day " + std::to_string(level) + " is a main mission but MainQuestCfg has no row for it");
        std::string clean = r.Text(r.RequireSingle("CleanQuest"), "comment");
        std::string time = r.Text(r.RequireSingle("TimeQuest"), "comment");
        std::string res = r.Text(r.RequireSingle("NpcResQuest"), "comment");
        std::string convoy = r.Text(r.RequireSingle("NpcConvoyQuest"), "comment");
        std::string boss = r.Text(r.RequireSingle("BossQuest"), "comment");

        // From here on the table has passed, and the list and its five comments change together.
        Side_Quest_Order = std::move(quests);
        clean_mission_comment = clean;
        time_mission_comment = time;
        res_mission_comment = res;
        convoy_mission_comment = convoy;
        boss_mission_comment = boss;
    });
}

void GameConfig::LoadSideQuestSpareConfig() {
    LoadTable("SideQuestSpareCfg", [this](const ConfigXmlReader& r) {
        OrderedMap<int, ConfigRow<QuestInfo>> quests = ReadSideQuestRows(r);
        // Past the side list the map cycles over the spare keys: ((day - 1) mod count) + 1.
        if (quests.empty()) r.Fail(r.Root(), "no \"SideQuestOrder\" rows: the days after the side list need spare missions");
        // Any key from 1 to the count can come up, so a gap would leave some days without a
        // mission. With 5 spare rows, day 12 gives (11 mod 5) + 1 = 2 and day 10 gives (9 mod 5) +
        // 1 = 5.
        table_rules::RequireKeysOneToN(r, quests, "SideQuestOrder");
        Side_Quest_Order_Spare = std::move(quests);
    });
}

void GameConfig::LoadMainQuestDifficultyConfig() {
    LoadTable("MainQuestDifficultyCfg", [this](const ConfigXmlReader& r) {
        // The rows stay local until the check against Side_Quest_Order below has passed. That
        // check sees only the side list loaded so far, so SideQuestCfg has to come before this
        // table; with an empty list it would pass without testing anything.
        auto rows = ReadRowsByNumber(r, "MainQuestDifficulty", "level", MainDifficultyRow());
        // A main day is looked up by the day level itself.
        for (const auto& [level, quest] : Side_Quest_Order)
            if (quest->mission_type == MissionType::MainMission && !rows.Contains(level))
                r.Fail(r.Root(), "no \"MainQuestDifficulty\" row for main day " + std::to_string(level));
        Main_Quest_Difficulty_Set = std::move(rows);
    });
}

namespace {

// The tag is a parameter because the side and the daily table hold the same kind of row under
// different names. The ranges are checked here, so both callers receive a map that has already
// passed.
OrderedMap<int, ConfigRow<SideQuestHpDifficultyInfo>> ReadHpRows(const ConfigXmlReader& r, const char* tag) {
    auto rows = ReadRowsByNumber(r, tag, "levelRange", HpDifficultyRow());
    table_rules::RequireLevelRangeFromOne(r, rows, tag);
    return rows;
}

OrderedMap<int, ConfigRow<SideQuestDmgDifficultyInfo>> ReadDmgRows(const ConfigXmlReader& r, const char* tag) {
    auto rows = ReadRowsByNumber(r, tag, "levelRange", DmgDifficultyRow());
    table_rules::RequireLevelRangeFromOne(r, rows, tag);
    return rows;
}

} // namespace

void GameConfig::LoadSideQuestDifficultyConfig() {
    LoadTable("SideQuestDifficultyCfg", [this](const ConfigXmlReader& r) {
        // Both lists are read before either is stored, so health and damage rows always come from
        // the same load.
        auto hp = ReadHpRows(r, "SideQuestHpDifficulty");
        auto dmg = ReadDmgRows(r, "SideQuestDmgDifficulty");
        Side_Quest_Hp_Difficulty_Set = std::move(hp);
        Side_Quest_Dmg_Difficulty_Set = std::move(dmg);
    });
}

void GameConfig::LoadDailyQuestDifficultyConfig() {
    LoadTable("DailyQuestDifficultyCfg", [this](const ConfigXmlReader& r) {
        auto hp = ReadHpRows(r, "DailyQuestHpDifficulty");
        auto dmg = ReadDmgRows(r, "DailyQuestDmgDifficulty");
        // Prices are read before the two difficulty maps are moved into place, so a missing price
        // rejects the whole table.
        ConfigNode price = r.RequireSingle("DailyQuestPrice");
        int easy1 = r.Int(price, "easyPrice1");
        int easy2 = r.Int(price, "easyPrice2");
        int hard1 = r.Int(price, "hardPrice1");
        int hard2 = r.Int(price, "hardPrice2");
        int cd = r.Int(price, "cdPrice");

        Daily_Quest_Hp_Difficulty_Set = std::move(hp);
        Daily_Quest_Dmg_Difficulty_Set = std::move(dmg);
        daily_price_easy1 = easy1;
        daily_price_easy2 = easy2;
        daily_price_hard1 = hard1;
        daily_price_hard2 = hard2;
        daily_price_cd = cd;
    });
}

void GameConfig::LoadLotteryConfig() {
    LoadTable("LotteryCfg", [this](const ConfigXmlReader& r) {
        // Both maps are filled from the same rows and so hold the same levels. The check for level
        // 7 further down relies on this when it asks only seat_weights.
        OrderedMap<int, int> seat_counts;
        OrderedMap<int, int> seat_weights;
        const auto& seat_rows = r.Rows("LotterySeat");
        seat_counts.Reserve(seat_rows.size());
        seat_weights.Reserve(seat_rows.size());
        for (ConfigNode row : seat_rows) {
            int level = r.Int(row, "level");
            int count = r.Int(row, "seatCount");
            int weight = r.Int(row, "weight");
            // Add refuses a key that is already present, where Set would replace its value. A
            // repeated level is an error here, since silently dropping one row would change the
            // seat total.
            if (!seat_counts.Add(level, count) || !seat_weights.Add(level, weight))
                r.Fail(row, "level " + std::to_string(level) + " is listed twice");
        }
        ConfigNode percent = r.RequireSingle("LotterySeatFrashPercent");
        int free_percent = r.Int(percent, "free_val");
        int crystal_percent = r.Int(percent, "crystal_val");

        // LotteryAward may be absent. The optionals then stay empty and the two members keep the
        // values they had before the load, instead of being reset to 0.
        std::optional<GameDataInt> award_count;
        std::optional<GameDataInt> count_award;
        if (ConfigNode award = r.Single("LotteryAward")) {
            award_count = GameDataInt(r.Int(award, "count"));
            count_award = GameDataInt(r.Int(award, "crystal"));
        }

        OrderedMap<std::string, ConfigRow<GameAwardItem>> items;
        RowSchema<GameAwardItem>::Cursor award_cursor;
        const auto& award_rows = r.Rows("AwardItem");
        items.Reserve(award_rows.size());
        RowBlock<GameAwardItem> award_block(award_rows.size());
        for (ConfigNode row : award_rows) {
            auto item = award_block.Make(AwardRow(), r, row, &award_cursor);
            // The wheel hands these over through the profile's records.
            if (item->award_type == AwardType::Weapon && !WeaponConfig_Set.Contains(item->award_name))
                r.Fail(row, "unknown weapon \"" + item->award_name + "\"");
            if (item->award_type == AwardType::WeaponFragment && !IsFragment(ProbsConfig_Set, item->award_name))
                r.Fail(row, "unknown weapon fragment \"" + item->award_name + "\"");
            // Copied because item is moved from in the next call, while the error text still needs
            // the name afterwards.
            std::string name = item->award_name;
            if (!items.Add(name, std::move(item))) r.Fail(row, "award \"" + name + "\" is listed twice");
        }

        ConfigNode price = r.RequireSingle("LotteryPrice");
        GameDataInt reset_price(r.Int(price, "resetPrice"));
        GameDataInt draw_price(r.Int(price, "lotteryPrice"));

        // A refill deals every seat an award of its level without repeats, so the seats must add up
        // to the wheel and each level's pool must be large enough.
        // Summed wide: a download with huge counts must not overflow.
        long long seats = 0;
        for (const auto& [level, count] : seat_counts) {
            // Without this test a count of -2 could be hidden by 2 seats too many on another level
            // and the total would still match.
            if (count < 0) r.Fail(r.Root(), "level " + std::to_string(level) + " has a negative seat count");
            seats += count;
        }
        if (seats != GameDefine::LOTTERY_SEAT_COUNT)
            r.Fail(r.Root(), "the seat counts add up to " + std::to_string(seats) + ", not " +
                                 std::to_string(GameDefine::LOTTERY_SEAT_COUNT));
        // The size of each level's pool, counted once.
        OrderedMap<int, int> pools;
        pools.Reserve(seat_counts.size());
        // Awards are counted by level whether or not that level has seats; the checks below ask
        // only for levels with a seat row.
        for (const auto& [name, item] : items) ++pools.GetOrAdd(item->award_level);
        // A level without awards counts as 0, so a seat row with a count of 0 passes even when its
        // pool is empty.
        auto pool_size = [&pools](int level) {
            const int* n = pools.Find(level);
            return n ? *n : 0;
        };
        const int* level2_seats = seat_counts.Find(2);
        // A refill can raise a level 2 seat to level 7, but only if level 2 has a seat and at
        // least one of the two percentages is above 0.
        const bool can_raise = level2_seats && *level2_seats > 0 && (free_percent > 0 || crystal_percent > 0);
        for (const auto& [level, count] : seat_counts) {
            // The raised seat takes its award from the level 7 pool on top of that level's own
            // seats. With 3 seats on level 7 the pool needs 4 awards when a raise is possible and
            // 3 when it is not.
            int needed = count + (can_raise && level == 7 ? 1 : 0);
            if (pool_size(level) < needed)
                r.Fail(r.Root(), "level " + std::to_string(level) + " needs " + std::to_string(needed) +
                                     " awards for its seats, has " + std::to_string(pool_size(level)));
        }
        // The loop above visits only levels that have a seat row, so a missing level 7 would slip
        // past it. A row with a count of 0 is enough here, and the loop then asks for 1 award.
        if (can_raise && !seat_weights.Contains(7))
            r.Fail(r.Root(), "a refill may raise a seat to level 7, but level 7 has no \"LotterySeat\" row");

        Lottery_Seat_Count_Set = std::move(seat_counts);
        Lottery_Seat_Weight_Set = std::move(seat_weights);
        lottery_free_percent = free_percent;
        lottery_crystal_percent = crystal_percent;
        if (award_count) lottery_award_count = *award_count;
        if (count_award) lottery_count_award = *count_award;
        Lottery_AwardItem_Set = std::move(items);
        lottery_reset_price = reset_price;
        lottery_price = draw_price;
    });
}

// Needs WeaponConfig_Set and ProbsConfig_Set filled beforehand, since every reward named by a boss
// is looked up in them.
void GameConfig::LoadCoopBossConfig() {
    LoadTable("CoopBossCfg", [this](const ConfigXmlReader& r) {
        // Keyed by enemy type and not by name, so two rows whose names map to the same type
        // collide and the later one stays.
        OrderedMap<EnemyType, ConfigRow<CoopBossCfg>> bosses;
        RowSchema<CoopBossCfg>::Cursor boss_cursor;
        const auto& rows = r.Rows("Boss");
        bosses.Reserve(rows.size());
        RowBlock<CoopBossCfg> block(rows.size());
        for (ConfigNode row : rows) {
            auto b = block.Make(CoopBossRow(), r, row, &boss_cursor);

            // The room master picks a scene at random from the list.
            if (b->scene_list.empty()) r.Fail(row, "no \"scene\" to fight the boss in");
            // Empty text means no weapon reward and is accepted; only a name that is present has
            // to be known.
            if (!b->reward_weapon.empty() && !WeaponConfig_Set.Contains(b->reward_weapon))
                r.Fail(row, "unknown reward weapon \"" + b->reward_weapon + "\"");
            // The split keeps empty pieces, so they are skipped here instead of being reported as
            // unknown fragments.
            for (const std::string& fragment : b->rewards_weapon_fragments)
                if (!fragment.empty() && !IsFragment(ProbsConfig_Set, fragment))
                    r.Fail(row, "unknown weapon fragment \"" + fragment + "\"");
            // Taken out before the call: if both arguments read b in the same call, the move could
            // empty it before boss_type is read.
            auto key = b->boss_type;
            bosses.Set(key, std::move(b));
        }
        Coop_Boss_Cfg_Set = std::move(bosses);
    });
}
